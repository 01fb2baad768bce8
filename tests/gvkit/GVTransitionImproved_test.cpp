/*
 * Runs tweens on fake objects and checks the values written, the callbacks made and the order of
 * both. A test hands TweenParams to the engine and moves the TestApp clock; on each frame the
 * engine works out how far an active tween has run and writes the properties. Frames are 1000 / 60
 * ms apart, so 100 ms is six frames and one frame of a 100 ms run is a sixth of the way.
 * TransitionControls sits on top and finds tweens by name or number.
 */
#include "gvkit/GVTransitionImproved.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gvkit/TransitionControls.hpp"
#include "support/FakeAnimatable.hpp"
#include "support/TestApp.hpp"

using gv::GVTransitionImproved;
using gv::TweenParams;
using gv::TweenPtr;
using testing_support::FakeAnimatable;
using testing_support::FakeShape;
using testing_support::TestApp;

namespace {

constexpr const char* kObjectMissing = "Transition Warning: Object Missing. Cancelling transition.";

struct EngineFixture : ::testing::Test {
    TestApp app;
    std::shared_ptr<GVTransitionImproved> engine = std::make_shared<GVTransitionImproved>();
    std::shared_ptr<FakeShape> sprite = std::make_shared<FakeShape>();
    std::vector<std::string> calls;

    // The callbacks write to the one shared list, so a count covers all tweens built with moveX in
    // a test. A test that must tell tweens apart replaces a callback.
    TweenParams moveX(double to, double time) {
        TweenParams params;
        params.x = to;
        params.time = time;
        params.onStart = [this] { calls.push_back("start"); };
        params.onLoop = [this] { calls.push_back("loop"); };
        params.onComplete = [this] { calls.push_back("complete"); };
        return params;
    }
    std::size_t count(const std::string& call) const {
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
    int warnings() const {
        return static_cast<int>(
            std::count(app.printed().begin(), app.printed().end(), std::string(kObjectMissing)));
    }
};

}  // namespace

// The sixth frame, at 100 ms, only uses up the delay. On the seventh the tween starts, writes its
// end value and completes, as there is no time to cover.
TEST_F(EngineFixture, ZeroTimeCompletesOnTheFirstFrameAfterTheDelay) {
    auto params = moveX(50, 0);
    params.delay = 100;
    engine->to(sprite, params);
    EXPECT_EQ(sprite->get("x"), 0);  // to writes nothing
    app.advance(100);                // at 100 ms the delay has only just run out
    EXPECT_EQ(sprite->get("x"), 0);
    EXPECT_TRUE(calls.empty());
    app.stepFrame();
    EXPECT_EQ(sprite->get("x"), 50);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
    EXPECT_TRUE(engine->tweens().empty());
}

// The start value 0 is taken when the tween is made, so one frame into the run x is 100 / 6, about
// 16.7. Had it been read after the delay, from 30, x would be about 41.7.
TEST_F(EngineFixture, StartValuesAreThoseAtCreation) {
    auto params = moveX(100, 100);
    params.delay = 50;
    engine->to(sprite, params);
    sprite->set("x", 30);    // changed during the delay, then overwritten
    app.advance(200.0 / 3);  // 16.7 ms into the run
    EXPECT_NEAR(sprite->get("x"), 100.0 / 6, 1e-9);
}

// A loop count of 2 means two repeats, so three runs that end at 300 ms. The last write of the
// first run comes on its fifth frame, at 83.3 ms, where x is 75; the full 90 is written only on
// completion.
TEST_F(EngineFixture, ForwardLoopsRestartFromTheStartValues) {
    auto params = moveX(90, 100);
    params.loopCount = 2;
    engine->to(sprite, params);
    app.advance(100);  // the first run ends: nothing is written on that frame
    EXPECT_NEAR(sprite->get("x"), 75, 1e-9);
    EXPECT_EQ(count("loop"), 1u);
    app.stepFrame();
    EXPECT_NEAR(sprite->get("x"), 15, 1e-9);  // back at the start
    app.advance(200.0 - 1000.0 / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "loop", "loop", "complete"}));
    EXPECT_EQ(sprite->get("x"), 90);
}

// The second run swaps start with end and inQuad with outQuad. Halfway forward, x is 100 * 0.25 =
// 25; halfway back, outQuad gives 0.75 and x is 100 - 75, again 25. Without the easing swap it
// would be 75.
TEST_F(EngineFixture, BouncingRunsAlternateDirectionAndEasing) {
    auto params = moveX(100, 100);
    params.transition = "inQuad";
    params.loopCount = 1;
    params.loopDirection = "bounce";
    const auto tween = engine->to(sprite, params);
    app.advance(50);
    EXPECT_NEAR(sprite->get("x"), 25, 1e-9);  // inQuad
    app.advance(50);
    EXPECT_EQ(tween->transitionEasing(), "outQuad");
    EXPECT_EQ(tween->transitionEasingBounce(), "inQuad");
    EXPECT_EQ(tween->range(gv::TweenProperty::x)->start, 100);
    app.advance(50);
    EXPECT_NEAR(sprite->get("x"), 100 - 75, 1e-9);  // outQuad backwards: retraces inQuad
    app.advance(50);
    EXPECT_EQ(sprite->get("x"), 0);
    EXPECT_EQ(count("complete"), 1u);
}

TEST_F(EngineFixture, LoopCountsThatNeverReachZeroRunWithoutEnd) {
    for (double loops : {-1.0, 1.5}) {
        calls.clear();
        auto params = moveX(10, 100);
        params.loopCount = loops;
        const auto tween = engine->to(sprite, params);
        app.advance(10000);
        EXPECT_EQ(count("complete"), 0u) << loops;
        EXPECT_GT(count("loop"), 90u) << loops;
        // Stopped so that its loops do not add to the next round's count.
        tween->cancel();
    }
}

// With 100 ms runs, 0.4 is first passed on the third frame, at 50 ms. The listener is told 0.4,
// not the actual 0.5, and still sees the second frame's x of 33. An entry above 1 or without a
// fraction is not called.
TEST_F(EngineFixture, FractionListeners) {
    std::vector<std::string> heard;
    auto listener = [&](const char* label) {
        return [&heard, this, label](double fraction) {
            heard.push_back(std::string(label) + " " + std::to_string(fraction) + " at x " +
                            std::to_string(static_cast<int>(sprite->get("x"))));
        };
    };
    auto params = moveX(100, 100);
    params.loopCount = 1;
    params.onFrac = {{0.4, listener("early")},
                     {1.0, listener("end")},
                     {1.5, listener("never")},
                     {std::nullopt, listener("none")}};
    engine->to(sprite, params);
    app.advance(300);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "early 0.400000 at x 33",  // before the frame's writes
                         "early 0.400000 at x 33",  // once more in the second run
                         "end 1.000000 at x 100",   // only at completion, after the end values
                     }));
    EXPECT_EQ(params.onFrac.size(), 4u);  // the caller's entries are its own
}

TEST_F(EngineFixture, PausedTimeIsNeverAdded) {
    const auto tween = engine->to(sprite, moveX(1000, 1000));
    app.advance(500);
    engine->pause(tween);
    EXPECT_FALSE(tween->isActive());
    app.advance(3000);
    EXPECT_EQ(sprite->get("x"), 500);
    engine->resume(tween);
    app.stepFrame();
    EXPECT_NEAR(sprite->get("x"), 500 + 1000.0 / 60, 1e-9);  // no jump
    // Brings the run to one frame short of 1000 ms: 500 before the pause, one frame after it, then
    // this.
    app.advance(500 - 2000.0 / 60);
    EXPECT_EQ(count("complete"), 0u);
    app.stepFrame();  // 4000 ms: three seconds late
    EXPECT_EQ(count("complete"), 1u);
}

// At twice the speed the 100 ms delay takes 50 and the 200 ms run takes 100, so everything is over
// at 150.
TEST_F(EngineFixture, TimeScaleSpeedsUpDelayAndRuns) {
    auto params = moveX(100, 200);
    params.delay = 100;
    const auto tween = engine->to(sprite, params);
    tween->setTimeScale(2);
    app.advance(50);
    EXPECT_TRUE(calls.empty());
    app.advance(100);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
}

// The given value is written at once and the old one goes into the params, so from changes its
// argument. With delta the params get the way back as a difference: maskX jumps from 0 to 10 and
// its entry becomes -10.
TEST_F(EngineFixture, FromPutsTheObjectThereAndRunsBack) {
    sprite->set("x", 40);
    TweenParams params;
    params.x = 100;
    params.time = 100;
    engine->from(sprite, params);
    EXPECT_EQ(sprite->get("x"), 100);
    EXPECT_EQ(params.x, 40);  // the caller's params now hold where it was
    app.advance(100);
    EXPECT_EQ(sprite->get("x"), 40);

    TweenParams byMask;
    byMask.maskX = 10;
    byMask.delta = true;
    byMask.time = 100;
    engine->from(sprite, byMask);
    EXPECT_EQ(sprite->get("maskX"), 10);
    EXPECT_EQ(byMask.maskX, -10);
    app.advance(100);
    EXPECT_EQ(sprite->get("maskX"), 0);
}

// The shape has no vx, so that part of the tween is dropped while x still runs. The second object
// lists vx among its properties and is driven to 5.
TEST_F(EngineFixture, VelocityOnlyOnObjectsThatHaveIt) {
    TweenParams params;
    params.vx = 5;
    params.x = 10;
    params.time = 100;
    const auto still = engine->to(sprite, params);
    EXPECT_FALSE(still->range(gv::TweenProperty::vx));
    auto body = std::make_shared<FakeAnimatable>(FakeAnimatable::Properties{{"x", 0}, {"vx", 1}});
    engine->to(body, params);
    app.advance(100);
    EXPECT_EQ(sprite->get("x"), 10);
    EXPECT_EQ(body->get("vx"), 5);
}

// Each tween works out its own target and moves the shape by the distance still missing. On the
// first frame the first tween moves x by 16.7; the second wants -16.7 and so moves it by -33.3.
// Turning works alike: a sixth of 90 is 15.
TEST_F(EngineFixture, MovesAndTurnsGoByTheDifferenceSoTheLastTweenDecides) {
    engine->to(sprite, moveX(100, 100));
    engine->to(sprite, moveX(-100, 100));
    TweenParams turn;
    turn.rotation = 90;
    turn.time = 100;
    engine->to(sprite, turn);
    app.stepFrame();
    EXPECT_NEAR(sprite->get("x"), -100.0 / 6, 1e-9);
    ASSERT_EQ(sprite->moves.size(), 2u);
    EXPECT_NEAR(sprite->moves[0].first, 100.0 / 6, 1e-9);
    EXPECT_NEAR(sprite->moves[1].first, -200.0 / 6, 1e-9);
    ASSERT_EQ(sprite->turns.size(), 1u);
    EXPECT_NEAR(sprite->turns[0], 15, 1e-9);
}

// An object counts as missing when it has no x, even if only alpha is tweened, when it is marked
// removed, or when its last holder lets go, since the tween does not keep it alive. Each case
// gives one warning and no completion.
TEST_F(EngineFixture, MissingObjectCancelsWithOneWarning) {
    auto record = std::make_shared<FakeAnimatable>(FakeAnimatable::Properties{{"alpha", 1}});
    TweenParams params;
    params.alpha = 0;
    params.onComplete = [&] { calls.push_back("complete"); };
    const auto noX = engine->to(record, params);

    const auto removed = engine->to(sprite, moveX(100, 100));
    auto gone = std::make_shared<FakeShape>();
    const auto destroyed = engine->to(gone, moveX(100, 100));
    app.advance(50);
    EXPECT_EQ(warnings(), 1);  // the record without x, at its first frame
    EXPECT_EQ(record->writes, 0);
    sprite->removed = true;
    const int writes = sprite->writes;
    gone.reset();
    app.advance(500);
    EXPECT_EQ(warnings(), 3);
    EXPECT_EQ(sprite->writes, writes);
    EXPECT_EQ(count("complete"), 0u);
    EXPECT_FALSE(noX->isRegistered());
    EXPECT_FALSE(removed->isRegistered());
    EXPECT_FALSE(destroyed->isRegistered());
}

// The tween pointers are captured by reference because each is assigned only after its params are
// built. Fraction 0.1 is passed on the first frame, so x stops at 16.7. The looping tween last
// writes at 33.3 of its 50 ms, which gives 66.7.
TEST_F(EngineFixture, CancelledFromItsOwnListeners) {
    // From onFrac: the rest of that frame's writes happen, then nothing more.
    TweenPtr fromFraction;
    auto params = moveX(100, 100);
    params.onFrac = {{0.1, [&](double) { fromFraction->cancel(); }}};
    fromFraction = engine->to(sprite, params);
    // From onLoop: no further run.
    TweenPtr fromLoop;
    auto other = std::make_shared<FakeAnimatable>();
    auto looping = moveX(100, 50);
    looping.loopCount = 5;
    looping.onLoop = [&] {
        calls.push_back("loop");
        fromLoop->cancel();
    };
    fromLoop = engine->to(other, looping);
    // From onComplete: a second cancel does nothing.
    TweenPtr fromComplete;
    auto third = std::make_shared<FakeAnimatable>();
    auto completing = moveX(10, 50);
    completing.onComplete = [&] {
        calls.push_back("complete");
        fromComplete->cancel();
        engine->cancel(fromComplete);
    };
    fromComplete = engine->to(third, completing);

    app.advance(1000);
    EXPECT_NEAR(sprite->get("x"), 100.0 / 6, 1e-9);
    EXPECT_NEAR(other->get("x"), 100.0 * (100.0 / 3) / 50, 1e-9);  // its last step before the loop
    EXPECT_EQ(third->get("x"), 10);
    EXPECT_EQ(count("loop"), 1u);
    EXPECT_EQ(count("complete"), 1u);
    EXPECT_TRUE(engine->tweens().empty());
}

// onStart changes the set of tweens while the frame is walking it, so the cancelled one must be
// skipped and the new one must wait. After the second frame the new tween has run for one frame:
// 50 * 16.7 / 1000, about 0.83.
TEST_F(EngineFixture, ListenersMayCancelOthersStartTweensAndDropTheObject) {
    auto other = std::make_shared<FakeAnimatable>();
    TweenPtr later;
    auto params = moveX(100, 100);
    params.onStart = [&] {
        later->cancel();                     // later in this frame's walk: not run
        engine->to(other, moveX(50, 1000));  // first moves on the next frame
    };
    engine->to(sprite, params);
    later = engine->to(other, moveX(-100, 100));
    app.stepFrame();
    EXPECT_EQ(other->get("x"), 0);
    app.stepFrame();
    EXPECT_NEAR(other->get("x"), 50.0 / 60, 1e-9);

    // A fraction listener that lets go of the object's last holder: nothing touches it after.
    auto doomed = std::make_shared<FakeShape>();
    auto dropping = moveX(100, 100);
    // Fraction 0 is reached on the first frame, before the writes, so the object is gone when they
    // are due and the tween ends with the missing object warning.
    dropping.onFrac = {{0.0, [&](double) { doomed.reset(); }}};
    engine->to(doomed, dropping);
    app.advance(200);
    EXPECT_FALSE(doomed);
    EXPECT_EQ(warnings(), 1);
}

// Both objects gain 10 for each 100 ms run. The 500 ms pause adds nothing, and cancelling leaves
// them where they are, without onComplete.
TEST_F(EngineFixture, EngineWideOperations) {
    const auto a = engine->to(sprite, moveX(100, 1000));
    auto other = std::make_shared<FakeAnimatable>();
    const auto b = engine->to(other, moveX(100, 1000));
    app.advance(100);
    a->pause();
    engine->pauseAll();
    app.advance(500);
    EXPECT_NEAR(sprite->get("x"), 10, 1e-9);
    EXPECT_NEAR(other->get("x"), 10, 1e-9);
    engine->resumeAll();  // the one paused alone as well
    app.advance(100);
    EXPECT_NEAR(sprite->get("x"), 20, 1e-9);
    EXPECT_NEAR(other->get("x"), 20, 1e-9);
    engine->cancelAll();
    EXPECT_TRUE(engine->tweens().empty());
    app.advance(100);
    EXPECT_NEAR(sprite->get("x"), 20, 1e-9);
    EXPECT_EQ(count("complete"), 0u);
    engine->cancel(nullptr);
}

// Starting under a taken name cancels the tween held there and leaves x at 50, which becomes the
// second tween's start value. That one stays at 50 because it is paused before its first frame,
// and only the unnamed one is resumed.
TEST_F(EngineFixture, TransitionControls) {
    gv::TransitionControls controls;
    const auto first = engine->to(sprite, moveX(100, 100));
    EXPECT_EQ(controls.startTransition("move", first), "move");
    app.advance(50);
    const auto second = engine->to(sprite, moveX(0, 100));
    controls.startTransition("move", second);  // the first stops where it is
    EXPECT_FALSE(first->isRegistered());
    EXPECT_EQ(controls.transition("move"), second);

    auto other = std::make_shared<FakeAnimatable>();
    const auto unnamed = engine->to(other, moveX(100, 100));
    EXPECT_EQ(controls.startTransition(unnamed), 1);
    controls.pauseAllTransitions();
    app.advance(500);
    EXPECT_NEAR(sprite->get("x"), 50, 1e-9);
    controls.resumeTransition(1);
    app.advance(50);
    EXPECT_NEAR(other->get("x"), 50, 1e-9);
    controls.cancelTransition(1);
    controls.cancelTransition("nothing");
    // A cancelled tween keeps its key while it is held elsewhere.
    EXPECT_EQ(controls.startTransition(engine->to(other, moveX(0, 100))), 2);
    controls.cancelAllTransitions();
    EXPECT_TRUE(engine->tweens().empty());
    // Still found by its name though cancelled, because second holds it here.
    EXPECT_EQ(controls.transition("move"), second);
}

TEST_F(EngineFixture, TransitionControlsOnATable) {
    auto object = gv::Table::make();
    GVTransitionImproved::addImprovedTransitionControlsToTable(object);
    const auto tween = engine->to(sprite, moveX(100, 100));
    // The table functions expect the table as first argument and may hand back a key, so call adds
    // the one and returns the other.
    const auto call = [&](const char* operation, const gv::Args& args) {
        gv::Args withObject{gv::Value(object)};
        withObject.insert(withObject.end(), args.begin(), args.end());
        return object->get(operation).call(withObject);
    };
    EXPECT_EQ(call("startTransition", {"walk", gv::Value(tween)}), gv::Value("walk"));
    EXPECT_EQ(call("startTransition", {gv::Value(engine->to(sprite, moveX(0, 100)))}),
              gv::Value(1));
    call("pauseTransition", {"walk"});
    EXPECT_FALSE(tween->isActive());
    call("cancelAllTransitions", {});
    EXPECT_TRUE(engine->tweens().empty());
}

// The exception must stop at the callback: the end value stays written, the failing tween leaves
// the list and the other one goes on to complete. The single complete counted comes from that
// other tween, as the failing one's callback was replaced.
TEST_F(EngineFixture, ACallbackThatThrowsIsReportedOnceAndItsTweenEndsAsUsual) {
    app.expectCallbackErrors();
    auto failing = moveX(50, 100);
    failing.onComplete = [] { throw std::runtime_error("no such field"); };
    engine->to(sprite, failing);
    const auto other = std::make_shared<FakeShape>();
    engine->to(other, moveX(30, 100));
    app.advance(500);
    EXPECT_EQ(app.callbackErrors(),
              std::vector<std::string>{"ERROR in a tween's onComplete: no such field"});
    EXPECT_EQ(sprite->get("x"), 50);
    EXPECT_EQ(other->get("x"), 30);
    EXPECT_EQ(count("complete"), 1u);
    EXPECT_TRUE(engine->tweens().empty());
}
