#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.hpp"

namespace platform {

// A sound device that plays nothing and records everything: for tests and headless runs.
// Sounds never end by themselves except by a duration or a fade-out, which run on the frame
// clock; a test ends a sound with finish().
class RecordingAudioBackend final : public AudioBackend {
public:
    explicit RecordingAudioBackend(int channels = 32) : channels_(channels) {}

    int channelCount() const override { return channels_; }
    bool load(std::uint64_t sound, const std::filesystem::path& file, bool streamed) override;
    void unload(std::uint64_t sound) override;
    void rewind(std::uint64_t sound) override;
    bool start(int channel, std::uint64_t sound, int loops, std::optional<double> durationMs,
               std::optional<double> fadeInMs) override;
    bool isBusy(int channel) const override { return playing_.count(channel) > 0; }
    void halt(int channel) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void fadeOut(int channel, double ms) override;
    void setGain(int channel, double gain) override;
    void setMasterGain(double gain) override;
    void setPitch(int channel, double pitch) override;
    void update(double nowMs) override;

    // Every call, in order, as a line ("play 2 click.wav loops=0", "halt 2" ...).
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    // Ends the sound on a channel as though it had played to its end.
    void finish(int channel);
    // Files named here fail to load; a failed start makes the next start fail.
    void refuseFile(const std::string& fileName) { refused_.insert(fileName); }
    void failNextStart() { failNextStart_ = true; }

    // The file name playing on a channel, or nothing.
    std::optional<std::string> fileOn(int channel) const;
    bool isPaused(int channel) const;
    bool isFading(int channel) const;
    double gain(int channel) const;
    double masterGain() const { return master_; }
    double pitch(int channel) const;
    bool isLoaded(std::uint64_t sound) const { return files_.count(sound) > 0; }

private:
    struct Playing {
        std::uint64_t sound = 0;
        bool paused = false;
        std::optional<double> endsAt;  // by duration or fade-out
        std::optional<double> duration;
        std::optional<double> fade;
        double pausedAt = 0;
    };

    void record(std::string line) { calls_.push_back(std::move(line)); }
    std::string nameOf(std::uint64_t sound) const;

    int channels_;
    std::map<std::uint64_t, std::string> files_;
    std::map<int, Playing> playing_;
    std::map<int, double> gains_;
    std::map<int, double> pitches_;
    double master_ = 1;
    double now_ = 0;
    std::set<std::string> refused_;
    bool failNextStart_ = false;
    std::vector<std::string> calls_;
};

}  // namespace platform
