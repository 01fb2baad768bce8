/*
 * Checks timers started through the global timer table, through GVTimer itself or by key through
 * TimerControls. The fixture loads GVTimer into a TestApp and hands out listeners that append a
 * label to fired; a test moves the clock with advance and compares the labels heard. Time adds up
 * over the advance calls of a test, and the expected firings follow from that running total.
 * GVTimer's list of tracked timers decides what cancelAll reaches, while TimerControls looks up
 * running and paused timers by key.
 */
#include "gvkit/GVTimer.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ModuleRegistry.hpp"
#include "gvkit/GVNamespace.hpp"
#include "gvkit/TimerControls.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/runtime/TimerFunctions.hpp"
#include "support/TestApp.hpp"

using gv::GVTimer;
using gv::PausableTimerPtr;
using gv::TimerControls;
using gv::Value;
using testing_support::TestApp;

namespace {

// app comes first because members are built in order and the constructor body uses its runtime.
// Listeners capture the fixture itself, so they must not outlive it.
struct TimerFixture : ::testing::Test {
    TestApp app;
    std::shared_ptr<GVTimer> timers;
    std::vector<std::string> fired;

    TimerFixture() {
        zorvane::registerModules(app.runtime().modules());
        timers = platform::requireAs<GVTimer>("gvkit.GVTimer");
    }

    Value listener(const std::string& label) {
        return Value(gv::makeProcedure([this, label](const gv::Args&) { fired.push_back(label); }));
    }
    std::size_t count(const std::string& label) const {
        return static_cast<std::size_t>(std::count(fired.begin(), fired.end(), label));
    }
};

}  // namespace

TEST(TimerStartArguments, SortsCountAndTrackFlag) {
    // A boolean in the first slot is itself the track flag and the second value is then ignored:
    // true followed by false still tracks. A number in the first slot is the count, and the second
    // value decides tracking. With neither given, the count stays empty and the timer is tracked.
    struct Case {
        Value countOrTrack;
        Value track;
        std::optional<int> count;
        bool tracked;
    };
    const Case cases[] = {
        {Value(), Value(), std::nullopt, true},
        {Value(false), Value(), std::nullopt, false},
        {Value(true), Value(false), std::nullopt, true},
        {Value(0), Value(), 0, true},
        {Value(3), Value(false), 3, false},
        {Value(3), Value(true), 3, true},
        {Value(3), Value(1), 3, false},  // only true or absent tracks
    };
    for (const auto& c : cases) {
        const auto sorted = gv::TimerStartArguments::from(c.countOrTrack, c.track);
        EXPECT_EQ(sorted.count, c.count) << c.countOrTrack.describe() << " " << c.track.describe();
        EXPECT_EQ(sorted.track, c.tracked)
            << c.countOrTrack.describe() << " " << c.track.describe();
    }
}

// The three timers start together with a 100 ms delay. At 200 the untracked one has fired once and
// the others twice; cancelAll then stops only the tracked one, so the three-count timer still gets
// its last firing at 300.
TEST_F(TimerFixture, LoadingInstallsBothLayers) {
    const auto old = gv::gvOld();
    ASSERT_TRUE(old->table("pausableTimer"));  // GVPausableTimer loaded first
    const auto timer = platform::timerGlobal();
    EXPECT_TRUE(old->get("performWithDelay").isFunction());
    EXPECT_NE(old->get("performWithDelay"), timer->get("performWithDelay"));
    EXPECT_NE(old->get("cancel"), timer->get("cancel"));
    EXPECT_TRUE(timer->get("cancelAll").isFunction());
    EXPECT_TRUE(gv::globals()->get("addTimerControlsToTable").isFunction());

    // Through the global functions: a boolean in the count's place is the track flag.
    timer->get("performWithDelay").call({100, listener("untracked"), false});
    timer->get("performWithDelay").call({100, listener("tracked"), 0});
    timer->get("performWithDelay").call({100, listener("three"), 3, false});
    timer->get("cancel").call({Value()});  // an absent timer is ignored
    EXPECT_EQ(timers->timerArray().size(), 1u);
    app.advance(200);
    timer->get("cancelAll").call({});
    app.advance(1000);
    EXPECT_EQ(count("untracked"), 1u);
    EXPECT_EQ(count("tracked"), 2u);
    EXPECT_EQ(count("three"), 3u);
}

// Timers outside the list, including the one made directly through pausableTimers, run for the
// whole 500 ms and fire five times. The tracked one is stopped at 200 after two firings.
TEST_F(TimerFixture, CancelAllStopsOnlyTrackedTimers) {
    const auto tracked = timers->performWithDelay(100, listener("tracked"), 0);
    timers->performWithDelay(100, listener("untracked"), 0, false);
    timers->pausableTimers().newTimer(100, listener("direct"), 0);
    const auto oneShot = timers->performWithDelay(50, listener("oneShot"));
    EXPECT_EQ(timers->timerArray(), (std::vector<PausableTimerPtr>{tracked, oneShot}));
    app.advance(50);
    EXPECT_EQ(timers->timerArray(), (std::vector<PausableTimerPtr>{tracked}));  // spent
    app.advance(150);
    timers->cancelAll();
    EXPECT_TRUE(timers->timerArray().empty());
    timers->cancelAll();
    app.advance(300);
    EXPECT_EQ(count("tracked"), 2u);
    EXPECT_EQ(count("untracked"), 5u);
    EXPECT_EQ(count("direct"), 5u);
    timers->cancel(nullptr);
}

// The listener captures self by reference because performWithDelay returns the pointer only after
// the listener is built; it is filled in before the first firing at 100 ms. A count of 0 repeats
// without end, so without the cancel there would be five firings by 500.
TEST_F(TimerFixture, TrackedTimerCancelledFromItsListenerLeavesTheList) {
    PausableTimerPtr self;
    self = timers->performWithDelay(100, Value(gv::makeProcedure([&](const gv::Args&) {
                                        fired.push_back("once");
                                        timers->cancel(self);
                                    })),
                                    0);
    app.advance(500);
    EXPECT_EQ(count("once"), 1u);
    EXPECT_TRUE(timers->timerArray().empty());
}

// On the running clock, first fires at 100 and second at 200 and 300. Had the restart left the
// first timer alive, its label would appear again at those two times.
TEST_F(TimerFixture, TimerControlsByName) {
    TimerControls controls(timers);
    controls.startTimer("blink", 100, listener("first"), 0);
    app.advance(100);
    controls.startTimer("blink", 100, listener("second"), 0);  // the first is cancelled
    app.advance(200);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second", "second"}));

    // Restarting the name of a paused timer: the new one runs, the paused one stays paused; its
    // resume puts it back under the name, and the new one runs on without an entry.
    fired.clear();
    controls.pauseTimer("blink");
    const auto paused = controls.pausedTimer("blink");
    controls.startTimer("blink", 100, listener("third"), 0);
    const auto third = controls.timer("blink");
    app.advance(100);
    EXPECT_EQ(fired, (std::vector<std::string>{"third"}));
    controls.resumeTimer("blink");
    EXPECT_EQ(controls.timer("blink"), paused);
    EXPECT_FALSE(controls.pausedTimer("blink"));
    // The resumed timer was paused at 300 just after firing, so it had its full 100 ms left and
    // fires at 500, together with third's second firing.
    app.advance(100);
    EXPECT_EQ(count("second"), 1u);
    EXPECT_EQ(count("third"), 2u);
    EXPECT_FALSE(third->shouldRemove());

    controls.pauseTimer("blink");
    controls.stopTimer("blink");
    EXPECT_TRUE(paused->shouldRemove());
    controls.resumeTimer("blink");
    app.advance(500);
    EXPECT_EQ(count("second"), 1u);
    // The controls have no entry for this timer any more, so it is cancelled through the pointer
    // kept above.
    third->cancel();
}

// c is paused first, at 300, and the later pause of everything at 600 must not change the time it
// had left. After the resume, a and b fire at 6000 and c at 6300.
TEST_F(TimerFixture, TimerControlsForAllKeepTheTimeLeft) {
    TimerControls controls(timers);
    controls.startTimer(1000, listener("a"));
    controls.startTimer(1000, listener("b"), 0);
    controls.startTimer("c", 1000, listener("c"));
    const auto a = controls.timer(1);
    ASSERT_TRUE(a);
    ASSERT_TRUE(controls.timer(2));
    app.advance(300);
    controls.pauseTimer("c");
    app.advance(300);
    controls.pauseAllTimers();
    app.advance(5000);
    EXPECT_TRUE(fired.empty());
    controls.resumeAllTimers();  // at 5600: a and b had 400 left, c 700
    app.advance(400);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
    app.advance(300);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
    // a has ended but is still held here, so it keeps key 1 and d gets 3; once nothing holds an
    // ended timer its key is free again.
    controls.startTimer(100, listener("d"));
    EXPECT_TRUE(controls.timer(3));
    controls.startTimer("c", 100, listener("e"));
    app.advance(100);
    // d ended during the last advance and the lookup above kept no pointer to it, so f takes key 3
    // and no key 4 appears.
    controls.startTimer(100, listener("f"));
    EXPECT_EQ(controls.timer(4), nullptr);
    EXPECT_TRUE(controls.timer(3));
}

// Both one-shot timers are over at 100, so the pause and the stop act on ended timers. No entry
// may survive, and the resume must fire nothing.
TEST_F(TimerFixture, StopAllOnEndedTimersEmptiesBothMaps) {
    TimerControls controls(timers);
    controls.startTimer("x", 100, listener("x"));
    controls.startTimer(100, listener("y"));
    app.advance(200);
    fired.clear();
    controls.pauseTimer("x");
    controls.stopAllTimers();
    EXPECT_FALSE(controls.timer("x"));
    EXPECT_FALSE(controls.pausedTimer("x"));
    controls.resumeAllTimers();
    app.advance(500);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimerFixture, TimerControlsOnATable) {
    auto object = gv::Table::make();
    gv::globals()->get("addTimerControlsToTable").call({Value(object)});
    ASSERT_TRUE(object->get("timerControls").toObject<TimerControls>());
    // The functions installed on the table take the table itself as first argument, so call puts
    // it in front of the given ones.
    const auto call = [&](const char* operation, const gv::Args& args) {
        gv::Args withObject{Value(object)};
        withObject.insert(withObject.end(), args.begin(), args.end());
        object->get(operation).call(withObject);
    };
    call("startTimer", {"tick", 100, listener("tick"), 0});
    call("startTimer", {100, listener("once"), false});  // untracked
    EXPECT_EQ(timers->timerArray().size(), 1u);
    app.advance(100);
    call("pauseTimer", {"tick"});
    app.advance(300);
    call("resumeTimer", {"tick"});
    app.advance(100);
    call("stopAllTimers", {});
    app.advance(300);
    EXPECT_EQ(fired, (std::vector<std::string>{"tick", "once", "tick"}));
}
