/*
 * Runs reaction timers on a simulated clock and checks the phases they announce, the states they
 * pass through and the reaction they measure. A test moves time with advance() or stepFrame(),
 * while the fixture's listener copies each event into `heard`. The reaction is the stop time minus
 * the start time, the goal and the time spent paused, so stopping before the goal gives a negative
 * number. A test that expects a fresh list of phases for another timer or run clears `heard`
 * first.
 */
#include "gvkit/GVReactionTimer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ModuleRegistry.hpp"
#include "platform/core/Function.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVReactionTimer;
using gv::ReactionTimer;
using gv::ReactionTimerPtr;
using gv::Table;
using gv::Value;
using testing_support::TestApp;

namespace {

// Copied at the moment the event is heard. A time the event lacks is stored as -1, which keeps it
// apart from the 0 of a timer that has not run.
struct Heard {
    std::string phase;
    Value target;
    double at;  // clock time of the event
    double startTime;
    double stopTime;
    double reactionTime;
};

struct ReactionFixture : ::testing::Test {
    TestApp app;
    std::shared_ptr<GVReactionTimer> module;
    std::vector<Heard> heard;
    std::function<void(const Heard&)> onEvent;
    gv::FunctionPtr listener = gv::makeProcedure([this](const gv::Args& args) {
        const auto event = args.at(0).toTable();
        heard.push_back({event->stringOr("phase", ""), event->get("target"),
                         app.runtime().getTimer(), event->numberOr("startTime", -1),
                         event->numberOr("stopTime", -1), event->numberOr("reactionTime", -1)});
        // Called after the event is stored, so events that the callback itself sets off are listed
        // behind it.
        if (onEvent) onEvent(heard.back());
    });

    ReactionFixture() {
        zorvane::registerModules(app.runtime().modules());
        module = platform::requireAs<GVReactionTimer>("gvkit.GVReactionTimer");
        // The events go through the runtime, not through one timer, so this listener hears all
        // timers of the test; `target` tells them apart.
        app.runtime().events().addEventListener("reactionTimer", Value(listener));
    }

    ReactionTimerPtr make(double timegoal, double timeout = 5000) {
        return module->newReactionTimer(Table::of({{"timegoal", timegoal}, {"timeout", timeout}}));
    }
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.phase);
        return out;
    }
};

using Phases = std::vector<std::string>;
// Milliseconds per frame, about 16.7. Goals and timeouts are noticed on a frame, so they may come
// up to this much late.
constexpr double kFrame = 1000.0 / 60;

}  // namespace

TEST_F(ReactionFixture, NewCompletesTheOptionsAndAnnouncesNothing) {
    // The defaults are written into the caller's own table, and they apply as well when no table
    // is passed.
    const auto options = Table::make();
    const auto timer = module->newReactionTimer(options);
    EXPECT_EQ(options->get("timegoal"), Value(0));
    EXPECT_EQ(options->get("timeout"), Value(5000));
    EXPECT_EQ(timer->timegoal(), 0);
    EXPECT_EQ(timer->timeout(), 5000);
    EXPECT_EQ(timer->state(), "kReactionTimerStateStoped");
    EXPECT_FALSE(timer->pauseStartTime());
    EXPECT_EQ(module->newReactionTimer()->timeout(), 5000);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ReactionFixture, StopAfterOrBeforeTheGoal) {
    struct Case {
        double stopAt;
        Phases phases;
        double reactionTime;
    };
    const Case cases[] = {
        {1300, {"start", "goal", "stop"}, 300},
        {800, {"start", "stop"}, -200},
    };
    for (const auto& c : cases) {
        heard.clear();
        // The clock runs on between cases, so times are compared with this moment and not with
        // zero.
        const double begin = app.runtime().getTimer();
        const auto timer = make(1000);
        timer->start();
        EXPECT_EQ(timer->state(), "kReactionTimerStateStarted");
        app.advance(c.stopAt);
        timer->stop();
        // Can be compared exactly, because it is taken from the planned goal and not from the
        // frame that announced it: 1300 - 1000 = 300 and 800 - 1000 = -200.
        EXPECT_EQ(timer->reactionTime(), c.reactionTime) << c.stopAt;
        EXPECT_EQ(timer->startTime(), begin);
        EXPECT_EQ(timer->stopTime(), begin + c.stopAt);
        app.advance(10000);  // an early stop leaves no goal to come
        EXPECT_EQ(phases(), c.phases) << c.stopAt;
        EXPECT_EQ(heard.back().target, Value(timer));
        EXPECT_EQ(heard.back().reactionTime, c.reactionTime);
        EXPECT_EQ(timer->state(), "kReactionTimerStateStoped");
    }
}

TEST_F(ReactionFixture, NobodyReactsAndTheTimeoutStopsIt) {
    const auto timer = make(1000, 2000);
    timer->start();
    app.advance(4000);
    ASSERT_EQ(phases(), (Phases{"start", "goal", "stop"}));
    EXPECT_NEAR(heard[1].at, 1000, kFrame);
    EXPECT_NEAR(heard[2].at - heard[1].at, 2000, kFrame);
    // The timeout runs from the goal, so the stop comes near 1000 + 2000 = 3000. Goal and timeout
    // may each be a frame late, hence the double tolerance.
    EXPECT_NEAR(timer->reactionTime(), 2000, 2 * kFrame);
    EXPECT_EQ(heard[2].reactionTime, timer->reactionTime());
}

TEST_F(ReactionFixture, PausesMoveTheGoalAndAreLeftOutOfTheReaction) {
    // Paused before the goal: the goal moment moves later by the pause.
    auto timer = make(1000);
    timer->start();
    app.advance(500);
    timer->pause();
    EXPECT_EQ(timer->state(), "kReactionTimerStateStartedPaused");
    EXPECT_EQ(timer->pauseStartTime(), 500);
    app.advance(1000);
    timer->resume();
    EXPECT_EQ(timer->pausedTime(), 1000);
    EXPECT_FALSE(timer->pauseStartTime());
    // The pause of 1000 moves the goal from 1000 to 2000. The clock now reaches 1950, still too
    // early, and the next step takes it to 2050.
    app.advance(450);
    EXPECT_EQ(phases(), (Phases{"start"}));
    app.advance(100);
    EXPECT_EQ(phases(), (Phases{"start", "goal"}));
    app.advance(250);
    timer->stop();
    // Stopped at 2300: 2300 - 1000 for the goal - 1000 paused leaves 300.
    EXPECT_EQ(timer->reactionTime(), 300);

    // Paused after the goal: the pause does not count in the reaction.
    heard.clear();
    timer->start();
    app.advance(1100);
    ASSERT_EQ(phases(), (Phases{"start", "goal"}));
    timer->pause();
    EXPECT_EQ(timer->state(), "kReactionTimerStateGoalPaused");
    app.advance(10000);  // the timeout is paused too
    timer->resume();
    EXPECT_EQ(timer->state(), "kReactionTimerStateGoal");
    app.advance(200);
    timer->stop();
    // 100 before the pause and 200 after it. The paused time of the first run is not carried into
    // this one.
    EXPECT_EQ(timer->reactionTime(), 300);
    EXPECT_EQ(phases(), (Phases{"start", "goal", "stop"}));
}

TEST_F(ReactionFixture, ZeroGoalComesOnTheNextTurn) {
    const auto timer = make(0);
    timer->start();
    // Even a goal of 0 is not announced inside start(), so the caller gets control back first.
    EXPECT_EQ(phases(), (Phases{"start"}));
    app.stepFrame();
    EXPECT_EQ(phases(), (Phases{"start", "goal"}));
}

TEST_F(ReactionFixture, EarlyStrikeAnnouncesTheGoalButMeasuresFromThePlannedMoment) {
    const auto timer = make(1000);
    timer->start();
    app.advance(400);
    timer->strikeGoal();
    EXPECT_EQ(phases(), (Phases{"start", "goal"}));
    EXPECT_EQ(timer->state(), "kReactionTimerStateGoal");
    app.advance(1000);  // the goal timer's expiry is ignored
    EXPECT_EQ(phases(), (Phases{"start", "goal"}));
    timer->stop();
    // Stopped at 1400 and measured from the planned 1000. Counting from the strike at 400 would
    // give 1000.
    EXPECT_EQ(timer->reactionTime(), 400);
}

TEST_F(ReactionFixture, InputsTheStateDoesNotListAreIgnored) {
    const auto timer = make(1000);
    // Pointers to members let one loop send all four inputs to a timer that has not been started.
    for (const auto& input : {&ReactionTimer::stop, &ReactionTimer::pause, &ReactionTimer::resume,
                              &ReactionTimer::strikeGoal}) {
        ((*timer).*input)();
        EXPECT_EQ(timer->state(), "kReactionTimerStateStoped");
    }
    EXPECT_TRUE(heard.empty());

    timer->start();
    timer->resume();
    timer->start();
    EXPECT_EQ(timer->state(), "kReactionTimerStateStarted");
    timer->pause();
    timer->pause();
    // A paused timer has to be resumed before it can be stopped.
    timer->stop();  // not listed for a paused timer
    EXPECT_EQ(timer->state(), "kReactionTimerStateStartedPaused");
    // The second start() was dropped without an announcement, and pausing has no phase of its own.
    EXPECT_EQ(phases(), (Phases{"start"}));
}

TEST_F(ReactionFixture, ResetCancelsWhatWasPending) {
    struct Case {
        const char* name;
        double resetAt;
        Phases phases;
    };
    const Case cases[] = {
        {"before the goal", 500, {"start"}},
        {"after the goal", 1500, {"start", "goal"}},
    };
    for (const auto& c : cases) {
        heard.clear();
        const auto timer = make(1000, 1000);
        timer->start();
        app.advance(c.resetAt);
        // Resetting from a pause covers both paused states: at 500 the goal is still to come, at
        // 1500 the timeout is running.
        timer->pause();
        timer->reset();
        EXPECT_EQ(timer->state(), "kReactionTimerStateStoped") << c.name;
        EXPECT_EQ(timer->startTime(), 0);
        EXPECT_EQ(timer->stopTime(), 0);
        EXPECT_EQ(timer->reactionTime(), 0);
        EXPECT_EQ(timer->pausedTime(), 0);
        EXPECT_FALSE(timer->pauseStartTime());
        // Long enough for a goal or timeout that was left behind to show up. The reset itself
        // announces no stop.
        app.advance(10000);
        EXPECT_EQ(phases(), c.phases) << c.name;
    }
}

TEST_F(ReactionFixture, ANewStartCarriesThePreviousResult) {
    const auto timer = make(1000);
    timer->start();
    app.advance(1250);
    timer->stop();
    const double stoppedAt = timer->stopTime();
    timer->start();
    ASSERT_EQ(heard.back().phase, "start");
    // start() keeps the last stop time and reaction, so its event still shows them; only the
    // paused time is back at 0. reset() is what clears them.
    EXPECT_EQ(heard.back().stopTime, stoppedAt);
    EXPECT_EQ(heard.back().reactionTime, 250);
    EXPECT_EQ(timer->pausedTime(), 0);
}

TEST_F(ReactionFixture, AListenerMayReactInsideTheGoalAnnouncement) {
    const auto timer = make(1000);
    // Stops the timer while the goal is still being announced, so the timer must already be in its
    // goal state by then or the input would be ignored.
    onEvent = [&](const Heard& h) {
        if (h.phase == "goal") timer->stop();
    };
    timer->start();
    app.advance(1100);
    EXPECT_EQ(phases(), (Phases{"start", "goal", "stop"}));
    EXPECT_EQ(timer->state(), "kReactionTimerStateStoped");
    // The goal is announced on the first frame at or after 1000, so an immediate stop measures
    // less than one frame and not a negative time.
    EXPECT_GE(timer->reactionTime(), 0);
    EXPECT_LT(timer->reactionTime(), kFrame);
    app.advance(10000);  // the timeout started by the goal was stopped
    EXPECT_EQ(heard.size(), 3u);
}
