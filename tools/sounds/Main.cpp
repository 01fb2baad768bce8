// Synthesises every sound of the game into assets/Sounds/.
//
//   zorvane_sounds [--out DIR] [--check]
//
// Without arguments the files are written into the repository. With --check they are written
// under DIR and compared with the committed files.

#include <iostream>

#include "Encoders.hpp"
#include "Sounds.hpp"
#include "artkit/OutputTree.hpp"

namespace {

constexpr float kEffectQuality = 0.1f;  // about 64 kbit/s mono
constexpr float kMusicQuality = 0.0f;   // about 56 kbit/s mono
constexpr int kMp3Kbps = 96;

void render(artkit::OutputTree& out, const synth::SoundDef& def, bool isMusic) {
    synth::Buffer buffer(def.seconds, def.looping);
    def.render(buffer);
    buffer.finish(isMusic ? 0.8 : 0.9);
    const std::filesystem::path file = out.file("assets/Sounds/" + def.file);
    if (file.extension() == ".mp3") {
        synth::writeMp3(file, buffer.samples(), kMp3Kbps);
    } else {
        synth::writeOgg(file, buffer.samples(), isMusic ? kMusicQuality : kEffectQuality);
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const artkit::GeneratorOptions options = artkit::parseGeneratorOptions(argc, argv);
        artkit::OutputTree out(options.out);
        for (const synth::SoundDef& def : synth::effects()) render(out, def, false);
        for (const synth::SoundDef& def : synth::music()) render(out, def, true);
        return artkit::finishGenerator(out, options, "zorvane_sounds");
    } catch (const std::exception& e) {
        std::cerr << "zorvane_sounds: " << e.what() << "\n";
        return 1;
    }
}
