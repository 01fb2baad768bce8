#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Table.hpp"

namespace platform {

class Runtime;

// A timer of the platform's timer service. The service holds it while it is active (running or
// paused); a finished or cancelled timer is dropped by the service.
class Timer : public gv::Object {
public:
    double delay() const { return delay_; }
    int iterations() const { return iterations_; }  // 0: endless
    int count() const { return count_; }            // firings so far
    bool isPaused() const { return paused_; }
    bool isActive() const { return active_; }
    const gv::Value& listener() const { return listener_; }
    // Due time of the next firing (meaningless while paused).
    double dueTime() const { return due_; }

private:
    friend class TimerService;
    double delay_ = 0;
    int iterations_ = 1;
    int count_ = 0;
    gv::Value listener_;
    double due_ = 0;
    double remaining_ = 0;
    bool paused_ = false;
    bool active_ = true;
    std::uint64_t sequence_ = 0;
    std::uint64_t startedInFrame_ = 0;
    std::size_t slot_ = 0;  // its place in the service's list while active
};

using TimerPtr = std::shared_ptr<Timer>;

// The platform's timer service: one-shot and repeating timers that fire on the event loop, in due
// order, at most once per frame, never in the frame in which they were started.
// The listener is called with the timer event {name = "timer", source = timer, count, time}.
class TimerService {
public:
    explicit TimerService(Runtime& runtime) : runtime_(runtime) {}

    // Starts a timer; iterations 0 repeats until cancelled.
    TimerPtr performWithDelay(double delayMs, const gv::Value& listener, int iterations = 1);
    // Cancels the timer. Returns the time left of the current interval, nothing when inactive.
    std::optional<double> cancel(const TimerPtr& timer);
    // Pauses the timer, keeping the time left of the current interval, which it returns.
    std::optional<double> pause(const TimerPtr& timer);
    // Resumes a paused timer from the time it had left, which it returns.
    std::optional<double> resume(const TimerPtr& timer);

    // Fires the timers due at the given frame time. Called by the runtime once per frame.
    void fireDue(double frameTime, std::uint64_t frame);

    std::size_t activeCount() const { return timers_.size(); }
    // Drops every timer without firing it (the runtime shutting down).
    void clear() {
        timers_.clear();
        dueTimes_.clear();
    }

private:
    void remove(const TimerPtr& timer);
    void setDue(Timer& timer, double due);

    Runtime& runtime_;
    // Active timers in no particular order (firing order comes from due time and sequence), so
    // one leaves in constant time.
    std::vector<TimerPtr> timers_;
    std::vector<double> dueTimes_;  // per slot; never for a paused timer
    std::uint64_t nextSequence_ = 0;
};

}  // namespace platform
