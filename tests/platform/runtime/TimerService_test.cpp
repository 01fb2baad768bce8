/*
 * Checks when timers fire, in what order, and what pausing and cancelling do to them. Timers are
 * looked at once per frame, so a listener runs on the first frame at or after its due time and not
 * in between. The expected numbers therefore follow from frames at multiples of 16.67 ms.
 */
#include "platform/runtime/TimerService.hpp"

#include <gtest/gtest.h>

#include "platform/core/Function.hpp"
#include "support/TestApp.hpp"

using gv::Value;
using testing_support::TestApp;

namespace {
// Its listeners keep a pointer to this object, so it has to stay in place and outlive the timers
// that use it. An event without a count is stored as -1.
struct Firings {
    std::vector<double> times;
    std::vector<int> counts;
    gv::FunctionPtr listener(TestApp& app) {
        return gv::makeFunction([this, &app](const gv::Args& args) {
            times.push_back(app.runtime().getTimer());
            counts.push_back(static_cast<int>(args[0].asTable()->numberOr("count", -1)));
            return Value();
        });
    }
};
}  // namespace

TEST(TimerService, OneShotFiresOnTheFirstFrameAtOrAfterItsDueTime) {
    TestApp app;
    Firings f;
    app.runtime().timers().performWithDelay(100, f.listener(app));
    // Frame 5 falls at 83.3 ms and frame 6 at 100, so at 99 ms nothing has fired.
    app.advance(99);
    EXPECT_TRUE(f.times.empty());
    app.advance(20);
    ASSERT_EQ(f.times.size(), 1u);
    EXPECT_NEAR(f.times[0], 100, 1e-9);  // frame 6 falls exactly on 100 ms
    EXPECT_EQ(app.runtime().timers().activeCount(), 0u);
}

TEST(TimerService, ZeroDelayFiresOnTheNextFrameNotInTheCall) {
    TestApp app;
    Firings f;
    app.runtime().timers().performWithDelay(0, f.listener(app));
    EXPECT_TRUE(f.times.empty());
    app.stepFrame();
    EXPECT_EQ(f.times.size(), 1u);
}

TEST(TimerService, RepeatingTimersCountAndFireAtMostOncePerFrame) {
    TestApp app;
    Firings every, fast;
    app.runtime().timers().performWithDelay(100, every.listener(app), 3);
    // A count of 0 repeats without end.
    app.runtime().timers().performWithDelay(1, fast.listener(app), 0);
    app.advance(1000);
    EXPECT_EQ(every.counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fast.times.size(), 60u);  // once in every frame, however short its delay
}

TEST(TimerService, PausedTimeDoesNotCount) {
    TestApp app;
    Firings f;
    auto& timers = app.runtime().timers();
    auto t = timers.performWithDelay(200, f.listener(app));
    app.advance(100);
    EXPECT_NEAR(*timers.pause(t), 100, 1e-9);
    EXPECT_FALSE(timers.pause(t));  // already paused
    app.advance(1000);
    EXPECT_TRUE(f.times.empty());
    // The 1000 ms spent paused are not charged: the timer is now due at 1200 ms instead of 200.
    EXPECT_NEAR(*timers.resume(t), 100, 1e-9);
    app.advance(100);
    EXPECT_EQ(f.times.size(), 1u);
}

TEST(TimerService, CancelFromAnEarlierListenerOfTheSameFrame) {
    TestApp app;
    Firings f;
    auto& timers = app.runtime().timers();
    platform::TimerPtr second;
    // Captures `second` by reference, because that variable is filled only after this timer has
    // been started. Both are due at 10 ms, and the one started first fires first, in time to
    // cancel the other.
    timers.performWithDelay(10, gv::makeFunction([&](const gv::Args&) {
                                timers.cancel(second);
                                return Value();
                            }));
    second = timers.performWithDelay(10, f.listener(app));
    app.advance(50);
    EXPECT_TRUE(f.times.empty());
    // It was cancelled by the listener, so a second cancel finds nothing to do.
    EXPECT_FALSE(timers.cancel(second));
}

TEST(TimerService, DueOrderThenStartOrder) {
    TestApp app;
    std::vector<int> order;
    auto& timers = app.runtime().timers();
    auto add = [&](double delay, int tag) {
        timers.performWithDelay(delay, gv::makeFunction([&order, tag](const gv::Args&) {
                                    order.push_back(tag);
                                    return Value();
                                }));
    };
    add(15, 1);
    add(5, 2);
    add(5, 3);
    // The frame at 16.67 ms finds all three due. The two due at 5 ms go first, in the order they
    // were started, then the one due at 15 ms, although it was started before them.
    app.stepFrame();
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
}

TEST(TimerService, TableListenerGetsItsTimerMethod) {
    TestApp app;
    auto listener = gv::Table::make();
    int calls = 0;
    // The service calls the table's `timer` entry and passes the table itself as first argument.
    listener->set("timer", gv::makeFunction([&](const gv::Args& args) {
                      EXPECT_EQ(args[0], Value(listener));
                      ++calls;
                      return Value();
                  }));
    app.runtime().timers().performWithDelay(1, listener);
    app.advance(40);
    EXPECT_EQ(calls, 1);
}
