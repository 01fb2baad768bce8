#pragma once

#include <limits>
#include <memory>
#include <optional>

#include "gvkit/TimerControls.hpp"
#include "platform/core/Function.hpp"

namespace gv {

class GVTimer;

// A clock that counts real time up or down between limits. A repeating named timer refreshes it;
// every change and every refused change (the crossing of a limit) is announced on the runtime's
// global dispatcher as a "chronometer" event:
//   {name, phase = "timeChanged", target, tick, tickCount, time, elapsedTime}
//   {name, phase = "timeUp", target, tick, tickCount, time}
// Readings are seconds; the tick is milliseconds.
class Chronometer : public Object {
    struct Private {};

public:
    static constexpr const char* kEventName = "chronometer";
    static constexpr const char* kTimerName = "kChronometerTimer";

    struct Settings {
        double tick = 1000;  // interval of the refresh timer; its absolute value is used
        bool countdown = false;
        double initialTime = 0;
        double minTime = 0;
        double maxTime = std::numeric_limits<double>::infinity();
    };

    // A chronometer that is not running; its reset has already announced the first reading.
    static std::shared_ptr<Chronometer> create(std::shared_ptr<GVTimer> timers,
                                               const Settings& settings);
    Chronometer(Private, std::shared_ptr<GVTimer> timers, const Settings& settings);

    // Sets the reading, or announces "timeUp" and keeps it when t is outside the limits.
    void setTime(double t);
    // Counts |d| as elapsed, then sets the reading moved by d. A reading that is still absent
    // (the initial time was outside the limits) has nothing to move: the change is refused.
    void incrementTime(double d);
    void increaseTime(double d) { incrementTime(d); }
    void decreaseTime(double d) { incrementTime(-d); }
    // Applies the real time since the reference time, then moves the reference to now.
    void update();
    // One tick of the refresh timer.
    void tickEvent(const TablePtr& event);

    // Runs the refresh timer from now on; the reference time is not moved.
    void start();
    // Halts the ticks, running or paused; the reading stays.
    void stop();
    // Brings the reading up to date and pauses the ticks; nothing when paused already.
    void pause();
    // Measures again from now and resumes the ticks; nothing unless paused.
    void resume();
    // Back to the initial time with no ticks and nothing elapsed; a running clock goes on.
    void reset();

    double tick() const { return settings_.tick; }
    bool countdown() const { return settings_.countdown; }
    double initialTime() const { return settings_.initialTime; }
    double minTime() const { return settings_.minTime; }
    double maxTime() const { return settings_.maxTime; }
    // Absent until a reading inside the limits has been set.
    std::optional<double> time() const { return time_; }
    double elapsedTime() const { return elapsedTime_; }
    int tickCount() const { return tickCount_; }
    // Clock seconds at the last update, reset or resume.
    double referenceTime() const { return referenceTime_; }
    bool paused() const { return paused_; }

    TimerControls& timerControls() { return timerControls_; }
    // The refresh timer's listener: passes the timer's event to tickEvent.
    const FunctionPtr& tickEventClosure() const { return tickEventClosure_; }

private:
    void announce(const char* phase);

    Settings settings_;
    std::optional<double> time_;
    double elapsedTime_ = 0;
    int tickCount_ = 0;
    double referenceTime_ = 0;
    bool paused_ = false;
    TimerControls timerControls_;
    FunctionPtr tickEventClosure_;
};

using ChronometerPtr = std::shared_ptr<Chronometer>;

}  // namespace gv
