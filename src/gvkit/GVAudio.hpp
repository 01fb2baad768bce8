#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gvkit/GVSettingsFile.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/MediaPlayer.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// The sound manager: plays every sound by its title in `configGVAudio`, loads on first need or
// by group, honours the music and effects switches (kept in the settings as "kGVBgmEnabled" and
// "kGVSfxEnabled") and muted groups, and remembers which channel plays which title. Published as
// the global `GVAudio`.
class GVAudio : public Module {
public:
    // What playSound answers: the channel (0 when playing failed) and the source.
    struct Played {
        int channel = 0;
        int source = 0;
    };
    // The stopped-channel count and the success flag of the stop operations.
    struct Stopped {
        double count = 0;
        bool ok = true;
    };

    // Requires `configGVAudio`, sets up the switches and the master volume, publishes GVAudio.
    static std::shared_ptr<GVAudio> load();

    GVAudio(std::shared_ptr<GVSettingsFile> settings, TablePtr config);

    bool initEnableBgm();
    bool getEnableBgm();
    void setEnableBgm(bool enabled, bool force = false);
    bool initEnableSfx();
    bool getEnableSfx();
    void setEnableSfx(bool enabled, bool force = false);

    // `sound` is a title or a list of titles (field `mode` "sequentialLoop" plays them in turn,
    // else a random one other than the previous). `onComplete` hears {name = "audio", channel,
    // completed} when the sound ends or is stopped. Nothing when nothing was asked to play.
    std::optional<Played> playSound(const Value& sound, std::optional<double> volume = std::nullopt,
                                    std::optional<double> pitch = std::nullopt,
                                    const Value& onComplete = {});
    std::optional<Stopped> stopSound(const Value& title, bool dispose = false);
    void pauseSound(const Value& title);
    void resumeSound(const Value& title);
    void setSoundVolume(const Value& title, double volume);
    std::optional<Stopped> stopWithFadeOut(const Value& title, const Value& time,
                                           bool dispose = false);
    void resumeGroup(const Value& group);
    void pauseGroup(const Value& group);
    void stopGroup(const Value& group, bool dispose = false);
    Stopped stopBgm(bool dispose = false);
    Stopped stopSfx(bool dispose = false);
    Stopped stopAll(bool dispose = false);
    bool soundIsLoaded(const Value& title) const;
    // Loads the title; nothing when it is loaded already (or the media interface keeps none).
    platform::SoundPtr loadSound(const Value& title);
    void loadSoundGroup(const Value& group);
    void muteGroup(const Value& group, bool keepPlaying = false);
    void unmuteGroup(const Value& group);
    Stopped stopChannels(const std::vector<int>& channels);
    Stopped pauseChannels(const std::vector<int>& channels);
    Stopped resumeChannels(const std::vector<int>& channels);

    // The published fields: the switches (absent until first set) and the muted groups.
    std::optional<bool> isEnabled;
    std::optional<bool> isSfxEnabled;
    std::set<std::string> mutedGroups;

    // The title that playSound last started on each channel.
    const std::map<int, std::string>& channelRegistry() const { return registry_; }

private:
    enum class Kind { Any, Background, Effect };

    TablePtr entry(const Value& title) const;
    std::vector<std::string> titlesInGroup(const Value& group) const;
    std::vector<int> channelsOf(const std::string& title) const;
    std::optional<std::string> pick(const TablePtr& list);
    bool isMuted(const TablePtr& soundInfo) const;
    // The older media interface applies: Android, an effect with `mediaAPIType`.
    bool usesMedia(const TablePtr& soundInfo) const;
    Played playOnChannels(const std::string& title, const TablePtr& soundInfo,
                          const platform::SoundPtr& handle, const Value& onComplete);
    Stopped stopLoaded(Kind kind, bool dispose);
    void releaseHandle(const std::string& title);
    bool initSwitch(const char* key, std::optional<bool>& field);

    std::shared_ptr<GVSettingsFile> settings_;
    TablePtr config_;
    platform::Audio& audio_;
    platform::MediaPlayer media_;
    bool otherAudioAtLaunch_ = false;
    std::map<std::string, platform::SoundPtr> loaded_;
    std::map<int, std::string> registry_;
    // Last position played from each title list; the lists are held weakly.
    std::vector<std::pair<std::weak_ptr<Table>, long long>> lastPicks_;
};

}  // namespace gv
