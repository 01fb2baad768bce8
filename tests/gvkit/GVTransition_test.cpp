/*
 * Starts tweens both through the platform's global transition table and through the typed module,
 * then checks which of them the module tracks and what a group cancel therefore ends. The fixture
 * copies the platform's table before it loads the module, because loading replaces entries such as
 * "to" in the live table. Tests then move simulated time with app.advance() and read the result
 * from fake objects that record their alpha or fills. Later tests put the same tweens under named
 * or numbered keys in a controls object and run the colour tween built on top of the module.
 */
#include "gvkit/GVTransition.hpp"

#include <gtest/gtest.h>

#include "ModuleRegistry.hpp"
#include "gvkit/EngineTransitionControls.hpp"
#include "gvkit/GVColorTransition.hpp"
#include "gvkit/GVNamespace.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/tween/TransitionFunctions.hpp"
#include "support/FakeAnimatable.hpp"
#include "support/TestApp.hpp"

using gv::GVTransition;
using gv::Value;
using platform::EngineTweenPtr;
using testing_support::FakeAnimatable;
using testing_support::FakeShape;
using testing_support::TestApp;

namespace {

// Members are initialised in the order they are declared, and the constructor body runs after
// them. The tests rely on this: the app comes first, then the platform's table and its copy, and
// last the module that changes the table.
struct TrackedTweenFixture : ::testing::Test {
    TestApp app;
    gv::TablePtr platformTransition = platform::transitionGlobal();
    // A copy, not a second pointer: platformTransition is the live table and shows the module's
    // functions after loading, while this one keeps the platform's originals for comparison.
    gv::TablePtr platformOwn = gv::GVTable::copy(platformTransition);
    std::shared_ptr<GVTransition> transitions;
    std::shared_ptr<FakeShape> sprite = std::make_shared<FakeShape>();

    TrackedTweenFixture() {
        zorvane::registerModules(app.runtime().modules());
        transitions = platform::requireAs<GVTransition>("gvkit.GVTransition");
    }

    static platform::TweenParams alphaTo(double alpha, double time) {
        platform::TweenParams params;
        params.properties = {{"alpha", alpha}};
        params.time = time;
        return params;
    }
    // Looks the function up by name at the moment of the call, so the tests reach what the module
    // has installed in the table and not the platform's original.
    Value call(const char* name, const gv::Args& args) {
        return platform::transitionGlobal()->get(name).call(args);
    }
};

}  // namespace

TEST_F(TrackedTweenFixture, KeepsThePlatformsOwnInOld) {
    const auto old = gv::gvOld();
    // The originals stay reachable under longer names: "to" becomes "transitionTo", "cancel"
    // becomes "transitionCancel".
    EXPECT_EQ(old->get("transitionTo"), platformOwn->get("to"));
    EXPECT_EQ(old->get("transitionFrom"), platformOwn->get("from"));
    EXPECT_EQ(old->get("transitionDissolve"), platformOwn->get("dissolve"));
    EXPECT_EQ(old->get("transitionCancel"), platformOwn->get("cancel"));
    // Shows that the live entry was really replaced; without it the checks above would also pass
    // if the module had left the table alone.
    EXPECT_NE(platformTransition->get("to"), platformOwn->get("to"));
    EXPECT_TRUE(platformTransition->get("cancelAll").isFunction());
    EXPECT_TRUE(gv::globals()->get("addTransitionControlsToTable").isFunction());
}

TEST_F(TrackedTweenFixture, TrackFlagIsTheLastArgument) {
    auto faded = std::make_shared<FakeAnimatable>();
    auto kept = std::make_shared<FakeAnimatable>();
    auto first = std::make_shared<FakeAnimatable>();
    auto second = std::make_shared<FakeAnimatable>();
    const auto params = [] { return Value(gv::Table::of({{"alpha", 0}, {"time", 100}})); };
    const Value tracked = call("to", {Value(faded), params()});
    const Value untracked = call("to", {Value(kept), params(), false});
    // For "dissolve" the flag follows both objects, the time and the delay, so it is the fifth
    // argument, while for "to" it is the third.
    const Value crossFade = call("dissolve", {Value(first), Value(second), 100, 0, false});
    EXPECT_EQ(transitions->trackedTweens(),
              (std::vector<EngineTweenPtr>{tracked.toObject<platform::EngineTween>()}));
    // Halfway through the 100 of each tween. The group cancel freezes the tracked one at alpha
    // 0.5, while the two untracked ones reach their ends, 0 and 1, during the next 100.
    app.advance(50);
    call("cancelAll", {});
    // Cancelling nil is accepted and must leave the running tweens as they are.
    call("cancel", {Value()});
    app.advance(100);
    EXPECT_NEAR(faded->get("alpha"), 0.5, 1e-9);
    EXPECT_EQ(kept->get("alpha"), 0);
    EXPECT_EQ(second->get("alpha"), 1);
}

TEST_F(TrackedTweenFixture, TypedStartsTrackUnlessAskedAndHandlesDropOut) {
    auto untracked = transitions->to(sprite, alphaTo(0, 100), false);
    auto tracked = transitions->to(sprite, alphaTo(0, 100));
    auto cross = transitions->dissolve(sprite, std::make_shared<FakeAnimatable>(), 100, 0);
    EXPECT_EQ(transitions->trackedTweens(), (std::vector<EngineTweenPtr>{tracked, cross}));
    transitions->cancelAll();
    EXPECT_FALSE(tracked->isActive());
    EXPECT_TRUE(untracked->isActive());
    EXPECT_EQ(transitions->trackedTweens().size(), 2u);  // not emptied: still held here
    // The list must not keep tweens alive. Once the handles held here are gone and a frame has
    // run, it is expected to be empty, although the untracked tween is still held.
    tracked.reset();
    cross.reset();
    app.stepFrame();
    EXPECT_TRUE(transitions->trackedTweens().empty());
    transitions->cancel(nullptr);
}

TEST_F(TrackedTweenFixture, EngineTransitionControls) {
    gv::EngineTransitionControls controls;
    const auto first = transitions->to(sprite, alphaTo(0, 100));
    EXPECT_EQ(controls.startTransition("fade", first), "fade");
    const auto second = transitions->to(sprite, alphaTo(1, 100));
    // Reusing a key cancels the tween that held it, so "fade" never stands for two running tweens.
    controls.startTransition("fade", second);
    EXPECT_FALSE(first->isActive());
    EXPECT_EQ(controls.transition("fade"), second);

    const auto a = transitions->to(sprite, alphaTo(0, 100));
    const auto b = transitions->to(sprite, alphaTo(0, 100));
    // Without a key the controls hand out numbers from 1. The named entry "fade" does not use one
    // up, so these get 1 and 2.
    EXPECT_EQ(controls.startTransition(a), 1);
    EXPECT_EQ(controls.startTransition(b), 2);
    controls.cancelAllTransitions();
    EXPECT_FALSE(a->isActive());
    EXPECT_FALSE(second->isActive());
    // The cancelled tweens keep their keys while they are held.
    EXPECT_EQ(controls.startTransition(transitions->to(sprite, alphaTo(0, 100))), 3);
    // Its tween was already cancelled above; this call removes the key, so the lookup that follows
    // finds nothing.
    controls.cancelTransition(1);
    EXPECT_FALSE(controls.transition(1));
    // An unknown key is ignored.
    controls.cancelTransition("nothing");

    auto object = gv::Table::make();
    gv::globals()->get("addTransitionControlsToTable").call({Value(object)});
    const auto c = transitions->to(sprite, alphaTo(0, 100));
    // The functions take the table itself as their first argument. Numbering belongs to the table,
    // so it starts at 1 again despite the keys used in the controls above.
    EXPECT_EQ(object->get("startTransition").call({Value(object), Value(c)}), Value(1));
    EXPECT_EQ(object->get("startTransition").call({Value(object), "named", Value(a)}),
              Value("named"));
    object->get("cancelTransition").call({Value(object), 1});
    EXPECT_FALSE(c->isActive());
}

TEST_F(TrackedTweenFixture, ColourTweenFromWhiteToBlack) {
    const auto colour = platform::requireAs<gv::GVColorTransition>("gvkit.GVColorTransition");
    const auto tween = colour->colorTransition(sprite);
    ASSERT_TRUE(tween);
    EXPECT_TRUE(transitions->trackedTweens().empty());  // 1 is not a track flag
    app.advance(500);
    // The colour tween is untracked, so the group cancel must not stop it; the black fill after
    // the second half proves that it ran on.
    transitions->cancelAll();
    ASSERT_FALSE(sprite->fills.empty());
    // Halfway from 255 to 0 is 127.5 for red, green and blue, while alpha stays at 255.
    EXPECT_EQ(sprite->fills.back(), (std::vector<double>{127.5, 127.5, 127.5, 255}));
    app.advance(500);
    EXPECT_EQ(sprite->fills.back(), (std::vector<double>{0, 0, 0, 255}));
    EXPECT_FALSE(tween->isActive());
}

TEST_F(TrackedTweenFixture, ColourTweenOptions) {
    const auto colour = platform::requireAs<gv::GVColorTransition>("gvkit.GVColorTransition");
    colour->colorTransition(
        sprite, gv::GVColorTransition::Colour{200, 0, 100},
        gv::GVColorTransition::Colour{0, 100, 100}, 200, 100,
        [](double t, double b, double c, double d) { return b + c * (t / d) * (t / d); });
    app.advance(90);
    EXPECT_TRUE(sprite->fills.empty());  // the delay
    // 200 have passed, 100 of them after the delay, which is half of the tween's 200. The squared
    // easing gives 0.25, so red is 200 - 200 * 0.25 = 150, green is 100 * 0.25 = 25, and blue has
    // no distance to cover.
    app.advance(110);
    EXPECT_EQ(sprite->fills.back(), (std::vector<double>{150, 25, 100, 255}));

    // Without a fill colour the tween runs to its end and changes nothing; a removed object's
    // tween is dropped.
    auto plain = std::make_shared<FakeAnimatable>();
    const auto runs = colour->colorTransition(plain, std::nullopt, std::nullopt, 100);
    auto removed = std::make_shared<FakeShape>();
    const auto dropped = colour->colorTransition(removed, std::nullopt, std::nullopt, 100);
    removed->removed = true;
    app.advance(100);
    EXPECT_FALSE(runs->isActive());
    EXPECT_FALSE(dropped->isActive());
    EXPECT_TRUE(removed->fills.empty());

    // The start operation can be replaced.
    int starts = 0;
    // The replacement receives the object, the parameters and a 1 in the third place, where the
    // transition functions take their track flag.
    colour->callback = Value(gv::makeFunction([&](const gv::Args& args) {
        ++starts;
        EXPECT_EQ(gv::arg(args, 2), Value(1));
        EXPECT_EQ(gv::arg(args, 1).asTable()->get("colorScale"), Value(1));
        return Value();
    }));
    // The replacement returns nil, so there is no tween to hand back and the result is empty.
    EXPECT_FALSE(colour->colorTransition(sprite));
    EXPECT_EQ(starts, 1);
}
