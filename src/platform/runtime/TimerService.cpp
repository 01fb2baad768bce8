#include "platform/runtime/TimerService.hpp"

#include <algorithm>

#include "platform/core/EventListener.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform {

namespace {
// Tolerance for frame times computed in floating point.
constexpr double kEpsilon = 1e-6;
}  // namespace

TimerPtr TimerService::performWithDelay(double delayMs, const gv::Value& listener,
                                        int iterations) {
    auto timer = std::make_shared<Timer>();
    timer->delay_ = std::max(0.0, delayMs);
    timer->iterations_ = std::max(0, iterations);
    timer->listener_ = listener;
    timer->due_ = runtime_.getTimer() + timer->delay_;
    timer->sequence_ = nextSequence_++;
    timer->startedInFrame_ = runtime_.frameNumber();
    timers_.push_back(timer);
    return timer;
}

std::optional<double> TimerService::cancel(const TimerPtr& timer) {
    if (!timer || !timer->active_) return std::nullopt;
    const double left =
        timer->paused_ ? timer->remaining_ : std::max(0.0, timer->due_ - runtime_.getTimer());
    timer->active_ = false;
    std::erase(timers_, timer);
    return left;
}

std::optional<double> TimerService::pause(const TimerPtr& timer) {
    if (!timer || !timer->active_ || timer->paused_) return std::nullopt;
    timer->remaining_ = std::max(0.0, timer->due_ - runtime_.getTimer());
    timer->paused_ = true;
    return timer->remaining_;
}

std::optional<double> TimerService::resume(const TimerPtr& timer) {
    if (!timer || !timer->active_ || !timer->paused_) return std::nullopt;
    timer->paused_ = false;
    timer->due_ = runtime_.getTimer() + timer->remaining_;
    timer->startedInFrame_ = runtime_.frameNumber();
    return timer->remaining_;
}

void TimerService::fireDue(double frameTime, std::uint64_t frame) {
    std::vector<TimerPtr> due;
    for (const auto& t : timers_) {
        if (!t->paused_ && t->startedInFrame_ < frame && t->due_ <= frameTime + kEpsilon) {
            due.push_back(t);
        }
    }
    std::sort(due.begin(), due.end(), [](const TimerPtr& a, const TimerPtr& b) {
        return a->due_ != b->due_ ? a->due_ < b->due_ : a->sequence_ < b->sequence_;
    });
    for (const auto& t : due) {
        // An earlier listener of this frame may have cancelled or paused it.
        if (!t->active_ || t->paused_ || t->due_ > frameTime + kEpsilon) continue;
        ++t->count_;
        const bool last = t->iterations_ != 0 && t->count_ >= t->iterations_;
        if (last) {
            t->active_ = false;
            std::erase(timers_, t);
        } else {
            t->due_ += t->delay_;
        }
        auto event = gv::makeEvent("timer");
        event->set("source", gv::Value(t));
        event->set("count", t->count_);
        event->set("time", frameTime);
        gv::callListener(t->listener_, event);
    }
}

}  // namespace platform
