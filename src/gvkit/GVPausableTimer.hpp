#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gvkit/PausableTimer.hpp"
#include "platform/core/Module.hpp"

namespace gv {

// Pausable timers over the platform's timer service. Loading it keeps the platform's timer
// functions in GV.old.pausableTimer and replaces the global `timer`'s performWithDelay, cancel,
// pause and resume with its own, so every timer started afterwards is a PausableTimer.
class GVPausableTimer : public Module {
public:
    static constexpr double NORMAL = 1;
    static constexpr double FAST = 0.5;  // intervals take half the clock time
    static constexpr double SLOW = 2;

    GVPausableTimer();
    // Makes the module and installs its timer functions, as loading it does.
    static std::shared_ptr<GVPausableTimer> load();

    // Speed factor: an interval of d ms lasts d * speed ms of clock time. A change takes effect
    // for a timer at its next pause and resume.
    double speed = NORMAL;

    // count: absent 1 firing, 0 endless, n firings.
    PausableTimerPtr newTimer(double duration, const Value& listener,
                              std::optional<int> count = std::nullopt,
                              const std::optional<PausableTimer::Options>& options = std::nullopt);

    // Walk every registered timer, newest first.
    void pauseAllTimers();
    void resumeAllTimers();
    void cancelAllTimers();

    // The live registered timers in creation order.
    std::vector<PausableTimerPtr> registeredTimers() const;

private:
    friend class PausableTimer;
    void installTimerFunctions();
    void holdWhilePaused(const PausableTimerPtr& timer);
    void release(const PausableTimer* timer);
    template <class Visit>
    void walkLiveTimers(Visit visit);

    // Every timer in creation order, held weakly; a running timer is held by its platform timer.
    std::vector<std::weak_ptr<PausableTimer>> registry_;
    std::size_t sizeAfterSweep_ = 0;
    // A paused timer has no platform timer to hold it: it stays here until resumed or cancelled.
    std::unordered_map<const PausableTimer*, PausableTimerPtr> paused_;
};

}  // namespace gv
