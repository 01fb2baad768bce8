#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

// What the audio service asks of a sound device: channels numbered from 1, sounds by id.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual int channelCount() const = 0;

    // Loads a sound; a streamed sound may be decoded only when first played. False when the file
    // cannot be loaded.
    virtual bool load(std::uint64_t sound, const std::filesystem::path& file, bool streamed) = 0;
    virtual void unload(std::uint64_t sound) = 0;
    // A streamed sound starts from its beginning when next played.
    virtual void rewind(std::uint64_t sound) = 0;

    // Starts a sound on an idle channel; false when the device refuses.
    virtual bool start(int channel, std::uint64_t sound, int loops,
                       std::optional<double> durationMs, std::optional<double> fadeInMs) = 0;
    // Whether the channel is playing or paused. Safe to ask from the event loop while the device
    // plays on its own thread; the service finds ended sounds this way.
    virtual bool isBusy(int channel) const = 0;
    virtual void halt(int channel) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual void fadeOut(int channel, double ms) = 0;
    // Gain 0..1 of one channel and of everything.
    virtual void setGain(int channel, double gain) = 0;
    virtual void setMasterGain(double gain) = 0;
    virtual void setPitch(int channel, double pitch) = 0;

    // Called once per frame on the event loop with the frame's time.
    virtual void update(double nowMs) = 0;
};

}  // namespace platform
