/*
 * Keeps a timer's nominal time across pauses by replacing one platform timer with another.
 * schedule starts a platform timer whose firings reach fire; pause cancels it and computes
 * remainingTime_, and resume schedules a single firing for that remainder, after which
 * firstFiringAfterResume goes back to full intervals. Cancelling, whether asked for or at the last
 * firing, runs through cancel_, so an installed operation sees it. The constructor schedules
 * nothing, since self() needs the object to be owned by a shared_ptr already.
 */
#include "gvkit/PausableTimer.hpp"

#include <algorithm>

#include "gvkit/GVPausableTimer.hpp"
#include "platform/core/Function.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

double now() {
    return platform::Runtime::current().getTimer();
}

platform::TimerService& timerService() {
    return platform::Runtime::current().timers();
}

void callTimerListener(const Value& listener, const TablePtr& event) {
    if (listener.isFunction()) {
        listener.call({Value(event)});
    } else if (listener.isTable()) {
        const Value timerEnd = listener.asTable()->get("timerEnd");
        if (timerEnd.isFunction()) timerEnd.call({listener, Value(event)});
    }
}

}  // namespace

PausableTimer::PausableTimer(Private, std::weak_ptr<GVPausableTimer> module, double duration,
                             Value listener, int count, const Options& options)
    : module_(std::move(module)),
      cancel_([](PausableTimer& timer) { timer.ownCancel(); }),
      speed_(moduleSpeed()),
      start_(now()),
      duration_(duration),
      callback_(std::move(listener)),
      count_(count),
      isInfinite_(count == 0),
      name_(options.name),
      userData_(options.userData),
      onEnd_(options.onEnd),
      intervalStartTime_(start_),
      remainingTime_(duration) {}

std::shared_ptr<PausableTimer> PausableTimer::self() {
    return std::static_pointer_cast<PausableTimer>(shared_from_this());
}

double PausableTimer::moduleSpeed() const {
    const auto module = module_.lock();
    return module ? module->speed : GVPausableTimer::NORMAL;
}

void PausableTimer::schedule(double nominalDelay, int iterations, bool afterResume) {
    // The platform timer holds its record while it runs (so through its firing); the record
    // holds the platform timer only weakly.
    auto listener = makeFunction([timer = self(), afterResume](const Args& args) {
        const auto event = arg(args, 0).toTable();
        if (afterResume) {
            timer->firstFiringAfterResume(event);
        } else {
            timer->fire(event);
        }
        return Value();
    });
    // With a module speed of 2, a nominal 1000 becomes a delay of 2000; infinite timers pass 0
    // iterations.
    t_ = timerService().performWithDelay(nominalDelay * moduleSpeed(), Value(listener), iterations);
}

void PausableTimer::cancelPlatformTimer() {
    if (auto t = t_.lock()) timerService().cancel(t);
}

void PausableTimer::fire(const TablePtr& event) {
    // A copy, because a listener that cancels the timer clears callback_ during its own call.
    const Value listener = callback_;
    if (listener.isNil()) {
        cancel();
        return;
    }
    if (!userData_.isNil()) event->set("userData", userData_);  // a fresh event has none
    event->set("name", name_);
    callTimerListener(listener, event);
    if (!isInfinite_) {
        ++counter_;
        if (counter_ >= count_) {
            // Cancelled before onEnd_ runs, so onEnd_ finds the timer already ended; ownCancel
            // clears callback_ but keeps onEnd_.
            cancel();
            callTimerListener(onEnd_, event);
        }
    }
    // If the listener paused the timer, this replaces the remainder pause computed, so resume
    // waits a whole interval.
    remainingTime_ = duration_;
    intervalStartTime_ = now();
}

void PausableTimer::firstFiringAfterResume(const TablePtr& event) {
    const auto interruptionsBefore = interruptions_;
    fire(event);
    // A listener that paused and resumed has already scheduled the next firing, and scheduling
    // here again would double it; a lone pause or cancel must stay in force.
    if (interruptions_ != interruptionsBefore) return;
    // Back to the regular schedule for the firings that are left.
    const double s = moduleSpeed();
    if (isInfinite_) {
        schedule(duration_, 0, false);
        return;
    }
    const int left = count_ - counter_;
    if (left > 0) {
        schedule(duration_, left, false);
        speed_ = s;
    } else {
        cancel();
    }
}

void PausableTimer::pause() {
    ++interruptions_;
    cancelPlatformTimer();
    if (paused_) return;
    paused_ = true;
    const double t = now();
    pausingTime_ = t;
    // Clock time is turned back into nominal time: with duration 1000, speed 2 and 600 elapsed,
    // 300 is used up and 700 left. A late firing cannot push it below 0.
    remainingTime_ = std::max(0.0, remainingTime_ - (t - intervalStartTime_) / moduleSpeed());
    if (!shouldRemove_) {
        if (auto module = module_.lock()) module->holdWhilePaused(self());
    }
}

void PausableTimer::resume() {
    if (!paused_) return;
    // release may drop the last reference to this timer while the method still uses it.
    const auto keepAlive = self();
    paused_ = false;
    if (auto module = module_.lock()) module->release(this);
    if (!isInfinite_ && counter_ >= count_) {
        cancel();
        return;
    }
    intervalStartTime_ = now();
    const double s = moduleSpeed();
    schedule(remainingTime_, 1, true);
    speed_ = s;
}

void PausableTimer::cancel() {
    const auto keepAlive = self();
    const Operation operation = cancel_;  // it may replace itself while it runs
    operation(*this);
}

void PausableTimer::ownCancel() {
    ++interruptions_;
    cancelPlatformTimer();
    shouldRemove_ = true;
    callback_ = Value();
    if (auto module = module_.lock()) module->release(this);
}

}  // namespace gv
