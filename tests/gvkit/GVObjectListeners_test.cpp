/*
 * Checks how event listeners are listed and searched, first on the app's dispatcher through static
 * calls, then on display objects and a plain table through the functions found in the globals
 * table. The fixture builds a fresh app for each test and supplies two functions, a table and an
 * object as listeners. Tests add these in mixed orders and compare the answers with the very
 * values they added, without dispatching an event.
 */
#include "gvkit/GVObjectListeners.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ModuleRegistry.hpp"
#include "platform/core/EventListener.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Group.hpp"
#include "platform/display/Shape.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::GVObjectListeners;
using gv::Table;
using gv::Value;
using testing_support::TestApp;

namespace {

// A listener that is an object rather than a function or a table. Its answer is an empty Value, as
// the tests only register it and look it up.
struct Handler : gv::Object, gv::EventHandler {
    Value handleEvent(const gv::TablePtr&) override { return Value(); }
};

struct ListenersFixture : ::testing::Test {
    TestApp app;
    // Both procedures have the same empty body, so a search that tells them apart must compare
    // identity and not behaviour.
    Value first = Value(gv::makeProcedure([](const gv::Args&) {}));
    Value second = Value(gv::makeProcedure([](const gv::Args&) {}));
    Value record = Value(Table::make());
    Value handler = Value(std::make_shared<Handler>());

    ListenersFixture() { zorvane::registerModules(app.runtime().modules()); }
    platform::EventDispatcher& events() { return app.runtime().events(); }
};

}  // namespace

TEST_F(ListenersFixture, DispatcherListenersFunctionsFirst) {
    // Registered mixed; listed function listeners first, each kind in registration order.
    events().addEventListener("tap", record);
    // The calls add record, first, handler, second; the list must read first, second, record,
    // handler, so neither kind is reordered within itself.
    events().addEventListener("tap", first);
    events().addEventListener("tap", handler);
    events().addEventListener("tap", second);
    EXPECT_EQ(GVObjectListeners::getListenersForEvent(events(), "tap"),
              (std::vector<Value>{first, second, record, handler}));
    EXPECT_TRUE(GVObjectListeners::hasListenerForEvent(events(), "tap"));

    // Only objects, or only functions, count as well.
    events().addEventListener("key", record);
    events().addEventListener("enterFrame", first);
    EXPECT_TRUE(GVObjectListeners::hasListenerForEvent(events(), "key"));
    EXPECT_TRUE(GVObjectListeners::hasListenerForEvent(events(), "enterFrame"));

    // Removed listeners and names nobody listened to.
    events().removeEventListener("key", record);
    EXPECT_FALSE(GVObjectListeners::hasListenerForEvent(events(), "key"));
    EXPECT_FALSE(GVObjectListeners::hasListenerForEvent(events(), "never"));
    EXPECT_TRUE(GVObjectListeners::getListenersForEvent(events(), "never").empty());
}

// A function has to be looked for among functions, and a table or handler among objects. One
// function and one table are registered, each with an unregistered counterpart that must not be
// found.
TEST_F(ListenersFixture, EachKindIsSearchedInItsOwnList) {
    events().addEventListener("tap", first);
    events().addEventListener("tap", record);
    struct Case {
        const char* what;
        Value listener;
        bool found;
    };
    // The number and the empty Value are neither kind of listener; the search must answer false
    // for them and not throw.
    const Case cases[] = {
        {"registered function", first, true},
        {"other function", second, false},
        {"registered record", record, true},
        {"other record", Value(Table::make()), false},
        {"unregistered handler", handler, false},
        {"number", Value(1), false},
        {"nil", Value(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GVObjectListeners::isListenerOnObject(events(), "tap", c.listener), c.found)
            << c.what;
    }
    EXPECT_FALSE(GVObjectListeners::isListenerOnObject(events(), "other", first));
}

TEST_F(ListenersFixture, DisplayObjectListenersThroughTheGlobalFunctions) {
    ASSERT_TRUE(platform::requireAs<GVObjectListeners>("gvkit.GVObjectListeners"));
    const auto globals = gv::globals();
    const auto has = globals->get("hasListenerForEvent");
    const auto on = globals->get("isListenerOnObject");
    const auto list = globals->get("getListenersForEvent");

    const auto box = platform::Rect::create(10, 10);
    const auto group = platform::Group::create();
    group->insert(box);
    box->addEventListener("touch", record);
    // second goes in before first, so the expected order second, first, record can come only from
    // registration and not from when the functions were created.
    box->addEventListener("touch", second);
    box->addEventListener("touch", first);
    box->addEventListener("tap", handler);

    EXPECT_EQ(GVObjectListeners::getListenersForEvent(*box, "touch"),
              (std::vector<Value>{second, first, record}));
    const auto listed = list.call({Value(box), "touch"}).toTable();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->length(), 3u);
    // The returned table counts from 1: entry 1 is the first function added, and entry 3 is the
    // record, although it was added before both functions.
    EXPECT_EQ(listed->at(1), second);
    EXPECT_EQ(listed->at(3), record);

    EXPECT_EQ(has.call({Value(box), "tap"}), Value(true));
    EXPECT_EQ(has.call({Value(box), "enterFrame"}), Value(false));
    EXPECT_EQ(on.call({Value(box), "touch", first}), Value(true));
    EXPECT_EQ(on.call({Value(box), "touch", record}), Value(true));
    EXPECT_EQ(on.call({Value(box), "tap", handler}), Value(true));
    EXPECT_EQ(on.call({Value(box), "tap", first}), Value(false));

    // A group's listeners are its own, not its children's; an object that never had a listener
    // has none.
    EXPECT_EQ(has.call({Value(group), "touch"}), Value(false));
    EXPECT_TRUE(list.call({Value(group), "touch"}).toTable()->empty());
    EXPECT_FALSE(GVObjectListeners::hasListenerForEvent(*platform::Rect::create(1, 1), "touch"));
}

// A plain table with no listeners added must be accepted just as a display object is, with false
// or an empty table as the answer and not nil.
TEST_F(ListenersFixture, GlobalFunctionsOnAnObjectWithoutListeners) {
    ASSERT_TRUE(platform::requireAs<GVObjectListeners>("gvkit.GVObjectListeners"));
    const auto globals = gv::globals();
    const Value plain = Value(Table::make());
    EXPECT_EQ(globals->get("hasListenerForEvent").call({plain, "tap"}), Value(false));
    EXPECT_EQ(globals->get("isListenerOnObject").call({plain, "tap", first}), Value(false));
    const auto list = globals->get("getListenersForEvent").call({plain, "tap"}).toTable();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
}
