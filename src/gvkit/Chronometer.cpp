/*
 * Measures time by clock differences instead of counting ticks, so a late tick does not make the
 * reading drift. Each tick calls update, which passes the time since referenceTime_ through
 * incrementTime to setTime, the one place that writes the reading, and then moves the reference
 * on.
 */
#include "gvkit/Chronometer.hpp"

#include <cmath>
#include <string>

#include "platform/core/EventListener.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {
double nowSeconds() {
    return platform::Runtime::current().getTimer() / 1000;
}
}  // namespace

Chronometer::Chronometer(Private, std::shared_ptr<GVTimer> timers, const Settings& settings)
    : settings_(settings), referenceTime_(nowSeconds()), timerControls_(std::move(timers)) {}

std::shared_ptr<Chronometer> Chronometer::create(std::shared_ptr<GVTimer> timers,
                                                 const Settings& settings) {
    auto chronometer = std::make_shared<Chronometer>(Private{}, std::move(timers), settings);
    // The chronometer owns this closure, so a strong pointer inside it would form a cycle and
    // neither would be freed.
    std::weak_ptr<Chronometer> weak = chronometer;
    chronometer->tickEventClosure_ = makeProcedure([weak](const Args& args) {
        if (const auto self = weak.lock()) self->tickEvent(arg(args, 0).toTable());
    });
    // Has to wait until a shared_ptr owns the object, because reset announces and announce calls
    // shared_from_this.
    chronometer->reset();
    return chronometer;
}

void Chronometer::announce(const char* phase) {
    const std::string which = phase;
    auto event = makeEvent(kEventName);
    event->set("phase", which);
    event->set("target", Value(shared_from_this()));
    event->set("tick", settings_.tick);
    event->set("tickCount", tickCount_);
    if (time_) event->set("time", *time_);
    if (which == "timeChanged") event->set("elapsedTime", elapsedTime_);
    platform::Runtime::current().events().dispatchEvent(event);
}

void Chronometer::setTime(double t) {
    // The limits themselves are valid readings. A step beyond one is refused whole, not clamped:
    // at 0.4 with a minimum of 0, a decrease of 1 leaves 0.4 and announces "timeUp".
    if (t < settings_.minTime || t > settings_.maxTime) {
        announce("timeUp");
        return;
    }
    time_ = t;
    announce("timeChanged");
}

void Chronometer::incrementTime(double d) {
    // Counted before the limits are checked, so elapsed time grows even when the change is
    // refused.
    elapsedTime_ += std::abs(d);
    if (!time_) {
        announce("timeUp");
        return;
    }
    setTime(*time_ + d);
}

void Chronometer::update() {
    const double now = nowSeconds();
    const double d = now - referenceTime_;
    if (settings_.countdown) {
        decreaseTime(d);
    } else {
        increaseTime(d);
    }
    // Uses the instant read at the start, so time spent announcing counts towards the next update.
    referenceTime_ = now;
}

void Chronometer::tickEvent(const TablePtr&) {
    ++tickCount_;
    update();
}

void Chronometer::start() {
    // Replaces a timer already running under this name and clears a pause.
    stop();
    timerControls_.startTimer(kTimerName, std::abs(settings_.tick), Value(tickEventClosure_), 0);
}

void Chronometer::stop() {
    paused_ = false;
    timerControls_.stopTimer(kTimerName);
}

void Chronometer::pause() {
    if (paused_) return;
    paused_ = true;
    // Takes in the part of a tick that has passed; resume moves the reference, so it would be lost
    // otherwise.
    update();
    timerControls_.pauseTimer(kTimerName);
}

void Chronometer::resume() {
    if (!paused_) return;
    paused_ = false;
    referenceTime_ = nowSeconds();
    timerControls_.resumeTimer(kTimerName);
}

void Chronometer::reset() {
    tickCount_ = 0;
    elapsedTime_ = 0;
    referenceTime_ = nowSeconds();
    setTime(settings_.initialTime);
}

}  // namespace gv
