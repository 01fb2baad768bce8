/*
 * Checks the frame loop, the clock and the random numbers against virtual time, which the tests
 * move forward with advance or stepFrame. Frames fall every 1000 / 60 ms, about 16.67, and within
 * a frame the steps run phase by phase. Callbacks write to local logs and counters that are
 * compared afterwards. The last test needs no application and runs two generators of the same seed
 * side by side.
 */
#include "platform/runtime/Runtime.hpp"

#include <gtest/gtest.h>

#include "platform/core/Function.hpp"
#include "support/TestApp.hpp"

using gv::Value;
using testing_support::TestApp;

namespace {
gv::FunctionPtr recorder(std::vector<std::string>& log, std::string tag) {
    return gv::makeFunction([&log, tag](const gv::Args&) {
        log.push_back(tag);
        return Value();
    });
}
}  // namespace

TEST(Runtime, AdvanceRunsSixtyFramesASecond) {
    TestApp app;
    int frames = 0;
    app.runtime().addFrameStep(platform::FramePhase::EnterFrame, [&] { ++frames; });
    app.advance(1000);
    EXPECT_EQ(frames, 60);
    EXPECT_DOUBLE_EQ(app.runtime().getTimer(), 1000);
    app.advance(10);  // no frame falls in 1000..1010
    EXPECT_EQ(frames, 60);
    // Frame 61 is due at 61 * 1000 / 60 = 1016.67 ms. This call takes the clock from 1010 to 1017
    // and so passes it.
    app.advance(7);
    EXPECT_EQ(frames, 61);
}

TEST(Runtime, FramePhasesRunInOrder) {
    TestApp app;
    std::vector<std::string> log;
    auto& rt = app.runtime();
    // The steps are registered in another order than they run, so the expected log can come only
    // from their phases.
    rt.addFrameStep(platform::FramePhase::Draw, [&] { log.push_back("draw"); });
    rt.addFrameStep(platform::FramePhase::Network, [&] { log.push_back("network"); });
    rt.addFrameStep(platform::FramePhase::Tweens, [&] { log.push_back("tweens"); });
    rt.addFrameStep(platform::FramePhase::Input, [&] { log.push_back("input"); });
    rt.events().addEventListener("enterFrame", recorder(log, "enterFrame"));
    // Due at 1 ms, so the first frame, at 16.67 ms, fires it.
    rt.timers().performWithDelay(1, recorder(log, "timer"));
    app.stepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"input", "timer", "enterFrame", "tweens", "network",
                                             "draw"}));
}

TEST(Runtime, EnterFrameListenerAddedDuringAFrameFirstHearsTheNext) {
    TestApp app;
    std::vector<std::string> log;
    auto late = recorder(log, "late");
    auto adder = gv::makeFunction([&](const gv::Args&) {
        log.push_back("adder");
        // Runs again in the second frame with the same function object, which is ignored as a
        // duplicate.
        app.runtime().events().addEventListener("enterFrame", late);
        return Value();
    });
    app.runtime().events().addEventListener("enterFrame", adder);
    app.stepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
    app.stepFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "adder", "late"}));
}

TEST(Runtime, GetTimerIsTheFrameTimeDuringAFrame) {
    TestApp app;
    double seen = -1;
    app.runtime().events().addEventListener("enterFrame", gv::makeFunction([&](const gv::Args&) {
                                                seen = app.runtime().getTimer();
                                                return Value();
                                            }));
    app.advance(20);
    // The clock ends at 20 ms, but the listener saw the time of its frame, 16.67 ms.
    EXPECT_NEAR(seen, 1000.0 / 60, 1e-9);
}

TEST(Runtime, SystemEventsReachTheGlobalDispatcher) {
    TestApp app;
    std::string type;
    app.runtime().events().addEventListener("system", gv::makeFunction([&](const gv::Args& a) {
                                                type = a[0].asTable()->stringOr("type", "");
                                                return Value();
                                            }));
    app.runtime().raiseSystemEvent("applicationSuspend");
    EXPECT_EQ(type, "applicationSuspend");
}

TEST(Runtime, EpochSecondsFollowTheVirtualClock) {
    TestApp app;
    const auto start = app.runtime().epochSeconds();
    app.advance(2500);
    // Only whole seconds count: 2.5 s move the value by 2.
    EXPECT_EQ(app.runtime().epochSeconds(), start + 2);
}

TEST(Random, SameSeedSameDrawsWithinInclusiveBounds) {
    platform::Random a(7), b(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 1000; ++i) {
        const auto x = a.integer(1, 3);
        EXPECT_EQ(x, b.integer(1, 3));
        ASSERT_GE(x, 1);
        ASSERT_LE(x, 3);
        sawLow |= x == 1;
        sawHigh |= x == 3;
        const double r = a.real();
        // Drawn and dropped to keep the generators in step. Without it the next integers would
        // come from different places in the sequence and differ.
        b.real();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // Bounds in the wrong order are refused, not swapped.
    EXPECT_THROW(a.integer(2, 1), std::invalid_argument);
}
