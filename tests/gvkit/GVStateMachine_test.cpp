/*
 * Tests a state machine that is installed on an ordinary table, here a door, and driven by inputs.
 * A fixture builds three states whose actions write to a shared log, so the tests can compare the
 * exact order of exit, transition and enter actions with the parameters they received. An input
 * that arrives while a transition is running waits in a queue on the same table and is applied
 * once that transition has finished. Several tests replace a state's actions after the machine is
 * installed, which works because the machine shares the states table.
 */
#include "gvkit/GVStateMachine.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"

using gv::GVStateMachine;
using gv::Table;
using gv::TablePtr;
using gv::Value;

namespace {

// A door: closed -> open on "push", open -> closed on "pull" with a transition action, and
// locked, which takes no input.
struct DoorFixture : ::testing::Test {
    std::vector<std::string> log;
    TablePtr door = Table::make();
    TablePtr states = Table::make();

    // Makes an action that logs its label and its parameters, as in "enter open 1". It also checks
    // that the first argument is the table the machine was installed on.
    Value action(const std::string& label) {
        return Value(gv::makeProcedure([this, label](const gv::Args& a) {
            EXPECT_EQ(a[0], Value(door));
            log.push_back(label + " " + a[1].describe());
        }));
    }
    TablePtr state(const std::string& name, TablePtr transitions) {
        auto record =
            Table::of({{"onEnter", action("enter " + name)}, {"onExit", action("exit " + name)}});
        // A null argument leaves the record without a transitionTable, which is how "locked" comes
        // to ignore inputs.
        if (transitions) record->set("transitionTable", transitions);
        states->set(name, record);
        return record;
    }

    // Shows both forms of a transition: "push" and "lock" map straight to a state name, while
    // "pull" maps to a record that carries the target state and an action to run on the way.
    DoorFixture() {
        state("closed", Table::of({{"push", "open"}, {"lock", "locked"}}));
        state("open", Table::of({{"pull", Value(Table::of({{"state", "closed"},
                                                           {"onTransition", action("swing")}}))}}));
        state("locked", nullptr);
        GVStateMachine::addStateMachine(door, Table::of({{"initialState", "closed"},
                                                         {"initialParameters", "init"},
                                                         {"states", Value(states)}}));
    }

    void send(const Value& input, const Value& params = Value()) {
        GVStateMachine::transitionWithInput(door, input, params);
    }
    std::string current() const { return door->get("state").describe(); }
};

}  // namespace

TEST_F(DoorFixture, StartsInTheInitialStateWithoutActions) {
    EXPECT_EQ(current(), "closed");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(door->get("states"), Value(states));  // shared, not copied
    // The current state's actions are also readable on the machine's own table.
    EXPECT_EQ(door->get("onEnter"), states->table("closed")->get("onEnter"));
    // The flag is nil until a transition has run; afterwards it reads false.
    EXPECT_EQ(door->get("machineIsOnTransition"), Value());
    for (const char* operation : {"loadState", "setState", "resetState", "enterState", "exitState",
                                  "transitionWithInput"}) {
        // The operations are stored on the table as functions, so they can also be called through
        // it with the table as first argument.
        EXPECT_TRUE(door->get(operation).isFunction()) << operation;
    }
}

TEST_F(DoorFixture, TransitionsRunTheirActionsInOrder) {
    send("push", 1);
    send("pull", 2);
    // "push" names its target directly and so logs no transition action. "pull" logs "swing"
    // between leaving the old state and entering the new one, and the three actions share the
    // parameter 2.
    EXPECT_EQ(log, (std::vector<std::string>{"exit closed 1", "enter open 1", "exit open 2",
                                             "swing 2", "enter closed 2"}));
    EXPECT_EQ(current(), "closed");
    EXPECT_EQ(door->get("machineIsOnTransition"), Value(false));
}

TEST_F(DoorFixture, UnknownInputsAndStatesWithoutATableChangeNothing) {
    // "closed" has no entry for "pull", and a nil input matches nothing either.
    send("pull");
    send(Value());
    EXPECT_EQ(current(), "closed");
    send("lock");
    // Drops the entries of the move to "locked", so an empty log afterwards proves that "push" ran
    // no action.
    log.clear();
    send("push");
    EXPECT_EQ(current(), "locked");
    EXPECT_TRUE(log.empty());
}

TEST_F(DoorFixture, InputsSentFromActionsAreQueuedInArrivalOrder) {
    // Lets the action send its inputs on the first entry alone. The queued "push" enters "open"
    // again, and sending from there too would keep the queue filled for ever.
    bool once = true;
    states->table("open")->set("onEnter", Value(gv::makeProcedure([&](const gv::Args& a) {
                                   log.push_back("entered open " + a[1].describe());
                                   if (!std::exchange(once, false)) return;
                                   send("pull", "first");
                                   send("push", "second");
                                   EXPECT_EQ(current(), "open");  // not yet applied
                               })));
    send("push", "start");
    // The running transition completes first. Then "pull" goes through all its actions with
    // "first" before "push" begins with "second".
    EXPECT_EQ(log, (std::vector<std::string>{"exit closed start", "entered open start",
                                             "exit open first", "swing first", "enter closed first",
                                             "exit closed second", "entered open second"}));
    EXPECT_EQ(current(), "open");
}

TEST_F(DoorFixture, ResetGoesThroughAFullTransitionToTheInitialState) {
    send("push");
    log.clear();
    // Called without parameters, the reset passes on the machine's initialParameters, "init".
    GVStateMachine::resetState(door);
    EXPECT_EQ(log, (std::vector<std::string>{"exit open init", "enter closed init"}));
    log.clear();
    // Parameters given by the caller replace the initial ones. The door is already closed here,
    // and its exit and enter actions run all the same.
    door->get("resetState").call({Value(door), "given"});
    EXPECT_EQ(log, (std::vector<std::string>{"exit closed given", "enter closed given"}));
}

TEST_F(DoorFixture, AbsentAndUnknownStatesAreErrors) {
    struct Case {
        Value state;
        const char* message;
    };
    const Case cases[] = {
        {Value(), "ERROR : GVUtil :  loadMachineState - Attempt to transition to nil state."},
        {Value("cellar"),
         "ERROR : GVUtil :  loadMachineState - Attempt to transition to unknown state cellar."},
    };
    for (const auto& c : cases) {
        try {
            GVStateMachine::setState(door, c.state, Value(), Value());
            // Reached when setState returns without throwing, which would otherwise let the case
            // pass unnoticed.
            FAIL() << c.state.describe();
        } catch (const gv::AssertionError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(DoorFixture, AnActionThatThrowsDoesNotLeaveTheMachineStuck) {
    bool fail = true;
    states->table("open")->set("onEnter", Value(gv::makeProcedure([&](const gv::Args&) {
                                   // Sent in the middle of a transition, so it is still waiting in
                                   // the queue when the exception leaves the action.
                                   send("pull");  // queued by the failing transition
                                   if (fail) throw std::runtime_error("boom");
                               })));
    EXPECT_THROW(send("push"), std::runtime_error);
    EXPECT_EQ(current(), "open");  // as far as it got
    // Were the flag still true, later inputs would be queued as if a transition were running and
    // never applied.
    EXPECT_EQ(door->get("machineIsOnTransition"), Value(false));
    // The waiting "pull" is discarded, not applied later.
    EXPECT_EQ(door->table("stateMachineQueue")->length(), 0u);
    fail = false;
    log.clear();
    send("pull");  // heard at once
    EXPECT_EQ(current(), "closed");
    EXPECT_EQ(log, (std::vector<std::string>{"exit open nil", "swing nil", "enter closed nil"}));
}

TEST_F(DoorFixture, LongChainsOfQueuedInputsDoNotNest) {
    // Each entry sends the next input: the chain is applied one input after another, where
    // nesting would need a stack frame per input.
    int sends = 30000;
    const auto bounce = Value(gv::makeProcedure([&](const gv::Args&) {
        // Sends the input that leads out of the state just entered. The post-decrement runs on
        // each entry: 30000 entries send, and the last one finds 0, sends nothing and leaves -1.
        if (sends-- > 0) send(current() == "open" ? "pull" : "push");
    }));
    for (const char* name : {"open", "closed"}) {
        states->table(name)->set("onEnter", bounce);
        // A nil removes the logging exit action, which the chain does not need.
        states->table(name)->set("onExit", Value());
    }
    // Replaces the "pull" record by a plain state name, so the chain runs no "swing" action.
    states->table("open")->set("transitionTable", Value(Table::of({{"pull", "closed"}})));
    send("push");
    EXPECT_EQ(sends, -1);
    // That makes 30001 transitions from "closed". An odd number of moves between two states ends
    // in the other one.
    EXPECT_EQ(current(), "open");  // the first input and 30000 more
    EXPECT_EQ(door->table("stateMachineQueue")->length(), 0u);
}
