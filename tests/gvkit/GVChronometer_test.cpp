/*
 * Drives a clock object with simulated time and compares what it announces with what its getters
 * report. Readings and elapsed time are in seconds, while ticks and app.advance are in
 * milliseconds. The fixture listens for the "chronometer" event and copies the fields into a list,
 * which the tests count, filter or clear between steps. A change that fits the limits is announced
 * as "timeChanged"; one that does not leaves the reading alone and is announced as "timeUp".
 */
#include "gvkit/GVChronometer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ModuleRegistry.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::ChronometerPtr;
using gv::GVChronometer;
using gv::Table;
using gv::Value;
using testing_support::TestApp;

namespace {

// A copy of the event fields the tests look at. The two optionals keep a missing value apart from
// zero: an event without a reading has no time, and a reading of 0 is a real one.
struct Heard {
    std::string phase;
    Value target;
    double tick;
    int tickCount;
    std::optional<double> time;
    std::optional<double> elapsedTime;
};

struct ChronometerFixture : ::testing::Test {
    TestApp app;
    std::shared_ptr<GVChronometer> module;
    std::vector<Heard> heard;
    // Runs on each announcement and copies the fields at once, so that later checks see the values
    // of that moment. A missing tick or tickCount turns into -1, which no test expects and which
    // therefore shows up as a failure.
    gv::FunctionPtr listener = gv::makeProcedure([this](const gv::Args& args) {
        const auto event = args.at(0).toTable();
        heard.push_back({event->stringOr("phase", ""), event->get("target"),
                         event->numberOr("tick", -1),
                         static_cast<int>(event->numberOr("tickCount", -1)), event->number("time"),
                         event->number("elapsedTime")});
    });

    // The modules are registered before the require that looks one up. The listener is added
    // before any chronometer exists, because creating one already announces a reading.
    ChronometerFixture() {
        zorvane::registerModules(app.runtime().modules());
        module = platform::requireAs<GVChronometer>("gvkit.GVChronometer");
        app.runtime().events().addEventListener("chronometer", Value(listener));
    }

    ChronometerPtr make(std::initializer_list<gv::Table::Entry> options) {
        return module->newChronometer(Table::of(options));
    }
    // Picks the records of one phase and keeps them in the order heard, so back() on the result is
    // the latest of that phase.
    std::vector<Heard> phase(const std::string& which) const {
        std::vector<Heard> out;
        for (const auto& h : heard) {
            if (h.phase == which) out.push_back(h);
        }
        return out;
    }
};

// In seconds, like the readings. Where it is added to an advance it is multiplied by 1000, giving
// 20 ms of slack so that a tick due at the very end of the span still falls inside it.
constexpr double kNear = 0.02;  // a tick lands on the first frame at or after its due time

}  // namespace

TEST_F(ChronometerFixture, NewAnnouncesItsFirstReading) {
    // Loading the module publishes the event name as a global, so listeners need not spell it out.
    EXPECT_EQ(gv::globals()->get("kChronometerEvent"), Value("chronometer"));
    const auto options = Table::of({{"countdown", true}, {"tick", 250}});
    const auto chronometer = module->newChronometer(options);

    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].phase, "timeChanged");
    EXPECT_EQ(heard[0].target, Value(chronometer));
    EXPECT_EQ(heard[0].tick, 250);
    EXPECT_EQ(heard[0].tickCount, 0);
    EXPECT_EQ(heard[0].time, 0);
    EXPECT_EQ(heard[0].elapsedTime, 0);
    // The options are completed in place.
    EXPECT_EQ(options->get("tick"), Value(250));
    // initialTime, minTime and maxTime were not passed; they are written into the caller's own
    // table with their defaults.
    EXPECT_EQ(options->get("initialTime"), Value(0));
    EXPECT_EQ(options->get("minTime"), Value(0));
    EXPECT_EQ(options->get("maxTime"), Value(std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(chronometer->countdown());

    // Not running until started.
    app.advance(3000);
    // Still the one record from creation: three seconds would have brought a dozen ticks of 250 ms
    // had the clock been running.
    EXPECT_EQ(heard.size(), 1u);
    const auto plain = module->newChronometer();
    EXPECT_EQ(plain->tick(), 1000);
    EXPECT_FALSE(plain->countdown());
}

// A tick sets how often the clock announces, not how fast it runs. The sign of the tick is
// ignored: -500 behaves as 500 and gives 3000 / 500 = 6 events.
TEST_F(ChronometerFixture, ReadingFollowsTheClockWhateverTheTick) {
    struct Case {
        double tick;
        int events;  // over three seconds
    };
    const Case cases[] = {{1000, 3}, {250, 12}, {-500, 6}};
    for (const auto& c : cases) {
        const auto chronometer = make({{"tick", c.tick}});
        // Drops the reading announced on creation, so the list holds ticks alone and index i
        // belongs to tick i + 1.
        heard.clear();
        chronometer->start();
        app.advance(3000 + kNear * 1000);
        chronometer->stop();
        ASSERT_EQ(heard.size(), static_cast<std::size_t>(c.events)) << c.tick;
        for (std::size_t i = 0; i < heard.size(); ++i) {
            const int ticks = static_cast<int>(i) + 1;
            EXPECT_EQ(heard[i].tickCount, ticks) << c.tick;
            // For a tick of 250 the fourth event has ticks = 4 and must read 4 * 250 / 1000 = 1
            // second.
            EXPECT_NEAR(*heard[i].time, ticks * std::abs(c.tick) / 1000, kNear) << c.tick;
            EXPECT_NEAR(*heard[i].elapsedTime, *heard[i].time, 1e-9) << c.tick;
        }
    }
}

TEST_F(ChronometerFixture, CountdownRunsOutAboveItsLimitAndKeepsAnnouncingIt) {
    app.advance(5);  // ticks land a little after their due time, as on a device
    const auto chronometer = make({{"countdown", true}, {"initialTime", 10}});
    chronometer->start();
    // Thirteen seconds for a countdown from 10, so that several ticks fall after it has run out.
    app.advance(13000 + kNear * 1000);

    const auto changes = phase("timeChanged");
    const auto ups = phase("timeUp");
    ASSERT_GE(ups.size(), 3u);
    // The last accepted reading stays above zero. Ticks land late, so a step that starts from just
    // under 1 second would end below minTime 0 and is refused as a whole, not cut down to 0.
    const double last = *changes.back().time;
    EXPECT_GT(last, 0);
    EXPECT_LT(last, 1 + kNear);
    EXPECT_EQ(chronometer->time(), last);
    // Once per tick from the one that ran out, each with the last accepted reading.
    for (std::size_t i = 0; i < ups.size(); ++i) {
        // The count goes on through refused ticks: if the last change was tick 9, the time-up
        // events carry 10, 11, 12 and so on.
        EXPECT_EQ(ups[i].tickCount, changes.back().tickCount + 1 + static_cast<int>(i));
        EXPECT_EQ(ups[i].time, last);
        EXPECT_FALSE(ups[i].elapsedTime);
    }
    // A refused change still counts as elapsed.
    EXPECT_NEAR(chronometer->elapsedTime(), 13, kNear);
}

TEST_F(ChronometerFixture, InitialTimeOutsideTheLimitsLeavesNoReading) {
    const auto chronometer = make({{"countdown", true}, {"initialTime", 70}, {"maxTime", 60}});
    // Creation announces a single event even when its reading is refused: 70 lies above maxTime
    // 60, so there is no time to report.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].phase, "timeUp");
    EXPECT_FALSE(heard[0].time);
    EXPECT_FALSE(chronometer->time());

    // Every later change has nothing to move and is refused.
    chronometer->start();
    app.advance(2000 + kNear * 1000);
    chronometer->increaseTime(5);
    // One event from creation, two from ticks and one from increaseTime make four.
    ASSERT_EQ(heard.size(), 4u);
    for (const auto& h : heard) EXPECT_EQ(h.phase, "timeUp");
    EXPECT_FALSE(chronometer->time());
    // Two seconds of ticks and the 5 added by hand, though none of it moved a reading.
    EXPECT_NEAR(chronometer->elapsedTime(), 7, kNear);

    // A reading set inside the limits brings it back.
    chronometer->setTime(60);
    EXPECT_EQ(heard.back().phase, "timeChanged");
    app.advance(1000);
    EXPECT_NEAR(*chronometer->time(), 59, kNear);
}

TEST_F(ChronometerFixture, PausedTimeIsNotCounted) {
    const auto chronometer = make({});
    chronometer->start();
    app.advance(1500);
    chronometer->pause();  // the reading catches up to the pause
    EXPECT_TRUE(chronometer->paused());
    EXPECT_NEAR(*chronometer->time(), 1.5, kNear);
    // Taken after the first pause, since that pause may announce its own reading. From here until
    // the next tick nothing may be added, neither by a second pause nor by either resume.
    const auto events = heard.size();
    chronometer->pause();
    EXPECT_EQ(heard.size(), events);

    app.advance(5000);
    EXPECT_EQ(heard.size(), events);
    chronometer->resume();
    chronometer->resume();
    EXPECT_FALSE(chronometer->paused());
    EXPECT_EQ(heard.size(), events);
    // The interrupted interval goes on with the half second it had left.
    app.advance(500 + kNear * 1000);
    // The first tick came at 1 second and the second completes the interval that the pause cut at
    // 1.5 seconds. The pause itself is not counted as a tick.
    EXPECT_EQ(chronometer->tickCount(), 2);
    EXPECT_NEAR(*chronometer->time(), 2, kNear);
    app.advance(1000);
    EXPECT_NEAR(*chronometer->time(), 3, kNear);
}

TEST_F(ChronometerFixture, ResumeWithoutPauseDoesNothing) {
    const auto chronometer = make({});
    chronometer->start();
    app.advance(600);
    chronometer->resume();  // the reference time must not move: the next tick counts 1 s
    app.advance(400 + kNear * 1000);
    // Had the resume moved the reference to 600 ms, this tick would read about 0.4 instead of 1.
    EXPECT_NEAR(*chronometer->time(), 1, kNear);
}

TEST_F(ChronometerFixture, StopKeepsTheReadingAndTheNextStartCountsTheStop) {
    const auto chronometer = make({});
    chronometer->start();
    app.advance(1000 + kNear * 1000);
    chronometer->stop();
    const auto events = heard.size();
    app.advance(3000);
    EXPECT_EQ(heard.size(), events);
    EXPECT_NEAR(*chronometer->time(), 1, kNear);

    chronometer->start();
    app.advance(1000 + kNear * 1000);
    EXPECT_EQ(chronometer->tickCount(), 2);
    // The first tick comes after the restart at about 5.02 seconds on the app's clock: 1.02 before
    // the stop, 3 stopped and 1 more running. The tolerance is doubled because the 20 ms of slack
    // is part of the reading.
    EXPECT_NEAR(*chronometer->time(), 5, 2 * kNear);

    // A stop while paused halts the ticks too.
    chronometer->pause();
    chronometer->stop();
    EXPECT_FALSE(chronometer->paused());
    // The stop has already ended the pause, so this resume finds nothing to continue and must not
    // start the ticks again.
    chronometer->resume();
    app.advance(3000);
    EXPECT_EQ(chronometer->tickCount(), 2);
}

TEST_F(ChronometerFixture, ResetRestartsARunningClock) {
    const auto chronometer = make({{"initialTime", 30}});
    chronometer->start();
    app.advance(2000 + kNear * 1000);
    EXPECT_EQ(chronometer->tickCount(), 2);

    chronometer->reset();
    EXPECT_EQ(heard.back().phase, "timeChanged");
    EXPECT_EQ(heard.back().time, 30);
    EXPECT_EQ(heard.back().tickCount, 0);
    EXPECT_EQ(heard.back().elapsedTime, 0);
    // One second brings one tick, and it is number 1 because the reset put the count back to zero.
    // No new start is needed.
    app.advance(1000);
    EXPECT_EQ(chronometer->tickCount(), 1);
    EXPECT_NEAR(*chronometer->time(), 30.98, kNear);  // reset came 20 ms after the second tick
}

TEST_F(ChronometerFixture, ChangesByHand) {
    const auto chronometer = make({{"initialTime", 5}, {"minTime", 2}, {"maxTime", 8}});
    // 5 + 3 = 8 equals maxTime and is accepted. Taking 7 away would give 1, below minTime 2, so
    // the next change is refused and 8 stays.
    chronometer->increaseTime(3);
    EXPECT_EQ(chronometer->time(), 8);
    chronometer->decreaseTime(7);
    EXPECT_EQ(heard.back().phase, "timeUp");
    EXPECT_EQ(chronometer->time(), 8);
    chronometer->incrementTime(-6);
    EXPECT_EQ(chronometer->time(), 2);
    // Adds up the amounts whatever their sign and whether or not they were accepted: 3 + 7 + 6 =
    // 16.
    EXPECT_EQ(chronometer->elapsedTime(), 16);
    chronometer->setTime(1);
    EXPECT_EQ(heard.back().phase, "timeUp");
    // The event of a refused setTime carries the reading that stays in force, 2, and not the 1
    // that was asked for.
    EXPECT_EQ(heard.back().time, 2);
}

TEST_F(ChronometerFixture, AClockThatIsLetGoStopsAnnouncing) {
    auto chronometer = make({});
    chronometer->start();
    // This is the reset of the shared pointer, not of the clock: it lets go of the test's own
    // reference while the clock is running.
    chronometer.reset();
    // The records hold the clock as their target, so they are cleared before time moves on. That
    // also leaves the list empty for the check below.
    heard.clear();
    app.advance(3000);
    EXPECT_TRUE(heard.empty());
}
