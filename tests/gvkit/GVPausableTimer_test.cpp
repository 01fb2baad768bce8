/*
 * Checks timers that can be paused, resumed, sped up and cancelled, singly or for the whole
 * module, by driving an app's clock and comparing the times at which listeners fire. Loading the
 * module also replaces the global timer functions, which the last test exercises together with the
 * platform's own. Most expectations follow from one rule: a pause keeps the nominal time left in
 * the current interval, and a resume schedules the next firing from that. The speed factor
 * converts between nominal and clock time.
 */
#include "gvkit/GVPausableTimer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gvkit/GVNamespace.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/TimerFunctions.hpp"
#include "support/TestApp.hpp"

using gv::GVPausableTimer;
using gv::PausableTimer;
using gv::Value;
using testing_support::TestApp;

namespace {

// The app comes first among the members because loading the module and reading the clock both need
// its runtime. Each test gets a new app, so firing times count from 0.
struct PausableTimerFixture : ::testing::Test {
    TestApp app;
    std::shared_ptr<GVPausableTimer> timers = GVPausableTimer::load();
    std::vector<double> firings;  // clock times of the listener's calls

    Value recorder() {
        return Value(gv::makeProcedure([this](const gv::Args&) { firings.push_back(now()); }));
    }
    double now() { return app.runtime().getTimer(); }
};

}  // namespace

TEST(GVPausableTimer, CountsFirings) {
    struct Case {
        // No count means a single firing and 0 means no end, so an absent count and a zero one
        // must not be treated alike.
        std::optional<int> count;
        std::vector<double> expected;  // firings in the first 3500 ms of a 1000 ms timer
        bool ends;
    };
    const Case cases[] = {
        {std::nullopt, {1000}, true},
        {0, {1000, 2000, 3000}, false},
        {2, {1000, 2000}, true},
    };
    for (const auto& c : cases) {
        // A separate app for each case keeps timers of the previous case out of the measured
        // times.
        TestApp each;
        auto module = GVPausableTimer::load();
        std::vector<double> times;
        int ends = 0;
        PausableTimer::Options options;
        options.onEnd = gv::makeProcedure([&](const gv::Args&) { ++ends; });
        auto timer = module->newTimer(1000, gv::makeProcedure([&](const gv::Args&) {
                                          times.push_back(each.runtime().getTimer());
                                      }),
                                      c.count, options);
        each.advance(3500);
        EXPECT_EQ(times, c.expected);
        EXPECT_EQ(ends, c.ends ? 1 : 0);
        EXPECT_EQ(timer->isInfinite(), !c.ends);
        // A timer without an end keeps its counter at 0 however often it fires, while a limited
        // one ends with the number of its firings.
        EXPECT_EQ(timer->counter(), c.ends ? static_cast<int>(c.expected.size()) : 0);
    }
}

TEST_F(PausableTimerFixture, FiringStepsInOrderAndTheEventCarriesNameAndUserData) {
    std::vector<std::string> steps;
    // Declared ahead because the callbacks read it through a reference. They run only once the
    // clock advances, when newTimer has returned and the handle is set.
    std::shared_ptr<PausableTimer> timer;
    PausableTimer::Options options;
    options.name = "tick";
    options.userData = 42;
    options.onEnd = gv::makeProcedure([&](const gv::Args& a) {
        steps.push_back("onEnd counter " + std::to_string(timer->counter()) +
                        (timer->shouldRemove() ? " cancelled" : "") + " name " +
                        a[0].asTable()->get("name").describe());
    });
    timer = timers->newTimer(100, gv::makeProcedure([&](const gv::Args& a) {
                                 const auto event = a[0].asTable();
                                 steps.push_back("listener counter " +
                                                 std::to_string(timer->counter()) + " " +
                                                 event->get("name").describe() + " " +
                                                 event->get("userData").describe());
                             }),
                             1, options);
    // The record's own cancel is the one replaced: the timer's end goes through the new one.
    timer->setCancelOperation([&, old = timer->cancelOperation()](PausableTimer& t) {
        // The former operation was captured before being replaced and is still run, so the timer
        // really ends. The log shows the order: the listener sees counter 0, then the cancel
        // comes, and only then does onEnd see counter 1.
        steps.push_back("cancel");
        old(t);
    });
    app.advance(100);
    EXPECT_EQ(steps, (std::vector<std::string>{"listener counter 0 tick 42", "cancel",
                                               "onEnd counter 1 cancelled name tick"}));
    // The interval is reset to its full length even by the last firing.
    EXPECT_EQ(timer->remainingTime(), 100);
}

TEST_F(PausableTimerFixture, ListenerForms) {
    int tableCalls = 0;
    auto record = gv::Table::make();
    // A table listens through its timerEnd entry, which is called like a method: the table itself
    // comes first and the event second.
    record->set("timerEnd", gv::makeProcedure([&](const gv::Args& a) {
                    EXPECT_EQ(a[0], Value(record));
                    EXPECT_TRUE(a[1].isTable());
                    ++tableCalls;
                }));
    timers->newTimer(100, Value(record), 2);
    int ends = 0;
    PausableTimer::Options options;
    options.onEnd = gv::makeProcedure([&](const gv::Args&) { ++ends; });
    // A value that cannot be called is accepted. The timer still counts its three rounds and calls
    // onEnd, so the end does not depend on a working listener.
    auto silent = timers->newTimer(100, Value("not a listener"), 3, options);
    app.advance(1000);
    EXPECT_EQ(tableCalls, 2);
    EXPECT_EQ(silent->counter(), 3);  // counted all the same
    EXPECT_EQ(ends, 1);
}

TEST_F(PausableTimerFixture, PauseKeepsTheTimeLeftOfTheInterval) {
    auto timer = timers->newTimer(1000, recorder(), 0);
    app.advance(300);
    timer->pause();
    EXPECT_EQ(timer->remainingTime(), 700);
    EXPECT_EQ(timer->pausingTime(), 300);
    app.advance(5000);  // paused time does not count
    EXPECT_TRUE(firings.empty());
    timer->resume();
    // The clock stands at 5300 when the timer resumes with 700 left, so it fires at 6000 and then
    // every 1000 ms.
    app.advance(2700);
    EXPECT_EQ(firings, (std::vector<double>{6000, 7000, 8000}));
}

TEST_F(PausableTimerFixture, SpeedFactorStretchesClockTime) {
    // 1000 ms at FAST: due after 500. Paused 200 ms in: 1000 - 200 / 0.5 = 600 nominal ms left.
    // Resumed at NORMAL: fires 600 ms after the resume, then every 1000 ms.
    timers->speed = GVPausableTimer::FAST;
    auto timer = timers->newTimer(1000, recorder(), 0);
    EXPECT_EQ(timer->speed(), 0.5);
    app.advance(200);
    timer->pause();
    EXPECT_EQ(timer->remainingTime(), 600);
    app.advance(100);
    // The factor is changed on the module while the timer is paused; the timer takes it over when
    // resumed, at 200 + 100 = 300, and so first fires at 900.
    timers->speed = GVPausableTimer::NORMAL;
    timer->resume();
    EXPECT_EQ(timer->speed(), 1);
    app.advance(2700);
    EXPECT_EQ(firings, (std::vector<double>{900, 1900, 2900}));
}

TEST_F(PausableTimerFixture, SlowSpeedDoublesClockTime) {
    // The slow factor is 2, so a nominal 100 ms takes 200 ms on the clock.
    timers->speed = GVPausableTimer::SLOW;
    timers->newTimer(100, recorder(), 2);
    app.advance(500);
    EXPECT_EQ(firings, (std::vector<double>{200, 400}));
}

TEST_F(PausableTimerFixture, LatePauseLeavesNothingAndTheResumeFiresAtOnce) {
    auto timer = timers->newTimer(1000, recorder(), 0);
    app.advance(400);
    timers->speed = GVPausableTimer::FAST;  // 400 clock ms are 800 nominal ms now
    app.advance(200);
    timer->pause();  // 1000 - 600 / 0.5 < 0
    // The elapsed time is converted with the factor in force at the pause, which gives -200 here.
    // It is held at 0, so the resume finds the timer due and the next frame fires it.
    EXPECT_EQ(timer->remainingTime(), 0);
    timer->resume();
    app.stepFrame();
    EXPECT_EQ(firings.size(), 1u);
}

TEST_F(PausableTimerFixture, SpentOrCancelledTimersStaySilentWhenResumed) {
    auto spent = timers->newTimer(100, recorder());
    auto cancelled = timers->newTimer(500, recorder(), 0);
    app.advance(200);
    ASSERT_EQ(firings.size(), 1u);
    spent->pause();
    cancelled->pause();
    cancelled->cancel();
    EXPECT_TRUE(cancelled->paused());  // a cancel leaves the flag
    EXPECT_TRUE(cancelled->callback().isNil());
    // Neither resume may bring a timer back: one has used up its single firing and the other has
    // lost its callback, though its paused flag was still set.
    spent->resume();
    cancelled->resume();
    app.advance(3000);
    EXPECT_EQ(firings.size(), 1u);
    EXPECT_TRUE(spent->shouldRemove());
}

TEST_F(PausableTimerFixture, ListenerPausingOrCancellingItsOwnTimer) {
    // Cancelled in its last firing: onEnd still follows; in an earlier one: nothing more.
    int ends = 0;
    PausableTimer::Options options;
    options.onEnd = gv::makeProcedure([&](const gv::Args&) { ++ends; });
    std::shared_ptr<PausableTimer> last, early;
    last = timers->newTimer(100, gv::makeProcedure([&](const gv::Args&) { last->cancel(); }), 1,
                            options);
    int earlyFirings = 0;
    early = timers->newTimer(100, gv::makeProcedure([&](const gv::Args&) {
                                 ++earlyFirings;
                                 early->cancel();
                             }),
                             5, options);
    app.advance(1000);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(earlyFirings, 1);

    // Paused in a firing: the firing resets the interval, so a resume waits a whole one.
    std::shared_ptr<PausableTimer> pausing;
    pausing = timers->newTimer(1000, gv::makeProcedure([&](const gv::Args&) {
                                   firings.push_back(now());
                                   pausing->pause();
                               }),
                               0);
    app.advance(1000);  // fires at 2000 and pauses itself
    app.advance(500);
    pausing->resume();  // at 2500
    // Resumed at 2500 with a whole interval left, it fires at 3500 and pauses itself again, which
    // is why the clock can reach 4000 without a further firing.
    app.advance(1500);
    EXPECT_EQ(firings, (std::vector<double>{2000, 3500}));
    pausing->resume();  // at 4000, after pausing itself again at 3500
    app.advance(1000);
    EXPECT_EQ(firings, (std::vector<double>{2000, 3500, 5000}));
}

TEST_F(PausableTimerFixture, ModuleWideOperations) {
    auto running = timers->newTimer(1000, recorder(), 0);
    auto pausedAlone = timers->newTimer(1000, recorder(), 0);
    auto cancelled = timers->newTimer(1000, recorder(), 0);
    cancelled->cancel();
    app.advance(400);
    pausedAlone->pause();
    app.advance(200);
    // The timer paused earlier must keep its 600 ms and not be measured again at 600 on the clock;
    // the running one is paused now with 400 left.
    timers->pauseAllTimers();
    EXPECT_EQ(timers->registeredTimers().size(), 2u);  // the cancelled one dropped out
    app.advance(10000);
    EXPECT_TRUE(firings.empty());
    timers->resumeAllTimers();  // at 10600: 400 and 600 left
    app.advance(600);
    EXPECT_EQ(firings, (std::vector<double>{11000, 11200}));
    EXPECT_FALSE(running->paused());
    EXPECT_FALSE(pausedAlone->paused());

    timers->cancelAllTimers();
    // Cancelling all empties the registry and marks the timers too, so handles still held by a
    // caller cannot fire again.
    EXPECT_TRUE(timers->registeredTimers().empty());
    EXPECT_TRUE(running->shouldRemove());
    app.advance(5000);
    EXPECT_EQ(firings.size(), 2u);
}

// With no handle kept by the caller, the module itself has to keep a paused timer alive. It is
// resumed at 1400 with 600 left and fires at 2000.
TEST_F(PausableTimerFixture, PausedTimerThatNothingElseHoldsStillResumes) {
    timers->newTimer(1000, recorder());  // the caller keeps no handle
    app.advance(400);
    timers->pauseAllTimers();
    app.advance(1000);
    timers->resumeAllTimers();
    app.advance(600);
    EXPECT_EQ(firings, (std::vector<double>{2000}));
}

// Finished timers must not pile up in the module, whether or not anyone cancels them.
TEST_F(PausableTimerFixture, FinishedTimersDropOutOfTheRegistry) {
    for (int i = 0; i < 500; ++i) timers->newTimer(10, recorder());
    app.advance(100);
    EXPECT_EQ(firings.size(), 500u);
    EXPECT_TRUE(timers->registeredTimers().empty());
}

TEST_F(PausableTimerFixture, ReplacesTheGlobalTimerFunctions) {
    // The replaced functions are kept in this table; each must differ from its global counterpart,
    // or the replacement did not happen.
    const auto old = gv::gvOld()->table("pausableTimer");
    ASSERT_TRUE(old);
    const auto timer = platform::timerGlobal();
    for (const char* name : {"performWithDelay", "cancel", "pause", "resume"}) {
        EXPECT_TRUE(old->get(name).isFunction()) << name;
        EXPECT_NE(old->get(name), timer->get(name)) << name;
    }
    const Value started = timer->get("performWithDelay").call({300, recorder(), 2});
    const auto pausable = started.toObject<PausableTimer>();
    ASSERT_TRUE(pausable);
    app.advance(100);
    timer->get("pause").call({started});
    app.advance(1000);
    timer->get("resume").call({started});
    // Paused at 100 with 200 left and resumed at 1100, it fires at 1300. The cancel that follows
    // must drop the second of its two firings.
    app.advance(200);
    EXPECT_EQ(firings, (std::vector<double>{1300}));
    timer->get("cancel").call({started});
    app.advance(1000);
    EXPECT_EQ(firings.size(), 1u);

    // The platform's own remain reachable and schedule plain platform timers.
    const Value plain = old->get("performWithDelay").call({100, recorder()});
    EXPECT_TRUE(plain.toObject<platform::Timer>());
    app.advance(100);
    EXPECT_EQ(firings.size(), 2u);

    try {
        // An empty Value in place of a timer has to raise the module's own assertion rather than
        // be ignored.
        timer->get("pause").call({Value()});
        FAIL() << "pause needs a timer";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "ERROR : GVPausableTimer : pause - a timer is required");
    }
}
