#pragma once

#include <filesystem>
#include <vector>

namespace synth {

// Mono 44.1 kHz float samples to an OGG Vorbis file at the given quality (-0.1 .. 1).
void writeOgg(const std::filesystem::path& file, const std::vector<float>& samples, float quality);

// Mono 44.1 kHz float samples to a constant-bit-rate MP3 file.
void writeMp3(const std::filesystem::path& file, const std::vector<float>& samples, int kbps);

}  // namespace synth
