#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "gvkit/GVPausableTimer.hpp"
#include "gvkit/KeyedRegistry.hpp"
#include "platform/core/Module.hpp"

namespace gv {

// The layer through which the system uses timers: pausable timers, tracked unless asked
// otherwise, and cancelAll for every tracked one. Loading it keeps GVPausableTimer's start and
// cancel in GV.old as performWithDelay and cancel, replaces them in the global `timer` (start
// takes a track flag, cancel ignores an absent timer), adds `timer.cancelAll` and publishes the
// global function addTimerControlsToTable.
class GVTimer : public Module {
public:
    explicit GVTimer(std::shared_ptr<GVPausableTimer> pausable);
    // Makes the module over the given pausable timers and installs its functions, as loading does.
    static std::shared_ptr<GVTimer> load(std::shared_ptr<GVPausableTimer> pausable);

    // count: absent 1 firing, 0 endless. A tracked timer is in the tracked list until it is
    // cancelled or spent.
    PausableTimerPtr performWithDelay(double delay, const Value& listener,
                                      std::optional<int> count = std::nullopt, bool track = true);
    // An absent timer is ignored.
    void cancel(const PausableTimerPtr& timer);
    // Cancels every tracked timer, oldest first; untracked ones keep running.
    void cancelAll();

    // The tracked timers in start order.
    std::vector<PausableTimerPtr> timerArray() const { return tracked_.members(); }
    GVPausableTimer& pausableTimers() { return *pausable_; }

    // Installs TimerControls on a table: the fields startTimer, pauseTimer, resumeTimer, stopTimer,
    // pauseAllTimers, resumeAllTimers and stopAllTimers, called with the table first, over a
    // controls object kept in its field `timerControls`. Earlier controls are replaced.
    void addTimerControlsToTable(const TablePtr& object);

private:
    void installTimerFunctions();

    std::shared_ptr<GVPausableTimer> pausable_;
    WeakList<PausableTimer> tracked_;
};

// The dynamic form of the start arguments: a boolean in the count's place is the track flag;
// otherwise it is the count (absent 1, 0 endless) and the next argument the track flag, which
// tracks when it is true or absent.
struct TimerStartArguments {
    std::optional<int> count;
    bool track = true;
    static TimerStartArguments from(const Value& countOrTrack, const Value& track);
};

}  // namespace gv
