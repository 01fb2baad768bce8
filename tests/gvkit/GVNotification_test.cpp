/*
 * Checks a bus that calls listeners registered under a name, in order of registration, and
 * collects their results. A listener receives its target first if it has one, then the sender,
 * then the payload. The tests mostly register functions that write to a local log, notify, and
 * compare the log, so both the calls and their order are checked. Entries are weak, so a test
 * keeps its listeners and targets in local variables for as long as they should be called. The
 * later tests change the bus from inside a running notify, which works from the places it recorded
 * at the start.
 */
#include "gvkit/GVNotification.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ModuleRegistry.hpp"
#include "platform/core/Globals.hpp"
#include "platform/core/Table.hpp"
#include "platform/runtime/Require.hpp"
#include "support/TestApp.hpp"

using gv::Args;
using gv::FunctionPtr;
using gv::GVNotification;
using gv::NotificationBus;
using gv::Table;
using gv::Value;
using testing_support::TestApp;

namespace {

// A listener that logs "tag" and returns result.
FunctionPtr logging(std::vector<std::string>& log, std::string tag, Value result = {}) {
    // The log is captured by reference and must outlive the function, while tag and result are
    // copied into it.
    return gv::makeFunction([&log, tag, result](const Args&) {
        log.push_back(tag);
        return result;
    });
}

}  // namespace

TEST(GVNotification, LoadingPublishesTheModuleWhichSendsAsItself) {
    TestApp app;
    // The module has to be registered with the app's runtime before it can be required by name
    // below.
    zorvane::registerModules(app.runtime().modules());
    const auto module = platform::requireAs<GVNotification>("gvkit.GVNotification");
    ASSERT_NE(module, nullptr);
    // Loading also sets the global, and to the same object rather than a second bus.
    EXPECT_EQ(gv::global<GVNotification>("GVNotification"), module);

    Args heard;
    const auto listener = gv::makeFunction([&](const Args& args) {
        heard = args;
        return Value("done");
    });
    // An empty Value as target means that the listener has none, so its first argument is the
    // sender.
    module->registerListener("scoreChanged", Value(), listener);
    const auto results = module->notify("scoreChanged", {10, "extra"});
    ASSERT_TRUE(results.has_value());
    EXPECT_EQ(*results, std::vector<Value>{"done"});
    EXPECT_EQ(heard, (Args{Value(module), 10, "extra"}));
}

TEST(GVNotification, ListenersWithATargetReceiveItFirst) {
    const auto bus = GVNotification::create();
    const auto target = Table::make();
    Args withTarget;
    Args withoutTarget;
    const auto first = gv::makeFunction([&](const Args& a) {
        withoutTarget = a;
        return Value();
    });
    const auto second = gv::makeFunction([&](const Args& a) {
        withTarget = a;
        return Value(2);
    });
    bus->registerListener("n", Value(), first);
    bus->registerListener("n", target, second);

    const auto results = bus->notify("n", {"payload"});
    ASSERT_TRUE(results.has_value());
    // The first listener returned nothing: its place stays empty.
    EXPECT_EQ(*results, (std::vector<Value>{Value(), 2}));
    EXPECT_EQ(withoutTarget, (Args{Value(bus), "payload"}));
    // With a target, everything moves one place: the sender is second and the payload starts
    // third.
    EXPECT_EQ(withTarget, (Args{target, Value(bus), "payload"}));

    // Another sender is passed on as given.
    bus->notifyFrom("someone", "n");
    EXPECT_EQ(withTarget, (Args{target, "someone"}));
}

TEST(GVNotification, UnknownNamesAndEmptiedLists) {
    const auto bus = GVNotification::create();
    // A name without a list gives no value at all, unlike the emptied list below, which gives a
    // result with nothing in it.
    EXPECT_FALSE(bus->notify("never").has_value());

    std::vector<std::string> log;
    const auto f = logging(log, "f");
    bus->registerListener("n", Value(), f);
    bus->deregister("n", Value(), f);
    const auto results = bus->notify("n");
    ASSERT_TRUE(results.has_value());
    EXPECT_TRUE(results->empty());
}

TEST(GVNotification, DeregisterMatchesTargetAndListener) {
    struct Case {
        const char* what;
        const char* target;    // "T1", "T2" or nullptr
        const char* listener;  // "f", "g" or nullptr
        std::vector<std::string> remaining;
        bool listDropped;
    };
    // Five entries are registered in the order T1:f, T2:f, -:f, T1:g, -:g, where "-" has no
    // target. A row lists what is left of them: removing T1 with f takes out the first alone, and
    // removing f for every target takes out the first three.
    const Case cases[] = {
        {"target and listener", "T1", "f", {"T2:f", "-:f", "T1:g", "-:g"}, false},
        {"listener only, every target", nullptr, "f", {"T1:g", "-:g"}, false},
        {"target only, every listener", "T1", nullptr, {"T2:f", "-:f", "-:g"}, false},
        {"a target never matches an entry without",
         "T2",
         "g",
         {"T1:f", "T2:f", "-:f", "T1:g", "-:g"},
         false},
        {"neither drops the list", nullptr, nullptr, {}, true},
    };
    for (const auto& c : cases) {
        // A new bus for every row, since a deregistration would otherwise carry over into the next
        // one.
        const auto bus = GVNotification::create();
        const auto t1 = Table::make();
        const auto t2 = Table::make();
        std::vector<std::string> log;
        const auto tagged = [&](const Args& a, const std::string& l) {
            // The first argument is the target if there is one and otherwise the bus as sender,
            // which equals neither table and so gives "-".
            const std::string who = a.at(0) == Value(t1) ? "T1" : a.at(0) == Value(t2) ? "T2" : "-";
            log.push_back(who + ":" + l);
            return Value();
        };
        const auto fTagged = gv::makeFunction([&](const Args& a) { return tagged(a, "f"); });
        const auto gTagged = gv::makeFunction([&](const Args& a) { return tagged(a, "g"); });
        bus->registerListener("n", t1, fTagged);
        bus->registerListener("n", t2, fTagged);
        bus->registerListener("n", Value(), fTagged);
        bus->registerListener("n", t1, gTagged);
        bus->registerListener("n", Value(), gTagged);

        const Value target = !c.target                       ? Value()
                             : std::string(c.target) == "T1" ? Value(t1)
                                                             : Value(t2);
        const FunctionPtr listener = !c.listener                      ? nullptr
                                     : std::string(c.listener) == "f" ? fTagged
                                                                      : gTagged;
        // An empty target or a null listener matches every entry, which is why passing neither
        // removes everything.
        bus->deregister("n", target, listener);
        const auto results = bus->notify("n");
        // Dropping the list leaves the name unknown, so notify gives no value instead of an empty
        // result.
        EXPECT_EQ(!results.has_value(), c.listDropped) << c.what;
        EXPECT_EQ(log, c.remaining) << c.what;
    }
}

TEST(GVNotification, TheSamePairTwiceIsCalledTwiceAndRemovedAtOnce) {
    const auto bus = GVNotification::create();
    const auto target = Table::make();
    std::vector<std::string> log;
    const auto f = logging(log, "f");
    bus->registerListener("n", target, f);
    bus->registerListener("n", target, f);
    bus->notify("n");
    EXPECT_EQ(log, (std::vector<std::string>{"f", "f"}));
    // One call removes both entries, because it takes out every match and not just the first.
    bus->deregister("n", target, f);
    log.clear();
    bus->notify("n");
    EXPECT_TRUE(log.empty());
}

TEST(GVNotification, EntriesAreHeldWeakly) {
    const auto bus = GVNotification::create();
    std::vector<std::string> log;

    // A listener nothing else holds is gone at once, with its registration.
    bus->registerListener("n", Value(), logging(log, "orphan"));
    bus->registerListener("n", Table::make(), logging(log, "orphan with target"));

    // A target that goes away silences its entry, and the bus does not keep it alive.
    const auto kept = logging(log, "kept");
    auto target = Table::make();
    // Observes the table without owning it, so it can tell whether the bus holds a reference.
    const std::weak_ptr<Table> watch = target;
    bus->registerListener("n", target, kept);
    bus->registerListener("n", Value(), kept);
    // Two results for four registrations: the orphans leave no empty places behind.
    EXPECT_EQ(*bus->notify("n"), (std::vector<Value>{Value(), Value()}));
    EXPECT_EQ(log, (std::vector<std::string>{"kept", "kept"}));

    target.reset();
    EXPECT_TRUE(watch.expired());
    log.clear();
    // The listener itself is still alive, so its entry without a target goes on being called.
    EXPECT_EQ(bus->notify("n")->size(), 1u);
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
}

TEST(GVNotification, RegistrationsDuringANotifyWaitForTheNext) {
    const auto bus = GVNotification::create();
    std::vector<std::string> log;
    // Held here because the bus would not keep it: created inside the adder, it would be gone
    // before the next notify.
    const auto late = logging(log, "late");
    const auto adder = gv::makeFunction([&](const Args&) {
        log.push_back("adder");
        bus->registerListener("n", Value(), late);
        return Value();
    });
    bus->registerListener("n", Value(), adder);
    bus->notify("n");
    EXPECT_EQ(log, std::vector<std::string>{"adder"});
    log.clear();
    bus->notify("n");
    // The adder registers "late" again during this second run, and that new entry waits in turn,
    // so "late" appears once and not twice.
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "late"}));
}

// An object that restarts on "restart" deregisters and registers again; the running notify has
// recorded its places and calls it once.
TEST(GVNotification, AListenerThatRegistersItselfAgainRunsOncePerNotify) {
    const auto bus = GVNotification::create();
    const auto entity = Table::make();
    int restarts = 0;
    // Declared before it is assigned so that the lambda can name itself. The capture by reference
    // reads the pointer at call time and does not make the function own itself.
    FunctionPtr restart;
    restart = gv::makeFunction([&](const Args&) {
        ++restarts;
        bus->deregister("restart", entity, restart);
        bus->registerListener("restart", entity, restart);
        return Value();
    });
    bus->registerListener("restart", entity, restart);
    bus->notify("restart");
    // The new entry stands after the recorded places. Were it picked up by the running notify, it
    // would register itself again on every call and the loop would not end.
    EXPECT_EQ(restarts, 1);
    bus->notify("restart");
    EXPECT_EQ(restarts, 2);
}

TEST(GVNotification, RemovalsDuringANotify) {
    const auto bus = GVNotification::create();
    std::vector<std::string> log;
    const auto second = logging(log, "second");
    const auto third = logging(log, "third");

    // One by one: the removed entry is not called.
    const auto removeSecond = gv::makeFunction([&](const Args&) {
        log.push_back("first");
        bus->deregister("n", Value(), second);
        return Value();
    });
    bus->registerListener("n", Value(), removeSecond);
    bus->registerListener("n", Value(), second);
    bus->registerListener("n", Value(), third);
    bus->notify("n");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));

    // The whole list: the running notify still calls what it recorded.
    const auto bus2 = GVNotification::create();
    log.clear();
    const auto dropAll = gv::makeFunction([&](const Args&) {
        log.push_back("dropper");
        // With neither target nor listener given, this drops the whole list under the name.
        bus2->deregister("n");
        bus2->registerListener("n", Value(), third);  // a new list, not this notify's
        return Value();
    });
    bus2->registerListener("n", Value(), dropAll);
    bus2->registerListener("n", Value(), second);
    bus2->notify("n");
    // "second" still runs although its list is gone, and "third" does not, since it belongs to the
    // new list.
    EXPECT_EQ(log, (std::vector<std::string>{"dropper", "second"}));
    log.clear();
    bus2->notify("n");
    // The dropper is not in the new list, so this run does not drop anything.
    EXPECT_EQ(log, std::vector<std::string>{"third"});
}

// B removes A, which has already run, and notifies the same name again: neither the removal nor
// the inner notify may shift the places the outer notify recorded.
TEST(GVNotification, NestedNotifiesOfOneNameKeepTheirPlaces) {
    const auto bus = GVNotification::create();
    std::vector<std::string> log;
    const auto first = logging(log, "A");
    const auto third = logging(log, "C");
    const auto fourth = logging(log, "D");
    // Lets B nest just once; without it the inner notify would reach B again and recurse without
    // end.
    bool nested = false;
    const auto second = gv::makeFunction([&](const Args&) {
        log.push_back("B");
        if (!nested) {
            nested = true;
            bus->deregister("n", Value(), first);
            bus->notify("n");
        }
        return Value();
    });
    for (const auto& listener : {first, second, third, fourth}) {
        bus->registerListener("n", Value(), listener);
    }
    bus->notify("n");
    // The outer run logs A and B, the inner one B, C, D, and the outer one goes on with C, D. Had
    // removing A moved the outer places down by one, the outer run would have skipped C and logged
    // D alone.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "B", "C", "D", "C", "D"}));
    log.clear();
    bus->notify("n");
    EXPECT_EQ(log, (std::vector<std::string>{"B", "C", "D"}));
}

TEST(GVNotification, ABusDroppedByItsListenerFinishesTheNotify) {
    // Not const, because the listener resets this variable, which is the only owner of the bus.
    auto bus = GVNotification::create();
    const std::weak_ptr<NotificationBus> watch = bus;
    std::vector<std::string> log;
    const auto dropper = gv::makeFunction([&](const Args&) {
        bus.reset();
        return Value();
    });
    const auto after = logging(log, "after");
    bus->registerListener("n", Value(), dropper);
    bus->registerListener("n", Value(), after);
    // A raw pointer adds no reference, so the bus itself has to stay alive until the last listener
    // has returned.
    NotificationBus* const raw = bus.get();
    raw->notifyFrom("someone", "n");  // the first listener drops the only reference
    EXPECT_EQ(log, std::vector<std::string>{"after"});
    // Whatever kept the bus alive during the notify is released once it ends.
    EXPECT_TRUE(watch.expired());
}

TEST(GVNotification, AnErrorInAListenerStopsTheNotify) {
    const auto bus = GVNotification::create();
    std::vector<std::string> log;
    const auto thrower =
        gv::makeFunction([](const Args&) -> Value { throw std::runtime_error("x"); });
    const auto after = logging(log, "after");
    bus->registerListener("n", Value(), thrower);
    bus->registerListener("n", Value(), after);
    // The exception passes through notify to the caller, and the listeners after the thrower are
    // not called.
    EXPECT_THROW(bus->notify("n"), std::runtime_error);
    EXPECT_TRUE(log.empty());

    // The bus is whole afterwards.
    bus->deregister("n", Value(), thrower);
    // Without the thrower the same list runs normally, so the interrupted notify left nothing
    // behind that blocks a later one.
    EXPECT_EQ(bus->notify("n")->size(), 1u);
    EXPECT_EQ(log, std::vector<std::string>{"after"});
}

TEST(GVNotification, PrivateBusesAreSeparate) {
    TestApp app;
    const auto module = GVNotification::load();
    const auto first = GVNotification::create();
    const auto second = GVNotification::create();
    std::vector<std::string> log;
    const auto f = logging(log, "f");
    first->registerListener("n", Value(), f);
    // The name is unknown to the other bus and to the module's, since the lists are kept per bus.
    EXPECT_FALSE(second->notify("n").has_value());
    EXPECT_FALSE(module->notify("n").has_value());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(first->notify("n")->size(), 1u);
}

TEST(GVNotification, SignalBindsTheBusAndTheName) {
    const auto bus = GVNotification::create();
    Args heard;
    const auto listener = gv::makeFunction([&](const Args& a) {
        heard = a;
        return Value("ok");
    });
    bus->registerListener("timeChanged", Value(), listener);
    // The result is a callable that takes just the payload and passes it on with the bound sender
    // and name. The function given here decides where they go, and its reference to the bus must
    // stay valid while the callable is used.
    const auto fire = GVNotification::signal(
        Value(bus),
        [&](const Value& sender, const Value& name, const Args& payload) {
            return bus->notifyFrom(sender, name, payload);
        },
        "timeChanged");
    const auto results = fire({30, 1});
    ASSERT_TRUE(results.has_value());
    EXPECT_EQ(*results, std::vector<Value>{"ok"});
    // The bound bus arrives as the sender, followed by the payload given to the callable.
    EXPECT_EQ(heard, (Args{Value(bus), 30, 1}));
}
