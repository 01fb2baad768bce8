#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.hpp"

struct Mix_Chunk;

namespace platform {

// The sound device over SDL_mixer. Every sound is a chunk, so several background sounds can play
// at once; a streamed sound is decoded when first played rather than when loaded. SDL_mixer has
// no pitch control, so pitch is accepted and not applied.
class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the default audio device; where none opens, SDL's "dummy" driver, and the game runs
    // silent (said once on the console).
    static std::unique_ptr<MixerAudioBackend> open(int channels = 32);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    bool isSilent() const { return silent_; }

    int channelCount() const override { return channels_; }
    bool load(std::uint64_t sound, const std::filesystem::path& file, bool streamed) override;
    void unload(std::uint64_t sound) override;
    void rewind(std::uint64_t sound) override;
    bool start(int channel, std::uint64_t sound, int loops, std::optional<double> durationMs,
               std::optional<double> fadeInMs) override;
    bool isBusy(int channel) const override;
    void halt(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void fadeOut(int channel, double ms) override;
    void setGain(int channel, double gain) override;
    void setMasterGain(double gain) override;
    void setPitch(int, double) override {}
    void update(double) override {}

private:
    MixerAudioBackend(int channels, bool silent) : channels_(channels), silent_(silent) {}
    Mix_Chunk* decoded(std::uint64_t sound);

    struct Entry {
        std::filesystem::path file;
        Mix_Chunk* chunk = nullptr;
    };
    int channels_;
    bool silent_;
    std::map<std::uint64_t, Entry> sounds_;
};

}  // namespace platform
