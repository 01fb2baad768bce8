/*
 * Checks how a dispatcher calls the listeners of an event name: in the order they were added,
 * either to the end or only until one returns true. Listeners may be functions, tables or handler
 * objects. The function listeners write a tag to a log, from which the tests read both the order
 * of the calls and which calls were left out.
 */
#include "platform/runtime/EventDispatcher.hpp"

#include <gtest/gtest.h>

#include "platform/core/Function.hpp"

using gv::Value;
using platform::EventDispatcher;

namespace {
// The log is held by reference and has to outlive the listener. `result` is the answer the
// dispatcher gets to whether the event was handled.
gv::FunctionPtr returning(std::vector<int>& log, int tag, Value result) {
    return gv::makeFunction([&log, tag, result](const gv::Args&) {
        log.push_back(tag);
        return result;
    });
}

struct Handler : gv::Object, gv::EventHandler {
    int heard = 0;
    Value handleEvent(const gv::TablePtr&) override {
        ++heard;
        return true;
    }
};
}  // namespace

TEST(EventDispatcher, AllListenersHearAndAnyTrueHandles) {
    EventDispatcher d;
    std::vector<int> log;
    d.addEventListener("key", returning(log, 1, Value()));
    d.addEventListener("key", returning(log, 2, true));
    d.addEventListener("key", returning(log, 3, false));
    // The true from listener 2 is not undone by the false from listener 3.
    EXPECT_TRUE(d.dispatchEvent(gv::makeEvent("key")));
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST(EventDispatcher, UntilHandledStopsAtTheFirstTrue) {
    EventDispatcher d;
    std::vector<int> log;
    d.addEventListener("touch", returning(log, 1, true));
    d.addEventListener("touch", returning(log, 2, true));
    EXPECT_TRUE(d.dispatchEvent(gv::makeEvent("touch"), EventDispatcher::Mode::UntilHandled));
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST(EventDispatcher, DuplicateAddsAreIgnoredAndRemovalDuringDispatchIsHonoured) {
    EventDispatcher d;
    std::vector<int> log;
    auto second = returning(log, 2, Value());
    auto first = gv::makeFunction([&](const gv::Args&) {
        log.push_back(1);
        // `second` is still registered when the dispatch starts, so a dispatcher that simply
        // walked a copy of its list would log 2 as well.
        d.removeEventListener("e", second);
        return Value();
    });
    d.addEventListener("e", first);
    d.addEventListener("e", first);
    d.addEventListener("e", second);
    EXPECT_EQ(d.listeners("e").size(), 2u);
    d.dispatchEvent(gv::makeEvent("e"));
    EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST(EventDispatcher, TableAndObjectListeners) {
    EventDispatcher d;
    auto table = gv::Table::make();
    int tableCalls = 0;
    // A table listener is looked up by the event's name and gets itself as first argument, the
    // event as second.
    table->set("ping", gv::makeFunction([&](const gv::Args& a) {
                   EXPECT_EQ(a[0], Value(table));
                   EXPECT_EQ(a[1].asTable()->stringOr("name", ""), "ping");
                   ++tableCalls;
                   return Value();
               }));
    auto handler = std::make_shared<Handler>();
    d.addEventListener("ping", table);
    d.addEventListener("ping", handler);
    // The table's function returns nil, so the true comes from the handler.
    EXPECT_TRUE(d.dispatchEvent(gv::makeEvent("ping")));
    EXPECT_EQ(tableCalls, 1);
    EXPECT_EQ(handler->heard, 1);
    EXPECT_FALSE(d.addEventListener("ping", Value(3)));
    table->set("ping", Value());  // break the cycle table -> function -> table
}
