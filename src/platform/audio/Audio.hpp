#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.hpp"
#include "platform/core/Object.hpp"

namespace platform {

class Runtime;

// A loaded sound handle. It stays loaded until the audio service releases it.
class Sound : public gv::Object {
public:
    Sound(std::uint64_t id, std::filesystem::path file, bool streamed)
        : id_(id), file_(std::move(file)), streamed_(streamed) {}
    std::uint64_t id() const { return id_; }
    const std::filesystem::path& file() const { return file_; }
    bool isStreamed() const { return streamed_; }
    bool isReleased() const { return released_; }

private:
    friend class Audio;
    std::uint64_t id_;
    std::filesystem::path file_;
    bool streamed_;
    bool released_ = false;
};

using SoundPtr = std::shared_ptr<Sound>;

// How a channel ended: on its own (completed) or stopped.
struct ChannelEnd {
    int channel = 0;
    SoundPtr sound;
    bool completed = false;
};

struct PlayOptions {
    std::optional<int> channel;  // absent: the lowest idle channel
    int loops = 0;               // extra passes; -1 forever
    std::optional<double> durationMs;
    std::optional<double> fadeInMs;
    std::function<void(const ChannelEnd&)> onComplete;
};

// The audio service: channels numbered from 1 (0 means failure), sounds loaded whole or streamed,
// per-channel volume with a maximum, a master volume and completions posted back to the event
// loop (delivered in the Input phase of the next frame). The device is a backend: SDL_mixer in the
// application, a recording backend in tests and headless runs.
class Audio {
public:
    static constexpr int kDefaultChannels = 32;

    Audio(Runtime& runtime, std::unique_ptr<AudioBackend> backend);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Tests and headless runs: the recording backend.
    static std::shared_ptr<Audio> createDefault(Runtime& runtime);

    AudioBackend& backend() { return *backend_; }
    int channelCount() const { return backend_->channelCount(); }

    // Nothing when the file cannot be loaded.
    SoundPtr loadSound(const std::filesystem::path& file);
    SoundPtr loadStream(const std::filesystem::path& file);
    // Stops every channel that plays the sound and frees it.
    void release(const SoundPtr& sound);
    void rewind(const SoundPtr& sound);

    // The channel the sound plays on, 0 when it cannot play (busy or invalid channel, no idle
    // channel, released sound, device failure).
    int play(const SoundPtr& sound, PlayOptions options = {});

    // Each returns how many channels it acted on; channel 0 means every channel, an invalid
    // channel gives -1.
    int stop(int channel);
    int pause(int channel);
    int resume(int channel);
    int fadeOut(int channel, double ms);

    bool isChannelActive(int channel) const;
    bool isChannelPaused(int channel) const;
    SoundPtr soundOn(int channel) const;

    void setMasterVolume(double volume);
    double masterVolume() const { return master_; }
    void setVolume(int channel, double volume);
    void setMaxVolume(int channel, double volume);
    double volume(int channel) const;
    double maxVolume(int channel) const;
    void setPitch(int channel, double pitch);

    // The phone's audio session: the ambient mix lets other audio keep playing beside the game's.
    // A desktop has no session; the mode is only remembered and no other audio is known of.
    void setAmbientMix() { ambientMix_ = true; }
    bool isAmbientMix() const { return ambientMix_; }
    bool otherAudioIsPlaying() const { return otherAudio_; }
    void setOtherAudioPlaying(bool playing) { otherAudio_ = playing; }

private:
    struct Channel {
        SoundPtr sound;
        std::function<void(const ChannelEnd&)> onComplete;
        bool paused = false;
        bool stopping = false;  // stopped or faded by a caller: its end is not a completion
        double volume = 1;
        double maxVolume = 1;
    };

    bool valid(int channel) const { return channel >= 1 && channel <= channelCount(); }
    template <class Action>
    int forChannels(int channel, Action action);
    void applyGain(int channel);
    // Moves the completions of channels that went quiet into the pending list.
    void collectEnded();
    void deliverCompletions();
    SoundPtr load(const std::filesystem::path& file, bool streamed);

    Runtime& runtime_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Channel> channels_;  // index 0 unused
    double master_ = 1;
    std::uint64_t nextSound_ = 1;
    std::map<std::uint64_t, std::weak_ptr<Sound>> sounds_;
    int frameStep_ = 0;
    std::vector<std::pair<std::function<void(const ChannelEnd&)>, ChannelEnd>> pending_;
    bool ambientMix_ = false;
    bool otherAudio_ = false;
};

}  // namespace platform
