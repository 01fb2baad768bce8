// Writes every atlas with its descriptors, every single picture and the library's own images.
//
//   zorvane_artwork [--out DIR] [--check]
//
// Without arguments the files are written into the repository. With --check they are written
// under DIR and compared with the committed files.

#include <iostream>

#include "Frames.hpp"
#include "Pictures.hpp"
#include "artkit/OutputTree.hpp"
#include "artkit/Text.hpp"

namespace {

void writeAtlases(artkit::OutputTree& out) {
    using namespace art;
    const std::string game = "assets/ScreenGame";
    artkit::writeAtlas(out, game, "Enemies-sheet",
                       joined(prisonerFrames(), bystanderFrames(), staticFrames(), mothFrames()));
    artkit::writeAtlas(out, game, "Enemies2-sheet", bombFrames());
    artkit::writeAtlas(out, game, "Buffs", powerUpFrames());
    artkit::writeAtlas(out, game, "Boss-sheet", zapperFrames());
    artkit::writeAtlas(out, game, "Game-sheet", endOfPlayFrames());
    artkit::writeAtlas(out, game, "Hud-sheet", hudFrames());
    artkit::writeAtlas(out, game, "Pause-sheet", pauseFrames());
    artkit::writeAtlas(out, "assets/ScreenGameOver", "GameOver-sheet", gameOverFrames());
    artkit::writeAtlas(out, "assets/ScreenHome", "home", homeFrames());
    artkit::writeAtlas(out, "assets/ScreenOptions", "Options-sheet", optionsFrames());
    artkit::writeAtlas(out, "assets/ScreenCredits", "Credits-sheet", creditsFrames());
    artkit::writeAtlas(out, "assets/ScreenPregame", "pregame", pregameFrames());
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const artkit::GeneratorOptions options = artkit::parseGeneratorOptions(argc, argv);
        artkit::OutputTree out(options.out);
        writeAtlases(out);
        art::writePictures(out);
        const int result = artkit::finishGenerator(out, options, "zorvane_artwork");
        artkit::releaseFonts();
        return result;
    } catch (const std::exception& e) {
        std::cerr << "zorvane_artwork: " << e.what() << "\n";
        artkit::releaseFonts();
        return 1;
    }
}
