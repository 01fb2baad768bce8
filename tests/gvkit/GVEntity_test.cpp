/*
 * Checks what an object becomes once GVEntity has extended it, and how it reacts to notifications
 * sent over the bus. The fixture registers the modules, fetches the entity module, the bus and the
 * tween module, and puts five notification names into globals. Tests build an entity whose hooks
 * append labels to one shared list, call its operations with the entity as first argument, notify,
 * and compare the list with the expected order. An entity must be initialised before notifications
 * reach it, and time passes through app.advance.
 */
#include "gvkit/GVEntity.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleRegistry.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/TimerControls.hpp"
#include "gvkit/TransitionControls.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Group.hpp"
#include "platform/runtime/Require.hpp"
#include "support/FakeAnimatable.hpp"
#include "support/TestApp.hpp"

using gv::GVEntity;
using gv::Table;
using gv::TablePtr;
using gv::Value;
using testing_support::TestApp;

namespace {

using Calls = std::vector<std::string>;

// Members are built from the top down, so app exists before the constructor body asks its runtime
// for the module registry.
struct EntityFixture : ::testing::Test {
    TestApp app;
    std::shared_ptr<GVEntity> entities;
    std::shared_ptr<gv::GVNotification> bus;
    std::shared_ptr<gv::GVTransitionImproved> tweens;
    Calls calls;

    EntityFixture() {
        // Registration comes first because the requireAs calls below look the modules up by name.
        zorvane::registerModules(app.runtime().modules());
        entities = platform::requireAs<GVEntity>("gvkit.GVEntity");
        bus = platform::requireAs<gv::GVNotification>("gvkit.GVNotification");
        tweens = platform::requireAs<gv::GVTransitionImproved>("gvkit.GVTransitionImproved");
        // init reads these globals to learn what to subscribe to, so all five are set before a
        // test calls it; with one of them nil, init throws.
        gv::setGlobal("kPauseNotification", "pause");
        gv::setGlobal("kResumeNotification", "resume");
        gv::setGlobal("kRestartNotification", "restart");
        gv::setGlobal("kGameOverNotification", "gameOver");
        gv::setGlobal("kExitGameNotification", "exitGame");
    }

    // Copies the label into the closure and ignores the arguments, so a hook leaves just its label
    // in calls. The closure keeps a pointer to the fixture.
    gv::FunctionPtr record(const std::string& call) {
        return gv::makeProcedure([this, call](const gv::Args&) { calls.push_back(call); });
    }
    // Labels tell entities apart in the shared list: hooks("a") logs "a:init", "a:pause",
    // "a:resume" and "a:finish".
    TablePtr hooks(const std::string& label) {
        return Table::of({{"onInit", record(label + ":init")},
                          {"onPause", record(label + ":pause")},
                          {"onResume", record(label + ":resume")},
                          {"onFinish", record(label + ":finish")}});
    }
    // Extends a fresh table but does not initialise it, so the entity hears no notification until
    // a test calls its init.
    TablePtr entity(const std::string& label) {
        return entities->extend(Table::make(), hooks(label));
    }
    // Puts the entity in front as the receiver: call(a, "startTimer", {"shot", 1000, f}) passes a,
    // "shot", 1000, f. The arguments are taken by value, so the insertion changes a local copy.
    static void call(const TablePtr& entity, const char* operation, gv::Args args = {}) {
        args.insert(args.begin(), Value(entity));
        entity->get(operation).call(args);
    }
    void notify(const char* name) { bus->notify(name); }
};

}  // namespace

TEST_F(EntityFixture, ExtendInstallsControlsOperationsAndHooks) {
    const auto object = Table::of({{"onFinish", record("own finish")}, {"onPause", record("own")}});
    // extend works in place and returns the object it was given, not a copy.
    EXPECT_EQ(entities->extend(object), object);
    EXPECT_TRUE(object->get("timerControls").toObject<gv::TimerControls>());
    EXPECT_TRUE(object->get("gvtransitions").toObject<gv::TransitionControls>());
    for (const char* field : {"startTimer", "stopAllTimers", "startTransition",
                              "cancelAllTransitions", "init", "doPause", "resume", "finish"}) {
        EXPECT_TRUE(object->get(field).isFunction()) << field;
    }
    // Both flags are false rather than nil right after extend, before init has run.
    EXPECT_EQ(object->get("initialized"), Value(false));
    EXPECT_EQ(object->get("finished"), Value(false));
    // Without hooks the object's own stay.
    EXPECT_TRUE(object->get("onFinish").isFunction());

    // Hooks replace all four: one they lack is cleared.
    const auto onlyInit = Table::of({{"onInit", record("init")}});
    entities->extend(object, onlyInit);
    EXPECT_EQ(object->get("onInit"), onlyInit->get("onInit"));
    EXPECT_TRUE(object->get("onFinish").isNil());
    EXPECT_TRUE(object->get("onPause").isNil());
}

TEST_F(EntityFixture, InitSubscribesOnceAndCallsOnInitBeforeTheFlag) {
    const auto a = entity("a");
    // Replacing the hook after extend works because init looks onInit up on the entity when it
    // runs. Reading the flag inside the hook shows it is set afterwards.
    a->set("onInit", gv::makeProcedure([&](const gv::Args& args) {
               calls.push_back("init, initialized " +
                               args.at(0).toTable()->get("initialized").describe());
           }));
    // The entity is extended but not yet initialised, so this notification must not reach its
    // onPause hook.
    notify("pause");
    EXPECT_TRUE(calls.empty());

    call(a, "init");
    // A second init has to do nothing. If it ran again, the hook's text and "a:pause" would both
    // appear twice below.
    call(a, "init");
    EXPECT_EQ(a->get("initialized"), Value(true));
    notify("pause");
    notify("resume");
    EXPECT_EQ(calls, (Calls{"init, initialized false", "a:pause", "a:resume"}));
}

TEST_F(EntityFixture, PauseAndResumeReachTimersAndTweensBeforeTheHooks) {
    const auto a = entity("a");
    call(a, "init");
    const auto timers = a->get("timerControls").toObject<gv::TimerControls>();
    // The timer and the tween both last 1000 ms and start at the same moment, so the same
    // arithmetic applies to both.
    call(a, "startTimer", {"shot", 1000, record("fired")});
    const auto sprite = std::make_shared<testing_support::FakeAnimatable>();
    gv::TweenParams move;
    move.x = 100;
    move.time = 1000;
    const auto tween = tweens->to(sprite, move);
    call(a, "startTransition", {"move", Value(tween)});

    // The checks sit inside the hook because its position in the sequence is what matters: by the
    // time it runs, the timer is already paused and the tween inactive.
    a->set("onPause", gv::makeProcedure([&](const gv::Args&) {
               calls.push_back("paused");
               EXPECT_TRUE(timers->pausedTimer("shot"));
               EXPECT_FALSE(tween->isActive());
           }));
    a->set("onResume", gv::makeProcedure([&](const gv::Args&) {
               calls.push_back("resumed");
               EXPECT_TRUE(timers->timer("shot"));
               EXPECT_TRUE(tween->isActive());
           }));

    // 400 of the 1000 ms pass before the pause, which leaves 600 ms for the timer and for the
    // tween.
    app.advance(400);
    notify("pause");
    const double x = sprite->get("x");
    // Far longer than the 600 ms left, so an unpaused tween would have moved on and an unpaused
    // timer would have fired.
    app.advance(5000);
    EXPECT_EQ(sprite->get("x"), x);
    notify("resume");
    // 400 + 550 = 950 ms of running time, 50 short of the end: "fired" must still be missing.
    app.advance(550);
    EXPECT_EQ(calls, (Calls{"a:init", "paused", "resumed"}));
    // 1050 ms of running time in total now, so the timer has fired and the sprite has reached its
    // target.
    app.advance(100);
    EXPECT_EQ(calls, (Calls{"a:init", "paused", "resumed", "fired"}));
    EXPECT_EQ(sprite->get("x"), 100);
}

TEST_F(EntityFixture, GameOverOrExitFinishesForGood) {
    // Both rounds share one bus, so subscriptions left over from the first ending would add
    // entries to the second round's list.
    for (const char* ending : {"gameOver", "exitGame"}) {
        calls.clear();
        const auto a = entity("a");
        const auto b = entity("b");
        call(a, "init");
        call(b, "init");
        call(a, "startTimer", {"shot", 500, record("fired")});
        notify(ending);
        // The entities finish in the order in which they were initialised.
        EXPECT_EQ(calls, (Calls{"a:init", "b:init", "a:finish", "b:finish"})) << ending;
        EXPECT_EQ(a->get("finished"), Value(true));

        calls.clear();
        app.advance(1000);  // the timer was stopped
        notify("pause");
        call(a, "init");  // a finished entity stays finished
        call(a, "finish");
        notify("pause");
        EXPECT_TRUE(calls.empty()) << ending;
    }
}

TEST_F(EntityFixture, FinishDropsOnlyThatEntitysSubscriptions) {
    const auto a = entity("a");
    const auto b = entity("b");
    call(a, "init");
    call(b, "init");
    call(a, "finish");
    notify("pause");
    EXPECT_EQ(calls, (Calls{"a:init", "b:init", "a:finish", "b:pause"}));
}

TEST_F(EntityFixture, RestartFinishesAndInitialisesAgain) {
    const auto a = entity("a");
    call(a, "init");
    call(a, "startTimer", {"shot", 500, record("fired")});
    notify("restart");
    // A restart is a finish followed by an init on the same entity, and it sets finished back to
    // false, unlike the two endings above.
    EXPECT_EQ(calls, (Calls{"a:init", "a:finish", "a:init"}));
    EXPECT_EQ(a->get("initialized"), Value(true));
    EXPECT_EQ(a->get("finished"), Value(false));

    // The 500 ms timer from before the restart would fire within this span, and an old
    // subscription would give a second "a:pause".
    app.advance(1000);  // nothing left from before
    notify("pause");
    EXPECT_EQ(calls, (Calls{"a:init", "a:finish", "a:init", "a:pause"}));
}

TEST_F(EntityFixture, RestartDuringTheRestartNotificationRunsOncePerEntity) {
    // Each entity registers again while the bus delivers "restart"; the new entries must not be
    // delivered by that same notification.
    const auto a = entity("a");
    const auto b = entity("b");
    const auto c = entity("c");
    for (const auto& e : {a, b, c}) call(e, "init");
    calls.clear();

    // The second round shows that registering again left one subscription per entity and kept the
    // order; a duplicate would repeat a finish and init pair.
    for (int round = 0; round < 2; ++round) {
        notify("restart");
        EXPECT_EQ(calls, (Calls{"a:finish", "a:init", "b:finish", "b:init", "c:finish", "c:init"}))
            << "round " << round;
        calls.clear();
    }
    notify("pause");
    EXPECT_EQ(calls, (Calls{"a:pause", "b:pause", "c:pause"}));
}

TEST_F(EntityFixture, InitNeedsEveryNotificationName) {
    const auto a = entity("a");
    // An empty Value is nil, which removes the name while the other four stay defined.
    gv::setGlobal("kGameOverNotification", Value());
    try {
        call(a, "init");
        ADD_FAILURE() << "init went on without a name";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(), "ERROR : GVEntity : init - kGameOverNotification is not defined");
    }
    EXPECT_EQ(a->get("initialized"), Value(false));
    // Nothing was registered, not even the names before the missing one.
    EXPECT_FALSE(bus->notify("pause"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EntityFixture, ADisplayGroupKeepsItsEntityFieldsInItsPropertyTable) {
    const auto group = platform::Group::create();
    EXPECT_EQ(entities->extend(group, hooks("group")), group);
    const auto fields = group->properties();
    EXPECT_TRUE(fields->get("timerControls").toObject<gv::TimerControls>());
    EXPECT_EQ(group->get("initialized"), Value(false));

    // Hooks are called with the group itself.
    Value heardWith;
    // The hook is replaced in the property table, where the operations look for it. It logs
    // nothing, which is why no "group:pause" appears in the list below.
    fields->set("onPause",
                gv::makeProcedure([&](const gv::Args& args) { heardWith = args.at(0); }));
    fields->get("init").call({Value(group)});
    notify("pause");
    EXPECT_EQ(heardWith, Value(group));
    notify("restart");
    notify("gameOver");
    EXPECT_EQ(calls, (Calls{"group:init", "group:finish", "group:init", "group:finish"}));
    EXPECT_EQ(group->get("finished"), Value(true));
}

TEST_F(EntityFixture, OperationsNeedARecordOrADisplayObject) {
    try {
        // Called on the module directly, since a number has no fields from which an operation
        // could be fetched.
        entities->init(Value(3));
        ADD_FAILURE() << "init took a number";
    } catch (const gv::AssertionError& e) {
        EXPECT_STREQ(e.what(),
                     "ERROR : GVEntity : init - the entity must be a record or a display object");
    }
}
