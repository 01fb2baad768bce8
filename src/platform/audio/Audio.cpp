/*
 * Turns requests to load, play, stop and mix sounds into backend calls, and keeps a record per
 * channel of what plays there and whom to tell when it ends. The backend alone knows whether a
 * channel is busy, so an end is found by polling: a record that still holds a sound while its
 * channel is idle has ended. Once per frame the Input step lets the backend advance, moves such
 * ends into the pending list and then calls their listeners. Listeners therefore run from the
 * frame step and not from inside play or stop.
 */
#include "platform/audio/Audio.hpp"

#include <algorithm>

#include "platform/audio/RecordingAudioBackend.hpp"
#include "platform/runtime/CallbackGuard.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

Audio::Audio(Runtime& runtime, std::unique_ptr<AudioBackend> backend)
    : runtime_(runtime), backend_(std::move(backend)) {
    // One record more than there are channels, so a channel number is its own index: 32 channels
    // give 33 records.
    channels_.resize(static_cast<std::size_t>(backend_->channelCount()) + 1);
    backend_->setMasterGain(master_);
    // The order matters: the backend first drops sounds whose time is up, so their ends are
    // collected and reported in this same frame.
    frameStep_ = runtime_.addFrameStep(FramePhase::Input, [this] {
        backend_->update(runtime_.getTimer());
        collectEnded();
        deliverCompletions();
    });
}

Audio::~Audio() {
    // The step captures this object, so it has to go before the object does; when another runtime
    // or none is current, runtime_ is not touched.
    if (Runtime::currentOrNull() == &runtime_) runtime_.removeFrameStep(frameStep_);
}

std::shared_ptr<Audio> Audio::createDefault(Runtime& runtime) {
    return std::make_shared<Audio>(runtime, std::make_unique<RecordingAudioBackend>());
}

SoundPtr Audio::load(const std::filesystem::path& file, bool streamed) {
    // A failed load uses up its id too, so an id is not given to a second sound.
    const std::uint64_t id = nextSound_++;
    if (!backend_->load(id, file, streamed)) return nullptr;
    auto sound = std::make_shared<Sound>(id, file, streamed);
    sounds_[id] = sound;
    return sound;
}

SoundPtr Audio::loadSound(const std::filesystem::path& file) {
    return load(file, false);
}
SoundPtr Audio::loadStream(const std::filesystem::path& file) {
    return load(file, true);
}

// Does nothing for null or a sound already released. The channels are stopped while the backend
// still knows the id, and their records keep the handle, so listeners still receive the sound,
// with completed false.
void Audio::release(const SoundPtr& sound) {
    if (!sound || sound->released_) return;
    for (int c = 1; c <= channelCount(); ++c) {
        if (channels_[static_cast<std::size_t>(c)].sound == sound) stop(c);
    }
    backend_->unload(sound->id());
    sound->released_ = true;
    sounds_.erase(sound->id());
}

void Audio::rewind(const SoundPtr& sound) {
    if (sound && !sound->released_) backend_->rewind(sound->id());
}

// Claims an idle channel, either the one asked for or the lowest, and gives back its number. An
// explicit channel 0 is invalid here and fails, unlike in stop or pause, where it means all
// channels.
int Audio::play(const SoundPtr& sound, PlayOptions options) {
    if (!sound || sound->released_) return 0;
    int channel = 0;
    if (options.channel) {
        if (!valid(*options.channel) || backend_->isBusy(*options.channel)) return 0;
        channel = *options.channel;
    } else {
        for (int c = 1; c <= channelCount() && channel == 0; ++c) {
            if (!backend_->isBusy(c)) channel = c;
        }
        if (channel == 0) return 0;
    }
    // A sound that ended on this channel but has not been reported yet keeps its completion.
    collectEnded();
    // On failure the channel's record stays as collectEnded left it, and the new listener is
    // dropped without being called.
    if (!backend_->start(channel, sound->id(), options.loops, options.durationMs,
                         options.fadeInMs)) {
        return 0;
    }
    auto& record = channels_[static_cast<std::size_t>(channel)];
    record.sound = sound;
    record.onComplete = std::move(options.onComplete);
    record.paused = false;
    record.stopping = false;
    // Volume and maximum belong to the channel and outlive its sounds, so they are sent again for
    // each new one.
    applyGain(channel);
    return channel;
}

// Applies the action to one channel or, for 0, to all of them, summing the 0 or 1 each returns:
// with three channels busy, stop(0) gives 3.
template <class Action>
int Audio::forChannels(int channel, Action action) {
    if (channel == 0) {
        int count = 0;
        for (int c = 1; c <= channelCount(); ++c) count += action(c);
        return count;
    }
    if (!valid(channel)) return -1;
    return action(channel);
}

int Audio::stop(int channel) {
    return forChannels(channel, [this](int c) {
        if (!backend_->isBusy(c)) return 0;
        // Set before the halt, so that the end is reported as stopped whenever collectEnded finds
        // it.
        channels_[static_cast<std::size_t>(c)].stopping = true;
        backend_->halt(c);
        return 1;
    });
}

int Audio::pause(int channel) {
    return forChannels(channel, [this](int c) {
        auto& record = channels_[static_cast<std::size_t>(c)];
        if (!backend_->isBusy(c) || record.paused) return 0;
        backend_->pause(c);
        record.paused = true;
        return 1;
    });
}

int Audio::resume(int channel) {
    return forChannels(channel, [this](int c) {
        auto& record = channels_[static_cast<std::size_t>(c)];
        if (!backend_->isBusy(c) || !record.paused) return 0;
        backend_->resume(c);
        record.paused = false;
        return 1;
    });
}

int Audio::fadeOut(int channel, double ms) {
    return forChannels(channel, [this, ms](int c) {
        if (!backend_->isBusy(c)) return 0;
        channels_[static_cast<std::size_t>(c)].stopping = true;
        backend_->fadeOut(c, std::max(0.0, ms));
        return 1;
    });
}

bool Audio::isChannelActive(int channel) const {
    return valid(channel) && backend_->isBusy(channel);
}

bool Audio::isChannelPaused(int channel) const {
    return isChannelActive(channel) && channels_[static_cast<std::size_t>(channel)].paused;
}

SoundPtr Audio::soundOn(int channel) const {
    // An ended sound stays in its record until it is collected, so the busy check keeps it from
    // being returned.
    if (!isChannelActive(channel)) return nullptr;
    return channels_[static_cast<std::size_t>(channel)].sound;
}

void Audio::setMasterVolume(double volume) {
    master_ = std::clamp(volume, 0.0, 1.0);
    backend_->setMasterGain(master_);
}

void Audio::setVolume(int channel, double volume) {
    forChannels(channel, [this, volume](int c) {
        channels_[static_cast<std::size_t>(c)].volume = std::clamp(volume, 0.0, 1.0);
        applyGain(c);
        return 1;
    });
}

void Audio::setMaxVolume(int channel, double volume) {
    forChannels(channel, [this, volume](int c) {
        channels_[static_cast<std::size_t>(c)].maxVolume = std::clamp(volume, 0.0, 1.0);
        applyGain(c);
        return 1;
    });
}

double Audio::volume(int channel) const {
    return valid(channel) ? channels_[static_cast<std::size_t>(channel)].volume : 0;
}

double Audio::maxVolume(int channel) const {
    return valid(channel) ? channels_[static_cast<std::size_t>(channel)].maxVolume : 0;
}

void Audio::setPitch(int channel, double pitch) {
    if (valid(channel)) backend_->setPitch(channel, pitch);
}

// The lower value wins without changing the other: volume 0.8 under a maximum of 0.5 plays at 0.5,
// and at 0.8 again once the maximum is back at 1.
void Audio::applyGain(int channel) {
    const auto& record = channels_[static_cast<std::size_t>(channel)];
    backend_->setGain(channel, std::min(record.volume, record.maxVolume));
}

void Audio::collectEnded() {
    for (int c = 1; c <= channelCount(); ++c) {
        auto& record = channels_[static_cast<std::size_t>(c)];
        if (!record.sound || backend_->isBusy(c)) continue;
        ChannelEnd end{c, std::move(record.sound), !record.stopping};
        if (record.onComplete) pending_.emplace_back(std::move(record.onComplete), std::move(end));
        // Clears the record so the end is reported once, while the channel keeps its two volumes.
        record = Channel{{}, {}, false, false, record.volume, record.maxVolume};
    }
}

void Audio::deliverCompletions() {
    // The list is taken out first because a listener may call play, which can add to pending_
    // during the loop; such additions wait for the next frame.
    auto completions = std::move(pending_);
    pending_.clear();
    for (const auto& [listener, end] : completions) {
        runCallback("a sound's onComplete", {}, [&] { listener(end); });
    }
}

}  // namespace platform
