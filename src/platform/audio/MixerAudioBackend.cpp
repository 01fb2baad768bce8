/*
 * Carries out the audio service's calls on SDL_mixer, keeping one entry per sound id with its file
 * and, once decoded, its chunk. Channel numbers drop by one on the way, since SDL_mixer counts
 * from 0. Whole sounds are decoded in load and streamed ones in their first start, both through
 * the same cached lookup.
 */
#include "platform/audio/MixerAudioBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>

#include "platform/core/Console.hpp"

namespace platform {

namespace {

// When the device does not open, the subsystem is shut down again, so a second attempt initialises
// it afresh and can pick another driver.
bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudioDevice(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_ANY_CHANGE) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// SDL_mixer reads -1 as no time limit; 1500.4 becomes 1500.
int toMs(std::optional<double> ms) {
    return ms ? static_cast<int>(std::lround(*ms)) : -1;
}

// Scales to SDL_mixer's range of 0 to 128, so a gain of 0.5 gives 64.
int mixerVolume(double gain) {
    return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(int channels) {
    bool silent = false;
    if (!openDevice()) {
        // Copied now, because the second attempt can overwrite SDL's error text.
        const std::string reason = SDL_GetError();
        // SDL reads the variable when the audio subsystem starts, so it has to be set before
        // openDevice runs again.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        silent = true;
        if (!openDevice()) {
            print("Audio: no audio device could be opened (" + reason + "); no sound at all.");
        } else {
            print("Audio: no audio device could be opened (" + reason + "); the game runs silent.");
        }
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(channels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(channels, silent));
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the chunks it reads from are freed, and the chunks go before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (auto& [id, entry] : sounds_) {
        if (entry.chunk) Mix_FreeChunk(entry.chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::load(std::uint64_t sound, const std::filesystem::path& file,
                             bool streamed) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    // The entry must exist before decoding, which looks the file up by id; a failed decode takes
    // it out again.
    sounds_[sound] = Entry{file, nullptr};
    if (streamed) return true;
    if (!decoded(sound)) {
        sounds_.erase(sound);
        return false;
    }
    return true;
}

// Decodes on first use and keeps the chunk. Null means an unknown id or a failed decode, and a
// failure is tried again on the next call.
Mix_Chunk* MixerAudioBackend::decoded(std::uint64_t sound) {
    auto it = sounds_.find(sound);
    if (it == sounds_.end()) return nullptr;
    if (!it->second.chunk) it->second.chunk = Mix_LoadWAV(it->second.file.c_str());
    return it->second.chunk;
}

void MixerAudioBackend::unload(std::uint64_t sound) {
    auto it = sounds_.find(sound);
    if (it == sounds_.end()) return;
    if (it->second.chunk) {
        for (int c = 0; c < channels_; ++c) {
            // Mix_GetChunk names the last chunk a channel was given, even if it has finished;
            // halting an idle channel does no harm.
            if (Mix_GetChunk(c) == it->second.chunk) Mix_HaltChannel(c);
        }
        Mix_FreeChunk(it->second.chunk);
    }
    sounds_.erase(it);
}

// Chunks always start from their beginning.
void MixerAudioBackend::rewind(std::uint64_t) {}

bool MixerAudioBackend::start(int channel, std::uint64_t sound, int loops,
                              std::optional<double> durationMs, std::optional<double> fadeInMs) {
    Mix_Chunk* chunk = decoded(sound);
    if (!chunk) return false;
    const int ticks = toMs(durationMs);
    // A fade-in of zero or less counts as none. The result is the mixer's channel, where 0 is
    // valid and -1 is failure.
    const int result =
        fadeInMs && *fadeInMs > 0
            ? Mix_FadeInChannelTimed(channel - 1, chunk, loops, toMs(fadeInMs), ticks)
            : Mix_PlayChannelTimed(channel - 1, chunk, loops, ticks);
    return result >= 0;
}

bool MixerAudioBackend::isBusy(int channel) const {
    // Mix_Playing counts paused channels as playing, which is what the service expects of a busy
    // channel.
    return Mix_Playing(channel - 1) != 0;
}
void MixerAudioBackend::halt(int channel) {
    Mix_HaltChannel(channel - 1);
}
void MixerAudioBackend::pause(int channel) {
    Mix_Pause(channel - 1);
}
void MixerAudioBackend::resume(int channel) {
    Mix_Resume(channel - 1);
}

void MixerAudioBackend::fadeOut(int channel, double ms) {
    Mix_FadeOutChannel(channel - 1, static_cast<int>(std::lround(ms)));
}

void MixerAudioBackend::setGain(int channel, double gain) {
    Mix_Volume(channel - 1, mixerVolume(gain));
}

void MixerAudioBackend::setMasterGain(double gain) {
    Mix_MasterVolume(mixerVolume(gain));
}

}  // namespace platform
