/*
 * Takes one timer of 200 ms and two runs through pause, resume and cancel, using only the
 * functions of the global `timer` table.
 */
#include "platform/runtime/TimerFunctions.hpp"

#include <gtest/gtest.h>

#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "support/TestApp.hpp"

using testing_support::TestApp;

TEST(TimerGlobal, OperatesTheServiceThroughFunctions) {
    TestApp app;
    const auto timer = platform::timerGlobal();
    EXPECT_EQ(gv::globalTable("timer"), timer);
    int fired = 0;
    const auto listener = gv::makeProcedure([&](const gv::Args&) { ++fired; });
    const gv::Value t = timer->get("performWithDelay").call({200, gv::Value(listener), 2});
    ASSERT_TRUE(t.toObject<platform::Timer>());
    app.advance(100);
    // 100 of the 200 ms have passed, so pause returns the 100 that are left.
    EXPECT_EQ(timer->get("pause").call({t}), gv::Value(100.0));
    app.advance(1000);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timer->get("resume").call({t}), gv::Value(100.0));
    app.advance(100);
    EXPECT_EQ(fired, 1);
    // The second run has just begun, so its full 200 ms are left.
    EXPECT_EQ(timer->get("cancel").call({t}), gv::Value(200.0));
    EXPECT_TRUE(timer->get("cancel").call({t}).isNil());
    app.advance(1000);
    EXPECT_EQ(fired, 1);
}
