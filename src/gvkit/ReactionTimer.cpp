/*
 * Times how long after a goal moment a stop comes, with pauses taken out. The public calls only
 * feed inputs to a state machine; its transition table decides whether an input counts in the
 * present state and which action runs. Starting sets a timer that strikes the goal by itself, and
 * the goal sets a second one that stops the round at the timeout. Actions share the start, stop
 * and pause times, and the start, goal and stop actions announce an event.
 */
#include "gvkit/ReactionTimer.hpp"

#include "gvkit/GVStateMachine.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/core/Function.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kStoped = "kReactionTimerStateStoped";
constexpr const char* kStarted = "kReactionTimerStateStarted";
constexpr const char* kGoal = "kReactionTimerStateGoal";
constexpr const char* kStartedPaused = "kReactionTimerStateStartedPaused";
constexpr const char* kGoalPaused = "kReactionTimerStateGoalPaused";

constexpr const char* kStart = "kReactionTimerInputStart";
constexpr const char* kReachGoal = "kReactionTimerInputReachGoal";
constexpr const char* kPause = "kReactionTimerInputPause";
constexpr const char* kResumeStart = "kReactionTimerInputResumeStart";
constexpr const char* kStop = "kReactionTimerInputStop";
constexpr const char* kReset = "kReactionTimerInputReset";

double now() {
    return platform::Runtime::current().getTimer();
}

}  // namespace

// Every pair of state and input that is not listed is ignored.
const ReactionTimer::Transition ReactionTimer::kTransitions[] = {
    {kStoped, kStart, kStarted, &ReactionTimer::begin},
    {kStoped, kReset, kStoped, &ReactionTimer::clear},
    {kStarted, kPause, kStartedPaused, &ReactionTimer::hold},
    {kStarted, kReachGoal, kGoal, &ReactionTimer::goal},
    {kStarted, kStop, kStoped, &ReactionTimer::finish},
    {kStarted, kReset, kStoped, &ReactionTimer::clear},
    {kGoal, kPause, kGoalPaused, &ReactionTimer::hold},
    {kGoal, kStop, kStoped, &ReactionTimer::finish},
    {kGoal, kReset, kStoped, &ReactionTimer::clear},
    {kStartedPaused, kResumeStart, kStarted, &ReactionTimer::release},
    {kStartedPaused, kReset, kStoped, &ReactionTimer::clear},
    {kGoalPaused, kResumeStart, kGoal, &ReactionTimer::release},
    {kGoalPaused, kReset, kStoped, &ReactionTimer::clear},
};

ReactionTimer::ReactionTimer(Private, std::shared_ptr<GVTimer> timers, double timegoal,
                             double timeout)
    : timegoal_(timegoal),
      timeout_(timeout),
      machine_(Table::make()),
      timerControls_(std::move(timers)) {}

// The machine is set up here rather than in the constructor because its actions need
// shared_from_this, which works only once a shared_ptr owns the timer. The reset must follow, as
// inputs need the machine in place; it brings the times to zero.
std::shared_ptr<ReactionTimer> ReactionTimer::create(std::shared_ptr<GVTimer> timers,
                                                     double timegoal, double timeout) {
    auto timer = std::make_shared<ReactionTimer>(Private{}, std::move(timers), timegoal, timeout);
    GVStateMachine::addStateMachine(timer->machine_, timer->machineDefinition());
    timer->reset();
    return timer;
}

// The states with their transition tables; each transition runs its action on this timer, which
// the machine's record holds only weakly.
TablePtr ReactionTimer::machineDefinition() {
    const auto states = Table::make();
    // Each state gets its table before any row is added, since the loop below looks tables up by
    // the row's starting state.
    for (const char* state : {kStoped, kStarted, kGoal, kStartedPaused, kGoalPaused}) {
        states->set(state, Table::of({{"transitionTable", Table::make()}}));
    }
    for (const Transition& row : kTransitions) {
        states->table(row.from)
            ->table("transitionTable")
            ->set(row.input, Table::of({{"state", row.to}, {"onTransition", calling(row.action)}}));
    }
    return Table::of({{"initialState", kStoped}, {"states", states}});
}

std::string ReactionTimer::state() const {
    return machine_->stringOr("state", "");
}

void ReactionTimer::input(const char* input) {
    GVStateMachine::transitionWithInput(machine_, input);
}

void ReactionTimer::start() {
    input(kStart);
}
void ReactionTimer::strikeGoal() {
    input(kReachGoal);
}
void ReactionTimer::stop() {
    input(kStop);
}
void ReactionTimer::pause() {
    input(kPause);
}
void ReactionTimer::resume() {
    input(kResumeStart);
}
void ReactionTimer::reset() {
    input(kReset);
}

void ReactionTimer::announce(const char* phase) {
    auto event = makeEvent(kEventName);
    event->set("target", Value(shared_from_this()));
    event->set("phase", phase);
    event->set("startTime", startTime_);
    event->set("stopTime", stopTime_);
    event->set("reactionTime", reactionTime_);
    platform::Runtime::current().events().dispatchEvent(event);
}

// Machine actions and timer listeners hold this timer weakly: the machine's record belongs to
// it, and a paused timer keeps its listener alive.
FunctionPtr ReactionTimer::calling(Action action) {
    const std::weak_ptr<ReactionTimer> weak =
        std::static_pointer_cast<ReactionTimer>(shared_from_this());
    return makeProcedure([weak, action](const Args&) {
        if (const auto self = weak.lock()) (self.get()->*action)();
    });
}

void ReactionTimer::begin() {
    startTime_ = now();
    // Cleared because a finished round leaves its paused time behind. The stop and reaction times
    // are not cleared, so after a round without a reset the "start" event still carries the
    // earlier ones.
    pausedTime_ = 0;
    timerControls_.startTimer(timegoal_, Value(calling(&ReactionTimer::strikeGoal)));
    announce("start");
}

void ReactionTimer::goal() {
    announce("goal");
    timerControls_.startTimer(timeout_, Value(calling(&ReactionTimer::stop)));
}

// Pending timers go first: a goal timer left over from a round stopped early could otherwise
// strike the goal of the next round.
void ReactionTimer::finish() {
    timerControls_.stopAllTimers();
    stopTime_ = now();
    // Counted from the goal, not the start: start 1000, goal after 2000, 500 paused and stop at
    // 3700 give 3700 - 3500 = 200. A stop before the goal gives a negative time, such as -500 for
    // a stop at 2500 without pauses.
    reactionTime_ = stopTime_ - (startTime_ + timegoal_ + pausedTime_);
    announce("stop");
}

// Serves both running states; the machine remembers which one to return to by having a paused
// state for each. A stop is ignored while paused, so the reaction time is never computed with a
// pause still open.
void ReactionTimer::hold() {
    pauseStartTime_ = now();
    timerControls_.pauseAllTimers();
}

void ReactionTimer::release() {
    // Adds to the total, so several pauses in one round are all taken out. Since the timers stand
    // still as well, a pause before the goal moves the goal by the same amount.
    pausedTime_ += now() - pauseStartTime_.value_or(now());
    pauseStartTime_.reset();
    timerControls_.resumeAllTimers();
}

// Reached by a reset from every state, paused ones included. It announces nothing, and stopping
// the timers keeps an abandoned round from striking its goal or timing out later.
void ReactionTimer::clear() {
    startTime_ = 0;
    stopTime_ = 0;
    reactionTime_ = 0;
    pausedTime_ = 0;
    pauseStartTime_.reset();
    timerControls_.stopAllTimers();
}

}  // namespace gv
