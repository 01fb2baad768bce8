/*
 * Turns sound titles into plays on audio channels, driven by the records of a config table. A play
 * runs from playSound through the mute and switch checks to a load on demand, then goes either to
 * the media player or to playOnChannels, which tries the channels that the record names. Three
 * maps of state tie the calls together: loaded_ holds handles by title, registry_ holds titles by
 * channel, and lastPicks_ holds the last position in a title list. Pausing, stopping and volume
 * changes by title find their channels through registry_, so a channel without an entry there is
 * out of their reach.
 */
#include "gvkit/GVAudio.hpp"

#include <algorithm>

#include "gvkit/GVDevices.hpp"
#include "platform/core/Console.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/core/Globals.hpp"
#include "platform/files/Folders.hpp"
#include "platform/runtime/Require.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVAudio";
constexpr const char* kBgmKey = "kGVBgmEnabled";
constexpr const char* kSfxKey = "kGVSfxEnabled";

}  // namespace

std::shared_ptr<GVAudio> GVAudio::load() {
    auto settings = platform::requireAs<GVSettingsFile>("gvkit.GVSettingsFile");
    const auto config = globalTable("configGVAudio");
    // Checked before construction, because the constructor and the lookups dereference config_
    // without a test of their own.
    checkMessage(config != nullptr, "ERROR : GVAudio - configGVAudio not found!");
    auto module = std::make_shared<GVAudio>(std::move(settings), config);
    setGlobal("GVAudio", module);
    return module;
}

GVAudio::GVAudio(std::shared_ptr<GVSettingsFile> settings, TablePtr config)
    : settings_(std::move(settings)),
      config_(std::move(config)),
      audio_(platform::Runtime::current().service<platform::Audio>()),
      media_(platform::Runtime::current()) {
    // Has to come before the switches are set up, since initSwitch reads otherAudioAtLaunch_. If
    // other audio is already playing at this point, both switches start off; on other devices, or
    // with disableMixMode set, the flag stays false and has no effect.
    if (GVDevices::has("ios") && !config_->truthy("disableMixMode")) {
        audio_.setAmbientMix();
        otherAudioAtLaunch_ = audio_.otherAudioIsPlaying();
    }
    initEnableBgm();
    initEnableSfx();
    audio_.setMasterVolume(1);
}

// Switches

bool GVAudio::initSwitch(const char* key, std::optional<bool>& field) {
    // A missing setting, or no settings file at all, counts as on; a stored false counts as off.
    // The result goes into the field alone, so a switch held off by other audio leaves the
    // player's stored choice untouched.
    const Value stored = settings_ ? settings_->read(key) : Value();
    field = (stored.isNil() || stored.truthy()) && !otherAudioAtLaunch_;
    return *field;
}

bool GVAudio::initEnableBgm() {
    return initSwitch(kBgmKey, isEnabled);
}
bool GVAudio::initEnableSfx() {
    return initSwitch(kSfxKey, isSfxEnabled);
}
// The field is public and can be emptied from outside; the next call then derives it again from
// the settings.
bool GVAudio::getEnableBgm() {
    return isEnabled ? *isEnabled : initEnableBgm();
}
bool GVAudio::getEnableSfx() {
    return isSfxEnabled ? *isSfxEnabled : initEnableSfx();
}

// An empty field equals neither true nor false, so a first set gets through without force. With
// force, the write and the stop are repeated for an unchanged value. Switching off keeps the
// handles loaded, and switching on starts no music by itself.
void GVAudio::setEnableBgm(bool enabled, bool force) {
    if (isEnabled == enabled && !force) return;
    isEnabled = enabled;
    if (settings_) settings_->write(kBgmKey, enabled);
    if (!enabled) stopBgm();
}

void GVAudio::setEnableSfx(bool enabled, bool force) {
    if (isSfxEnabled == enabled && !force) return;
    isSfxEnabled = enabled;
    if (settings_) settings_->write(kSfxKey, enabled);
    if (!enabled) stopSfx();
}

// Lookups

TablePtr GVAudio::entry(const Value& title) const {
    if (title.isNil()) return nullptr;
    return config_->get(title).toTable();
}

std::vector<std::string> GVAudio::titlesInGroup(const Value& group) const {
    std::vector<std::string> titles;
    for (const auto& [title, value] : config_->entries()) {
        const auto soundInfo = value.toTable();
        const auto groups = soundInfo ? soundInfo->table("groups") : nullptr;
        if (!groups || !title.isString()) continue;
        // Table positions count from 1. The break keeps a title from being listed twice when its
        // record repeats the group.
        for (std::size_t i = 1; i <= groups->length(); ++i) {
            if (groups->at(i) == group) {
                titles.push_back(title.asString());
                break;
            }
        }
    }
    return titles;
}

// The answer is a separate list, which lets stopChannels and stopWithFadeOut erase from registry_
// while they walk it.
std::vector<int> GVAudio::channelsOf(const std::string& title) const {
    std::vector<int> channels;
    for (const auto& [channel, playing] : registry_) {
        if (playing == title) channels.push_back(channel);
    }
    return channels;
}

// One muted group is enough: a sound in "ui" and "battle" stays silent while "battle" is muted. A
// record without groups can't be muted.
bool GVAudio::isMuted(const TablePtr& soundInfo) const {
    const auto groups = soundInfo->table("groups");
    if (!groups) return false;
    for (std::size_t i = 1; i <= groups->length(); ++i) {
        if (const auto name = groups->at(i).toString(); name && mutedGroups.count(*name))
            return true;
    }
    return false;
}

bool GVAudio::usesMedia(const TablePtr& soundInfo) const {
    return GVDevices::has("android") && !soundInfo->truthy("isBackground") &&
           soundInfo->has("mediaAPIType");
}

bool GVAudio::soundIsLoaded(const Value& title) const {
    return title.isString() && loaded_.count(title.asString()) > 0;
}

// Loading

platform::SoundPtr GVAudio::loadSound(const Value& title) {
    // A null answer can mean an already loaded title, a media sound that has no handle, or a
    // failed load. That is why playSound asks soundIsLoaded afterwards instead of testing the
    // result.
    if (soundIsLoaded(title)) return nullptr;
    const Value info = title.isNil() ? Value() : config_->get(title);
    check(info.isTable(), kModule, "loadSound", "soundInfo is not a table!");
    const auto soundInfo = info.asTable();
    const auto file = soundInfo->get("file").toString();
    check(file.has_value(), kModule, "loadSound", "sound.file not found!");
    const auto path = platform::Runtime::current().service<platform::Folders>().pathForFile(*file);

    platform::SoundPtr handle;
    if (soundInfo->truthy("isBackground")) {
        handle = audio_.loadStream(path);
    } else if (usesMedia(soundInfo)) {
        platform::print("GVAudio : loading sound with old media api : " + *file);
        // Other media types get no handle, because playSound hands their file path straight to the
        // media player.
        if (soundInfo->get("mediaAPIType") != Value("sfx")) return nullptr;
        handle = media_.newEventSound(path);
    } else {
        handle = audio_.loadSound(path);
    }
    // A failed load stores nothing in loaded_, so the next playSound of the title tries again.
    if (!handle) {
        warn(kModule, "loadSound", "sound file '" + *file + "' could not be loaded!");
        return nullptr;
    }
    loaded_[title.describe()] = handle;
    return handle;
}

void GVAudio::loadSoundGroup(const Value& group) {
    for (const auto& title : titlesInGroup(group)) loadSound(title);
}

// The entry has to go together with the handle; otherwise soundIsLoaded would still say yes and
// playSound would reuse a released sound.
void GVAudio::releaseHandle(const std::string& title) {
    auto it = loaded_.find(title);
    if (it == loaded_.end()) return;
    audio_.release(it->second);
    loaded_.erase(it);
}

// Playing

std::optional<std::string> GVAudio::pick(const TablePtr& list) {
    const auto length = static_cast<long long>(list->length());
    if (length == 0) return std::nullopt;
    // Entries of lists that no longer exist are dropped before the search, so the iterator found
    // next stays valid. Lists are matched by identity, not content: two tables with the same
    // titles keep separate positions.
    std::erase_if(lastPicks_, [](const auto& p) { return p.first.expired(); });
    auto it = std::find_if(lastPicks_.begin(), lastPicks_.end(),
                           [&](const auto& p) { return p.first.lock() == list; });
    const bool known = it != lastPicks_.end();
    long long position = 0;
    auto& random = platform::Runtime::current().random();
    if (list->get("mode") == Value("sequentialLoop")) {
        // Steps to the next position and wraps at the end. With three titles, no history gives 0 %
        // 3 + 1 = 1, a last position of 1 gives 2, and a last position of 3 gives 1 again.
        position = (known ? it->second : 0) % length + 1;
    } else if (length == 1) {
        position = 1;
    } else {
        // Draws from one position fewer and shifts past the last one, which rules out an immediate
        // repeat without drawing twice. With four titles and last = 2, the draws 1, 2 and 3 become
        // 1, 3 and 4. Without history a random last is made up, so the first play can be any
        // title.
        const long long last = known ? it->second : random.integer(1, length);
        position = random.integer(1, length - 1);
        if (last <= position) position += 1;
    }
    if (known) {
        it->second = position;
    } else {
        lastPicks_.emplace_back(list, position);
    }
    return list->at(static_cast<std::size_t>(position)).describe();
}

std::optional<GVAudio::Played> GVAudio::playSound(const Value& sound, std::optional<double> volume,
                                                  std::optional<double> pitch,
                                                  const Value& onComplete) {
    Value title = sound;
    if (const auto list = sound.toTable()) {
        // The pick is recorded before the mute and switch checks below, so a title that ends up
        // silent still counts as the previous one.
        const auto picked = pick(list);
        if (!picked) return std::nullopt;
        title = *picked;
    }
    const auto soundInfo = entry(title);
    if (!soundInfo) {
        if (config_->get(title).isNil()) {
            warn(kModule, "playSound", "sound not found for title '" + title.describe() + "'!");
            return std::nullopt;
        }
        loadSound(title);  // a record that is no table: the assertion of loadSound
        return std::nullopt;
    }
    // Muting and the switches are checked ahead of loading, so a sound that won't be heard is not
    // loaded for nothing.
    if (isMuted(soundInfo)) return std::nullopt;
    const bool background = soundInfo->truthy("isBackground");
    if (background ? !getEnableBgm() : !getEnableSfx()) return std::nullopt;

    const std::string name = title.describe();
    if (!soundIsLoaded(title)) {
        warn(kModule, "playSound",
             "playing sound was not loaded (will load sound title: '" + name + "')!");
        loadSound(title);
    }
    // The media player reports no channel here, so these plays never enter registry_ and the
    // answer is empty even when the sound was started.
    if (usesMedia(soundInfo)) {
        if (soundInfo->get("mediaAPIType") == Value("sfx")) {
            if (soundIsLoaded(title)) media_.playEventSound(loaded_.at(name));
        } else {
            media_.setVolume(volume.value_or(1));
            media_.playSound(platform::Runtime::current().service<platform::Folders>().pathForFile(
                soundInfo->stringOr("file", "")));
        }
        return std::nullopt;
    }

    const auto handle = soundIsLoaded(title) ? loaded_.at(name) : nullptr;
    const Played played = playOnChannels(name, soundInfo, handle, onComplete);
    // Channel 0 means that no try succeeded. It is returned as a value, so a caller can tell a
    // failed play from one that was skipped.
    if (played.channel == 0) {
        warn(kModule, "playSound", "playing sound failed for title '" + name + "'!");
        return played;
    }
    // Overwriting leaves one title per channel, so a later stop of the title that used this
    // channel before no longer touches it.
    registry_[played.channel] = name;
    // Set on each play, even without arguments, because setSoundVolume may have changed this
    // channel for an earlier title.
    audio_.setVolume(played.channel, volume.value_or(1));
    audio_.setMaxVolume(played.channel, volume.value_or(1));
    audio_.setPitch(played.source, pitch.value_or(1));
    return played;
}

GVAudio::Played GVAudio::playOnChannels(const std::string& title, const TablePtr& soundInfo,
                                        const platform::SoundPtr& handle, const Value& onComplete) {
    platform::PlayOptions options;
    options.loops = static_cast<int>(soundInfo->numberOr("loops", 0));
    options.durationMs = soundInfo->number("duration");
    options.fadeInMs = soundInfo->number("fadein");
    if (isListener(onComplete)) {
        // Captures the listener and the title by value, since the callback runs after this call
        // has returned.
        options.onComplete = [onComplete, title](const platform::ChannelEnd& end) {
            auto event = makeEvent("audio");
            event->set("channel", end.channel);
            event->set("completed", end.completed);
            event->set("title", title);
            callListener(onComplete, event);
        };
    }
    // The record's channel may be a list, a number or absent. A list is tried in order: with {3,
    // 5}, channel 5 is tried only if play answers 0 for channel 3. Without a channel there is one
    // try with the option left empty. An empty list gives no tries and so a failed play.
    std::vector<std::optional<int>> tries;
    const Value channel = soundInfo->get("channel");
    if (const auto list = channel.toTable()) {
        for (std::size_t i = 1; i <= list->length(); ++i) {
            tries.emplace_back(static_cast<int>(list->at(i).toNumber().value_or(0)));
        }
    } else if (const auto number = channel.toNumber()) {
        tries.emplace_back(static_cast<int>(*number));
    } else {
        tries.emplace_back(std::nullopt);
    }
    for (const auto& tried : tries) {
        options.channel = tried;
        if (const int played = audio_.play(handle, options); played != 0) {
            return Played{played, played};
        }
    }
    return Played{0, 0};
}

// Stopping, pausing and volume

std::optional<GVAudio::Stopped> GVAudio::stopSound(const Value& title, bool dispose) {
    // An empty answer means that no channel was handled here: the title has no usable record, or
    // it belongs to the media player, whose stopSound takes no title.
    const auto soundInfo = entry(title);
    if (!soundInfo) return std::nullopt;
    if (usesMedia(soundInfo)) {
        if (soundInfo->get("mediaAPIType") == Value("sound")) media_.stopSound();
        return std::nullopt;
    }
    if (soundInfo->has("fadeout"))
        return stopWithFadeOut(title, soundInfo->get("fadeout"), dispose);
    const std::string name = title.describe();
    // The channels stop before the handle is released or rewound, so neither happens under a
    // playing sound. A handle that is kept gets rewound for its next play.
    const auto stopped = stopChannels(channelsOf(name));
    if (dispose) {
        releaseHandle(name);
    } else if (auto it = loaded_.find(name); it != loaded_.end()) {
        audio_.rewind(it->second);
    }
    return stopped;
}

std::optional<GVAudio::Stopped> GVAudio::stopWithFadeOut(const Value& title, const Value& time,
                                                         bool dispose) {
    checkMessage(time.isNumber(), errorText(kModule, "fadeOutSound",
                                            std::string("number expected got ") + time.kindName() +
                                                " instead in 'time' argument!"));
    if (const auto soundInfo = entry(title); soundInfo && usesMedia(soundInfo)) {
        if (soundInfo->get("mediaAPIType") == Value("sound")) media_.stopSound();
        return std::nullopt;
    }
    const std::string name = title.describe();
    const auto channels = channelsOf(name);
    // The channel leaves registry_ as soon as the fade begins, so pausing, resuming or setting the
    // volume by title no longer reaches it while it fades.
    for (const int channel : channels) {
        audio_.fadeOut(channel, time.asNumber());
        registry_.erase(channel);
    }
    // With channels still fading the handle stays loaded, even if dispose was asked for. The count
    // answered below is 0 because fading channels are not counted as stopped.
    if (channels.empty() && dispose) releaseHandle(name);
    return Stopped{0, true};
}

void GVAudio::pauseSound(const Value& title) {
    pauseChannels(channelsOf(title.describe()));
}
void GVAudio::resumeSound(const Value& title) {
    resumeChannels(channelsOf(title.describe()));
}

void GVAudio::setSoundVolume(const Value& title, double volume) {
    for (const int channel : channelsOf(title.describe())) audio_.setVolume(channel, volume);
}

GVAudio::Stopped GVAudio::stopChannels(const std::vector<int>& channels) {
    Stopped result;
    for (const int channel : channels) {
        const int stopped = audio_.stop(channel);
        // An answer of -1 is kept out of the sum, where it would lower the count; the registry
        // entry goes in either case.
        if (stopped != -1) result.count += stopped;
        registry_.erase(channel);
    }
    return result;
}

GVAudio::Stopped GVAudio::pauseChannels(const std::vector<int>& channels) {
    Stopped result;
    for (const int channel : channels) {
        if (const int paused = audio_.pause(channel); paused != -1) result.count += paused;
    }
    return result;
}

GVAudio::Stopped GVAudio::resumeChannels(const std::vector<int>& channels) {
    Stopped result;
    for (const int channel : channels) {
        if (const int resumed = audio_.resume(channel); resumed != -1) result.count += resumed;
    }
    return result;
}

// Groups and kinds

void GVAudio::resumeGroup(const Value& group) {
    for (const auto& title : titlesInGroup(group)) resumeSound(title);
}

void GVAudio::pauseGroup(const Value& group) {
    for (const auto& title : titlesInGroup(group)) pauseSound(title);
}

void GVAudio::stopGroup(const Value& group, bool dispose) {
    for (const auto& title : titlesInGroup(group)) stopSound(title, dispose);
}

void GVAudio::muteGroup(const Value& group, bool keepPlaying) {
    // With keepPlaying the running sounds go on and only new plays are refused, as isMuted is
    // consulted by playSound alone.
    if (!keepPlaying) stopGroup(group);
    mutedGroups.insert(group.describe());
}

void GVAudio::unmuteGroup(const Value& group) {
    mutedGroups.erase(group.describe());
}

GVAudio::Stopped GVAudio::stopLoaded(Kind kind, bool dispose) {
    Stopped total;
    std::vector<std::string> titles;
    // The titles are copied first, because stopSound with dispose erases from loaded_ and would
    // invalidate an iterator over it.
    for (const auto& [title, handle] : loaded_) titles.push_back(title);
    for (const auto& title : titles) {
        const auto soundInfo = entry(title);
        // A loaded title without a record counts as an effect here; stopSound then answers nothing
        // for it, which clears ok while the loop carries on with the rest.
        const bool background = soundInfo && soundInfo->truthy("isBackground");
        if ((kind == Kind::Background && !background) || (kind == Kind::Effect && background)) {
            continue;
        }
        const auto stopped = stopSound(title, dispose);
        if (!stopped) {
            total.ok = false;
            continue;
        }
        total.count += stopped->count;
        total.ok = total.ok && stopped->ok;
    }
    return total;
}

GVAudio::Stopped GVAudio::stopBgm(bool dispose) {
    return stopLoaded(Kind::Background, dispose);
}
GVAudio::Stopped GVAudio::stopSfx(bool dispose) {
    return stopLoaded(Kind::Effect, dispose);
}
GVAudio::Stopped GVAudio::stopAll(bool dispose) {
    return stopLoaded(Kind::Any, dispose);
}

}  // namespace gv
