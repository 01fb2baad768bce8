#pragma once

#include <filesystem>

#include "platform/audio/Audio.hpp"

namespace platform {

// The older media interface of Android phones: short event sounds, and one plain sound file at a
// time at a media volume. Played through the audio service's channels.
class MediaPlayer {
public:
    explicit MediaPlayer(Runtime& runtime);

    // Nothing when the file cannot be loaded.
    SoundPtr newEventSound(const std::filesystem::path& file);
    void playEventSound(const SoundPtr& sound);
    // Plays the file as the plain sound, replacing the one playing.
    void playSound(const std::filesystem::path& file);
    void stopSound();
    void setVolume(double volume) { volume_ = volume; }

private:
    Audio& audio_;
    SoundPtr plain_;
    int plainChannel_ = 0;
    double volume_ = 1;
};

}  // namespace platform
