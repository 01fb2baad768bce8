/*
 * Schedules delayed and repeated calls against the runtime's frame time. Timers and their due
 * times sit in two parallel arrays, and each timer knows its slot in both; adding, removing and
 * changing a due time must keep the three in step. Once per frame the due timers are collected,
 * sorted and then fired, so listeners may start, pause or cancel timers without disturbing the
 * scan.
 */
#include "platform/runtime/TimerService.hpp"

#include <algorithm>
#include <limits>

#include "platform/core/EventListener.hpp"
#include "platform/runtime/CallbackGuard.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {
// Tolerance for frame times computed in floating point.
constexpr double kEpsilon = 1e-6;
// Stands in the array for a paused timer: infinity fails the due test of every frame, so the scan
// needs no separate check for pauses.
constexpr double kNever = std::numeric_limits<double>::infinity();
}  // namespace

// The timer must already have its slot in the array, and its paused flag must be up to date,
// because the flag decides which value goes there.
void TimerService::setDue(Timer& timer, double due) {
    timer.due_ = due;
    dueTimes_[timer.slot_] = timer.paused_ ? kNever : due;
}

TimerPtr TimerService::performWithDelay(double delayMs, const gv::Value& listener, int iterations) {
    auto timer = std::make_shared<Timer>();
    timer->delay_ = std::max(0.0, delayMs);
    timer->iterations_ = std::max(0, iterations);
    timer->listener_ = listener;
    timer->sequence_ = nextSequence_++;
    timer->startedInFrame_ = runtime_.frameNumber();
    timer->slot_ = timers_.size();
    timers_.push_back(timer);
    // Makes the slot that setDue writes to.
    dueTimes_.push_back(kNever);
    setDue(*timer, runtime_.getTimer() + timer->delay_);
    return timer;
}

void TimerService::remove(const TimerPtr& timer) {
    timer->active_ = false;
    const std::size_t slot = timer->slot_;
    // A removed timer keeps its old slot number, which another timer may hold by now, so the
    // identity is compared too.
    if (slot >= timers_.size() || timers_[slot] != timer) return;
    // Fills the gap with the last timer instead of shifting the rest: removing slot 1 of four
    // moves the timer from slot 3 to slot 1. The arrays therefore have no lasting order, and
    // firing has to sort.
    if (slot + 1 != timers_.size()) {
        timers_[slot] = std::move(timers_.back());
        timers_[slot]->slot_ = slot;
        dueTimes_[slot] = dueTimes_.back();
    }
    timers_.pop_back();
    dueTimes_.pop_back();
}

std::optional<double> TimerService::cancel(const TimerPtr& timer) {
    if (!timer || !timer->active_) return std::nullopt;
    const double left =
        timer->paused_ ? timer->remaining_ : std::max(0.0, timer->due_ - runtime_.getTimer());
    remove(timer);
    return left;
}

std::optional<double> TimerService::pause(const TimerPtr& timer) {
    if (!timer || !timer->active_ || timer->paused_) return std::nullopt;
    timer->remaining_ = std::max(0.0, timer->due_ - runtime_.getTimer());
    timer->paused_ = true;
    // Called after the flag is set, so the array gets infinity while the timer keeps its due time.
    setDue(*timer, timer->due_);
    return timer->remaining_;
}

std::optional<double> TimerService::resume(const TimerPtr& timer) {
    if (!timer || !timer->active_ || !timer->paused_) return std::nullopt;
    timer->paused_ = false;
    setDue(*timer, runtime_.getTimer() + timer->remaining_);
    // Counts as a fresh start: a timer resumed by an input step with nothing left waits for the
    // next frame.
    timer->startedInFrame_ = runtime_.frameNumber();
    return timer->remaining_;
}

void TimerService::fireDue(double frameTime, std::uint64_t frame) {
    // The due times sit in one array, so a frame with many waiting timers stays cheap.
    std::vector<TimerPtr> due;
    for (std::size_t i = 0; i < dueTimes_.size(); ++i) {
        if (dueTimes_[i] > frameTime + kEpsilon) continue;
        const auto& t = timers_[i];
        if (t->startedInFrame_ < frame) due.push_back(t);
    }
    // Earlier due times go first, and equal ones in the order the timers were created.
    std::sort(due.begin(), due.end(), [](const TimerPtr& a, const TimerPtr& b) {
        return a->due_ != b->due_ ? a->due_ < b->due_ : a->sequence_ < b->sequence_;
    });
    for (const auto& t : due) {
        // An earlier listener of this frame may have cancelled or paused it.
        if (!t->active_ || t->paused_ || t->due_ > frameTime + kEpsilon) continue;
        ++t->count_;
        // With 3 iterations the third firing is the last; 0 makes no firing the last.
        const bool last = t->iterations_ != 0 && t->count_ >= t->iterations_;
        if (last) {
            // Removed before its listener runs, so cancelling it from there finds it inactive and
            // returns nothing.
            remove(t);
        } else {
            // Counts from the due time and not from the frame, so delays do not drift: a 40 ms
            // timer started at 0 fires in the frame at 50 and is next due at 80, not 90. A timer
            // that is several intervals behind still fires once per frame.
            setDue(*t, t->due_ + t->delay_);
        }
        auto event = gv::makeEvent("timer");
        event->set("source", gv::Value(t));
        event->set("count", t->count_);
        event->set("time", frameTime);
        runCallback("a timer listener", {}, [&] { gv::callListener(t->listener_, event); });
    }
}

}  // namespace platform
