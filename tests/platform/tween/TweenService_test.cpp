/*
 * Moves fake objects with the tween service on a clock that the tests advance by hand, then reads
 * their properties, completion counts and the number of active tweens. A frame lasts 1000/60 ms,
 * and the expected positions are worked out from that. The last test runs the same service through
 * the transition table, where callbacks and targets travel as gv::Value.
 */
#include "platform/tween/TweenService.hpp"

#include <gtest/gtest.h>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/tween/TransitionFunctions.hpp"
#include "support/FakeAnimatable.hpp"
#include "support/TestApp.hpp"

using platform::TweenParams;
using testing_support::FakeAnimatable;
using testing_support::TestApp;

namespace {

// The order of the members matters: tweens refers into app, so app must be built first. The
// service holds its targets weakly, so sprite is what keeps the default target alive. The callback
// made by moveX captures the fixture, and completions counts the calls from every tween started
// with its unchanged parameters.
struct TweenFixture : ::testing::Test {
    TestApp app;
    platform::TweenService& tweens = app.runtime().service<platform::TweenService>();
    std::shared_ptr<FakeAnimatable> sprite = std::make_shared<FakeAnimatable>();
    int completions = 0;

    TweenParams moveX(double to, double time) {
        TweenParams params;
        params.properties = {{"x", to}};
        params.time = time;
        params.onComplete = [this] { ++completions; };
        return params;
    }
};

}  // namespace

TEST_F(TweenFixture, LinearByDefaultAndCompletesOnTheFirstFrameAtItsEnd) {
    tweens.to(sprite, moveX(100, 100));
    app.stepFrame();  // 16.7 ms
    // One frame is a sixth of the 100 ms run, so x is 16.67.
    EXPECT_NEAR(sprite->get("x"), 100.0 / 6, 1e-9);
    app.advance(50);  // 66.7 ms
    EXPECT_NEAR(sprite->get("x"), 400.0 / 6, 1e-9);
    EXPECT_EQ(completions, 0);
    app.advance(100.0 / 3);  // 100 ms: the end value exactly
    EXPECT_EQ(sprite->get("x"), 100);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
    // More time after the end must not report completion a second time.
    app.advance(100);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, EasingDelayAndStartValuesTakenWhenTheRunBegins) {
    auto params = moveX(100, 100);
    params.delay = 50;
    // The arguments are elapsed time, start value, change and duration. Halfway through, with a
    // start of 50 and a change of 50, this gives 50 + 50 * 0.25 = 62.5.
    params.transition = [](double t, double b, double c, double d) {
        return b + c * (t / d) * (t / d);
    };
    int starts = 0;
    params.onStart = [&] { ++starts; };
    tweens.to(sprite, std::move(params));
    sprite->set("x", 50);  // moved during the delay: the run starts from here
    app.advance(40);
    EXPECT_EQ(sprite->get("x"), 50);
    EXPECT_EQ(starts, 0);
    app.advance(60);  // 100 ms: 50 ms into the run
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(sprite->get("x"), 50 + 50 * 0.25, 1e-9);
    app.advance(50);
    EXPECT_EQ(sprite->get("x"), 100);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, DeltaFromAndDissolve) {
    sprite->set("y", 10);
    TweenParams by;
    by.properties = {{"y", 5}};
    by.delta = true;
    by.time = 0;
    // With delta the value is added to the present one: 10 + 5 = 15. A time of zero reaches it on
    // the next frame.
    tweens.to(sprite, by);

    auto other = std::make_shared<FakeAnimatable>();
    other->set("x", 40);
    TweenParams from;
    from.properties = {{"x", 100}};
    from.time = 100;
    // The given value is the start and the present one the goal, so halfway from 100 to 40 is 70.
    tweens.from(other, from);
    EXPECT_EQ(other->get("x"), 100);  // at once

    auto first = std::make_shared<FakeAnimatable>();
    auto second = std::make_shared<FakeAnimatable>();
    // The first object fades from 1 to 0 while the second, made invisible at once, fades from 0 to
    // 1.
    tweens.dissolve(first, second, 100, 0);
    EXPECT_EQ(second->get("alpha"), 0);

    app.advance(50);
    EXPECT_EQ(sprite->get("y"), 15);
    EXPECT_NEAR(other->get("x"), 70, 1e-9);
    EXPECT_NEAR(first->get("alpha"), 0.5, 1e-9);
    EXPECT_NEAR(second->get("alpha"), 0.5, 1e-9);
    app.advance(50);
    EXPECT_EQ(other->get("x"), 40);
    EXPECT_EQ(first->get("alpha"), 0);
    EXPECT_EQ(second->get("alpha"), 1);
}

TEST_F(TweenFixture, CancelStopsWhereItIsWithoutCompletion) {
    auto tween = tweens.to(sprite, moveX(100, 100));
    app.advance(50);
    tweens.cancel(tween);
    // Cancelling an already cancelled tween or a null one has no effect.
    tweens.cancel(tween);
    tweens.cancel(nullptr);
    const double where = sprite->get("x");
    app.advance(200);
    EXPECT_EQ(sprite->get("x"), where);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween->isActive());
}

TEST_F(TweenFixture, CancelledFromItsOwnStartListener) {
    platform::EngineTweenPtr tween;
    auto params = moveX(100, 100);
    // The handle is captured by reference because it is only assigned once to() has returned. The
    // listener therefore has to run on a later frame, or it would cancel null.
    params.onStart = [&] { tweens.cancel(tween); };
    tween = tweens.to(sprite, std::move(params));
    app.advance(200);
    EXPECT_EQ(sprite->get("x"), 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenFixture, TargetRemovedOrDestroyedIsDroppedWithoutCompletion) {
    auto removed = std::make_shared<FakeAnimatable>();
    tweens.to(removed, moveX(100, 100));
    tweens.to(sprite, moveX(100, 100));
    app.advance(50);
    removed->removed = true;
    // The count of writes shows that a removed target isn't touched again, even with the value it
    // already has.
    const int writes = removed->writes;
    sprite.reset();  // destroyed: nothing holds it but its tween, which holds it weakly
    app.advance(100);
    EXPECT_EQ(removed->writes, writes);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenFixture, StartedInAFrameItFirstMovesOnTheNext) {
    int frames = 0;
    // The timer step starts the tween in the middle of the first frame, which must not count
    // towards its run. The second frame then moves x by 100 * 16.67 / 1000 = 1.67.
    app.runtime().addFrameStep(platform::FramePhase::Timers, [&] {
        if (++frames == 1) tweens.to(sprite, moveX(100, 1000));
    });
    app.stepFrame();
    EXPECT_EQ(sprite->get("x"), 0);
    app.stepFrame();
    EXPECT_NEAR(sprite->get("x"), 100 * (1000.0 / 60) / 1000, 1e-9);
}

TEST_F(TweenFixture, CompletionMayStartTheNextTween) {
    auto params = moveX(100, 100);
    // The tween started here takes its start value from x = 100, already written when completion
    // is reported, and gets a full 100 ms of its own.
    params.onComplete = [&] { tweens.to(sprite, moveX(0, 100)); };
    tweens.to(sprite, std::move(params));
    app.advance(100);
    EXPECT_EQ(sprite->get("x"), 100);
    app.advance(100);
    EXPECT_EQ(sprite->get("x"), 0);
}

TEST(TransitionGlobal, OperatesTheServiceThroughTables) {
    TestApp app;
    auto sprite = std::make_shared<FakeAnimatable>();
    const auto transition = platform::transitionGlobal();
    EXPECT_EQ(gv::globalTable("transition"), transition);

    gv::Value completedWith;
    const auto params = gv::Table::of({
        {"x", 30},
        {"alpha", 0},
        {"time", 100},
        {"onComplete",
         gv::makeProcedure([&](const gv::Args& a) { completedWith = gv::arg(a, 0); })},
        {"transition", gv::makeFunction([](const gv::Args& a) {
             return gv::Value(a[1].asNumber() + a[2].asNumber());  // jumps to the end at once
         })},
    });
    const gv::Value tween = transition->get("to").call({gv::Value(sprite), gv::Value(params)});
    ASSERT_TRUE(tween.toObject<platform::EngineTween>());
    app.stepFrame();
    EXPECT_EQ(sprite->get("x"), 30);
    EXPECT_EQ(sprite->get("alpha"), 0);
    app.advance(100);
    EXPECT_EQ(completedWith, gv::Value(sprite));

    const auto cancelled =
        transition->get("to").call({gv::Value(sprite), gv::Value(gv::Table::of({{"x", 0}}))});
    // Cancelled before any frame has passed, so x stays at 30 and never heads for 0.
    transition->get("cancel").call({cancelled});
    app.advance(600);
    EXPECT_EQ(sprite->get("x"), 30);

    // The exception is caught by hand because its exact text matters to callers; FAIL covers the
    // case where nothing is thrown.
    try {
        transition->get("to").call({gv::Value(gv::Table::make()), gv::Value(params)});
        FAIL() << "a table is not animatable";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "ERROR : transition : to - the target is not an animatable object");
    }
}
