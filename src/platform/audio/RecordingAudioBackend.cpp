/*
 * Stands in for a sound device by writing requests down as text lines and simulating playback
 * against the frame clock. Time moves only in update, so whatever starts or pauses between two
 * updates is stamped with the last frame's time. A sound with an end time leaves its channel when
 * the clock reaches it; one without stays until it is halted, finished or faded out.
 */
#include "platform/audio/RecordingAudioBackend.hpp"

#include "platform/core/Value.hpp"

namespace platform {

// Unknown or unloaded ids read as "?", so a log line can still be written for them.
std::string RecordingAudioBackend::nameOf(std::uint64_t sound) const {
    auto it = files_.find(sound);
    return it == files_.end() ? "?" : it->second;
}

bool RecordingAudioBackend::load(std::uint64_t sound, const std::filesystem::path& file,
                                 bool streamed) {
    const auto name = file.filename().string();
    // Recorded before the refusal check, so refused loads show in the log too. Refusals match the
    // file name without its folder.
    record(std::string(streamed ? "load stream " : "load sound ") + name);
    if (refused_.count(name)) return false;
    files_[sound] = name;
    return true;
}

void RecordingAudioBackend::unload(std::uint64_t sound) {
    record("release " + nameOf(sound));
    files_.erase(sound);
}

void RecordingAudioBackend::rewind(std::uint64_t sound) {
    record("rewind " + nameOf(sound));
}

bool RecordingAudioBackend::start(int channel, std::uint64_t sound, int loops,
                                  std::optional<double> durationMs,
                                  std::optional<double> fadeInMs) {
    std::string line =
        "play " + std::to_string(channel) + " " + nameOf(sound) + " loops=" + std::to_string(loops);
    if (durationMs) line += " duration=" + gv::formatNumber(*durationMs);
    if (fadeInMs) line += " fadein=" + gv::formatNumber(*fadeInMs);
    record(line);
    // Fails a single start and then clears itself; the attempt has already been logged.
    if (failNextStart_) {
        failNextStart_ = false;
        return false;
    }
    Playing playing;
    playing.sound = sound;
    playing.duration = durationMs;
    // Started at 1000 with a duration of 500, the sound ends at 1500. The loop count is logged but
    // does not affect the end.
    if (durationMs) playing.endsAt = now_ + *durationMs;
    playing_[channel] = playing;
    return true;
}

void RecordingAudioBackend::halt(int channel) {
    record("halt " + std::to_string(channel));
    playing_.erase(channel);
}

void RecordingAudioBackend::pause(int channel) {
    record("pause " + std::to_string(channel));
    // A second pause is logged but keeps the first pausedAt, so no paused time is lost on resume.
    if (auto it = playing_.find(channel); it != playing_.end() && !it->second.paused) {
        it->second.paused = true;
        it->second.pausedAt = now_;
    }
}

void RecordingAudioBackend::resume(int channel) {
    record("resume " + std::to_string(channel));
    if (auto it = playing_.find(channel); it != playing_.end() && it->second.paused) {
        // Time spent paused does not count towards a duration or a fade.
        it->second.paused = false;
        // An end at 1500, paused at 1200 and resumed at 2000, moves by 800 to 2300, leaving the
        // same 300 to play.
        if (it->second.endsAt) *it->second.endsAt += now_ - it->second.pausedAt;
    }
}

void RecordingAudioBackend::fadeOut(int channel, double ms) {
    record("fadeout " + std::to_string(channel) + " " + gv::formatNumber(ms));
    if (auto it = playing_.find(channel); it != playing_.end()) {
        it->second.fade = ms;
        // The fade's end replaces an earlier end time, even one that would have come sooner.
        it->second.endsAt = now_ + ms;
    }
}

// Kept without a log line, unlike the master gain. It is stored apart from playback, so it
// outlasts the sound.
void RecordingAudioBackend::setGain(int channel, double gain) {
    gains_[channel] = gain;
}

void RecordingAudioBackend::setMasterGain(double gain) {
    record("master " + gv::formatNumber(gain));
    master_ = gain;
}

void RecordingAudioBackend::setPitch(int channel, double pitch) {
    record("pitch " + std::to_string(channel) + " " + gv::formatNumber(pitch));
    pitches_[channel] = pitch;
}

void RecordingAudioBackend::update(double nowMs) {
    now_ = nowMs;
    for (auto it = playing_.begin(); it != playing_.end();) {
        // An end exactly at the current time counts as over. Paused sounds stay even when their
        // end has passed, since resume will move it.
        const bool over = it->second.endsAt && *it->second.endsAt <= nowMs && !it->second.paused;
        it = over ? playing_.erase(it) : std::next(it);
    }
}

// Ends the sound with no log line and without the service's stopping mark, so it can be reported
// as completed.
void RecordingAudioBackend::finish(int channel) {
    playing_.erase(channel);
}

std::optional<std::string> RecordingAudioBackend::fileOn(int channel) const {
    auto it = playing_.find(channel);
    if (it == playing_.end()) return std::nullopt;
    return nameOf(it->second.sound);
}

bool RecordingAudioBackend::isPaused(int channel) const {
    auto it = playing_.find(channel);
    return it != playing_.end() && it->second.paused;
}

bool RecordingAudioBackend::isFading(int channel) const {
    auto it = playing_.find(channel);
    return it != playing_.end() && it->second.fade.has_value();
}

// A channel whose gain was not set yet reads as full gain.
double RecordingAudioBackend::gain(int channel) const {
    auto it = gains_.find(channel);
    return it == gains_.end() ? 1.0 : it->second;
}

double RecordingAudioBackend::pitch(int channel) const {
    auto it = pitches_.find(channel);
    return it == pitches_.end() ? 1.0 : it->second;
}

}  // namespace platform
