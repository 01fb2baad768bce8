/*
 * Plays event sounds on whatever channel is idle, and one streamed file at a time that is released
 * before the next is loaded.
 */
#include "platform/audio/MediaPlayer.hpp"

#include "platform/runtime/Runtime.hpp"

namespace platform {

MediaPlayer::MediaPlayer(Runtime& runtime) : audio_(runtime.service<Audio>()) {}

SoundPtr MediaPlayer::newEventSound(const std::filesystem::path& file) {
    return audio_.loadSound(file);
}

void MediaPlayer::playEventSound(const SoundPtr& sound) {
    audio_.play(sound);
}

void MediaPlayer::playSound(const std::filesystem::path& file) {
    stopSound();
    plain_ = audio_.loadStream(file);
    // A failed load leaves plain_ null, for which play returns 0.
    plainChannel_ = audio_.play(plain_);
    if (plainChannel_ != 0) audio_.setVolume(plainChannel_, volume_);
}

void MediaPlayer::stopSound() {
    if (!plain_) return;
    audio_.release(plain_);
    plain_.reset();
    plainChannel_ = 0;
}

}  // namespace platform
