#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Object.hpp"
#include "platform/core/Table.hpp"
#include "platform/runtime/TimerService.hpp"

namespace gv {

class GVPausableTimer;

// A timer that can be paused and resumed without losing or gaining time. Each interval is one
// platform timer; pausing cancels it and remembers the nominal time left, resuming schedules what
// was left. Clock delays are nominal times multiplied by the module's speed factor.
//
// Listeners (the callback and onEnd): a function, called with the timer event, or a table whose
// `timerEnd` field is a function, called with the table and the event. The event is the platform
// timer's, with `name` and `userData` set to the timer's.
class PausableTimer : public Object {
    struct Private {};

public:
    using Operation = std::function<void(PausableTimer&)>;

    struct Options {
        Value name;
        Value userData;
        Value onEnd;  // called after the last firing of a finite timer
    };

    PausableTimer(Private, std::weak_ptr<GVPausableTimer> module, double duration, Value listener,
                  int count, const Options& options);

    void pause();
    void resume();
    // The timer's current cancel operation: its own, or what a layer above installed over it.
    // Every cancel the timer makes of itself goes through it.
    void cancel();
    const Operation& cancelOperation() const { return cancel_; }
    void setCancelOperation(Operation operation) { cancel_ = std::move(operation); }

    double speed() const { return speed_; }  // the module's speed at creation or last resume
    double start() const { return start_; }
    double duration() const { return duration_; }
    const Value& callback() const { return callback_; }
    int count() const { return count_; }
    int counter() const { return counter_; }
    bool isInfinite() const { return isInfinite_; }
    const Value& name() const { return name_; }
    const Value& userData() const { return userData_; }
    const Value& onEnd() const { return onEnd_; }
    bool shouldRemove() const { return shouldRemove_; }
    bool paused() const { return paused_; }
    double intervalStartTime() const { return intervalStartTime_; }
    double remainingTime() const { return remainingTime_; }
    double pausingTime() const { return pausingTime_; }
    // The platform timer scheduled for it, empty once that has ended.
    platform::TimerPtr platformTimer() const { return t_.lock(); }

private:
    friend class GVPausableTimer;

    std::shared_ptr<PausableTimer> self();
    double moduleSpeed() const;
    void ownCancel();
    void fire(const TablePtr& event);
    void firstFiringAfterResume(const TablePtr& event);
    void schedule(double nominalDelay, int iterations, bool afterResume);
    void cancelPlatformTimer();

    std::weak_ptr<GVPausableTimer> module_;
    Operation cancel_;
    double speed_ = 1;
    double start_ = 0;
    double duration_ = 0;
    Value callback_;
    int count_ = 1;
    int counter_ = 0;
    bool isInfinite_ = false;
    Value name_;
    Value userData_;
    Value onEnd_;
    bool shouldRemove_ = false;
    bool paused_ = false;
    double intervalStartTime_ = 0;
    double remainingTime_ = 0;
    std::weak_ptr<platform::Timer> t_;  // the platform's service holds it while it runs
    double pausingTime_ = 0;
    // Counts pauses and cancels, so a firing can tell whether its listener made one.
    std::uint64_t interruptions_ = 0;
};

using PausableTimerPtr = std::shared_ptr<PausableTimer>;

}  // namespace gv
