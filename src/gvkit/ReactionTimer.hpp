#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gvkit/TimerControls.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVTimer;

// Measures how long after a goal moment a player reacts. After `start` the goal comes `timegoal`
// ms later; `stop` ends the measurement, and the reaction time is the distance from the goal
// moment to the stop less every paused interval (negative for an early stop). Without a reaction
// the timer stops itself `timeout` ms after the goal. A table-driven state machine (its record is
// `machine()`) runs the actions; each operation feeds it one input, which the current state may
// ignore. Start, goal and stop are announced on the runtime's global dispatcher as
// {name = "reactionTimer", target, phase = "start" | "goal" | "stop", startTime, stopTime,
// reactionTime}.
class ReactionTimer : public Object {
    struct Private {};

public:
    static constexpr const char* kEventName = "reactionTimer";

    // A stopped timer with its values cleared; announces nothing.
    static std::shared_ptr<ReactionTimer> create(std::shared_ptr<GVTimer> timers, double timegoal,
                                                 double timeout);
    ReactionTimer(Private, std::shared_ptr<GVTimer> timers, double timegoal, double timeout);

    void start();
    // The goal moment, announced at once when called before the goal timer expires; the
    // reaction is still measured from the planned goal moment.
    void strikeGoal();
    void stop();
    void pause();
    void resume();
    void reset();

    double timegoal() const { return timegoal_; }
    double timeout() const { return timeout_; }
    // Clock readings (ms) of the last start and stop; 0 after reset.
    double startTime() const { return startTime_; }
    double stopTime() const { return stopTime_; }
    double reactionTime() const { return reactionTime_; }
    // Milliseconds paused since the last start.
    double pausedTime() const { return pausedTime_; }
    // When the current pause began; absent when not paused.
    std::optional<double> pauseStartTime() const { return pauseStartTime_; }
    // The current state, "kReactionTimerStateStoped" and so on.
    std::string state() const;

    const TablePtr& machine() const { return machine_; }
    TimerControls& timerControls() { return timerControls_; }

private:
    using Action = void (ReactionTimer::*)();
    struct Transition {
        const char* from;
        const char* input;
        const char* to;
        Action action;
    };
    static const Transition kTransitions[];

    TablePtr machineDefinition();
    FunctionPtr calling(Action action);
    void input(const char* input);
    void announce(const char* phase);

    void begin();
    void goal();
    void finish();
    void hold();
    void release();
    void clear();

    double timegoal_;
    double timeout_;
    double startTime_ = 0;
    double stopTime_ = 0;
    double reactionTime_ = 0;
    double pausedTime_ = 0;
    std::optional<double> pauseStartTime_;
    TablePtr machine_;
    TimerControls timerControls_;
};

using ReactionTimerPtr = std::shared_ptr<ReactionTimer>;

}  // namespace gv
