#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/KeyedRegistry.hpp"
#include "gvkit/PausableTimer.hpp"

namespace gv {

class GVTimer;

// Named and unnamed timers of one owner, paused, resumed and stopped by key or all at once. A
// class that owns timers keeps one as a member; GVTimer::addTimerControlsToTable puts one on a
// table. Running timers are held weakly (a timer that has ended and is held nowhere else drops
// out); timers paused through the controls are held until they are resumed or stopped.
// Listeners should hold their owner weakly: a paused timer keeps its listener alive.
class TimerControls : public Object {
public:
    explicit TimerControls(std::shared_ptr<GVTimer> timers);

    // Starts a timer under the name; a running timer of that name is cancelled first (a paused
    // one stays paused). count: absent 1 firing, 0 endless.
    void startTimer(const std::string& name, double delay, const Value& listener,
                    std::optional<int> count = std::nullopt, bool track = true);
    // Starts an unnamed timer under the next integer key.
    void startTimer(double delay, const Value& listener, std::optional<int> count = std::nullopt,
                    bool track = true);
    void pauseTimer(const Value& key);
    void resumeTimer(const Value& key);
    void stopTimer(const Value& key);
    void pauseAllTimers();
    void resumeAllTimers();
    void stopAllTimers();

    // The running timer under the key, and the one paused under it.
    PausableTimerPtr timer(const Value& key) const { return running_.get(key); }
    PausableTimerPtr pausedTimer(const Value& key) const { return paused_.get(key); }

    // Puts the controls on a table: the field `timerControls` and the seven operations, which take
    // the table first (startTimer(object, name, delay, listener, countOrTrack) or
    // startTimer(object, delay, listener, countOrTrack)).
    static void installOn(const TablePtr& object, const std::shared_ptr<TimerControls>& controls);

private:
    void startNamed(const Value& name, double delay, const Value& listener,
                    std::optional<int> count, bool track);
    void start(const Value& key, double delay, const Value& listener, std::optional<int> count,
               bool track);

    std::shared_ptr<GVTimer> timers_;
    WeakKeyedRegistry<PausableTimer> running_;
    StrongKeyedRegistry<PausableTimer> paused_;
};

}  // namespace gv
