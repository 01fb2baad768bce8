/*
 * Turns a plain table into a state machine by storing both the operations and the machine's data
 * in it. An input is looked up in the current state's transition table, and a match runs the exit
 * action, the transition action, the loading of the new state and its enter action. Inputs sent by
 * those actions while an input is being applied are queued, and the outermost call works them off.
 */
#include "gvkit/GVStateMachine.hpp"

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"

namespace gv {

namespace {

// The resolver-era texts name their operation after a blank.
constexpr const char* kModule = "GVUtil";
constexpr const char* kLoadOperation = " loadMachineState";

void callAction(const Value& action, const TablePtr& object, const Value& params) {
    // Anything that is not a function is skipped, so enter, exit and transition actions are
    // optional.
    if (action.isFunction()) action.call({Value(object), params});
}

// One input applied to the current state, without the queue.
void applyInput(const TablePtr& object, const Value& input, const Value& params) {
    // While this is set, transitionWithInput only queues, so an action that sends an input does
    // not start a second transition inside this one.
    object->set("machineIsOnTransition", true);
    const auto table = object->table("transitionTable");
    const Value transition = table && !input.isNil() ? table->get(input) : Value();
    // An input without an entry is ignored: the state stays and no action runs.
    if (!transition.isNil()) {
        // An entry is either a record with state and onTransition or the bare state name; "open"
        // alone acts like a record with that state and no transition action.
        if (const auto record = transition.toTable()) {
            GVStateMachine::setState(object, record->get("state"), record->get("onTransition"),
                                     params);
        } else {
            GVStateMachine::setState(object, transition, Value(), params);
        }
    }
    object->set("machineIsOnTransition", false);
}

TablePtr freshQueue(const TablePtr& object) {
    auto queue = Table::make();
    object->set("stateMachineQueue", queue);
    return queue;
}

}  // namespace

void GVStateMachine::addStateMachine(const TablePtr& object, const TablePtr& definition) {
    check(object && definition, "GVStateMachine", "addStateMachine",
          "an object and a definition are required");
    // The stored functions take the object as their first argument and do not capture it, so the
    // table holds no reference to itself through them.
    auto method = [&](const char* name, Function::Body body) {
        object->set(name, makeFunction(std::move(body)));
    };
    method("loadState", [](const Args& a) {
        loadState(arg(a, 0).toTable(), arg(a, 1));
        return Value();
    });
    method("setState", [](const Args& a) {
        setState(arg(a, 0).toTable(), arg(a, 1), arg(a, 2), arg(a, 3));
        return Value();
    });
    method("resetState", [](const Args& a) {
        resetState(arg(a, 0).toTable(), arg(a, 1));
        return Value();
    });
    method("enterState", [](const Args& a) {
        enterState(arg(a, 0).toTable(), arg(a, 1));
        return Value();
    });
    method("exitState", [](const Args& a) {
        exitState(arg(a, 0).toTable(), arg(a, 1));
        return Value();
    });
    method("transitionWithInput", [](const Args& a) {
        transitionWithInput(arg(a, 0).toTable(), arg(a, 1), arg(a, 2));
        return Value();
    });
    object->set("initialState", definition->get("initialState"));
    object->set("initialParameters", definition->get("initialParameters"));
    object->set("states", definition->get("states"));
    freshQueue(object);
    // Only loads the initial state; its enter action does not run until enterState is called.
    loadState(object, definition->get("initialState"));
}

void GVStateMachine::loadState(const TablePtr& object, const Value& state) {
    check(!state.isNil(), kModule, kLoadOperation, "Attempt to transition to nil state.");
    const auto states = object->table("states");
    const auto record = states ? states->table(state) : nullptr;
    // Checked before anything is written, so a failed load leaves the current state's fields as
    // they were.
    check(record != nullptr, kModule, kLoadOperation,
          "Attempt to transition to unknown state " + state.describe() + ".");
    object->set("state", state);
    object->set("onEnter", record->get("onEnter"));
    object->set("onExit", record->get("onExit"));
    object->set("transitionTable", record->get("transitionTable"));
}

void GVStateMachine::setState(const TablePtr& object, const Value& state, const Value& onTransition,
                              const Value& params) {
    // The exit action must run before loadState, which overwrites onExit and onEnter with those of
    // the new state. If the target turns out to be unknown, the exit and transition actions have
    // already run. Called directly, outside an input, this does not set the transition flag, so
    // inputs sent by its actions are applied at once.
    exitState(object, params);
    callAction(onTransition, object, params);
    loadState(object, state);
    enterState(object, params);
}

void GVStateMachine::resetState(const TablePtr& object, const Value& params) {
    // Parameters given by the caller win over initialParameters, and the same ones reach both the
    // exit and the enter action.
    setState(object, object->get("initialState"), Value(),
             params.isNil() ? object->get("initialParameters") : params);
}

void GVStateMachine::enterState(const TablePtr& object, const Value& params) {
    callAction(object->get("onEnter"), object, params);
}

void GVStateMachine::exitState(const TablePtr& object, const Value& params) {
    callAction(object->get("onExit"), object, params);
}

void GVStateMachine::transitionWithInput(const TablePtr& object, const Value& input,
                                         const Value& params) {
    if (object->truthy("machineIsOnTransition")) {
        auto queue = object->table("stateMachineQueue");
        if (!queue) queue = freshQueue(object);
        queue->append(Table::of({{"input", input}, {"params", params}}));
        return;
    }
    try {
        applyInput(object, input, params);
        // Inputs queued by the actions are applied here, one after the other, rather than from
        // inside each other: a long chain of them cannot exhaust the stack.
        for (std::size_t next = 1;; ++next) {
            // Read again on each pass because actions can append while the loop runs. If the first
            // input queues B and C, and B queues D, the order is B, C, D, and the loop ends when
            // next is 4 and the length is 3.
            const auto queue = object->table("stateMachineQueue");
            if (!queue || next > queue->length()) break;
            const auto waiting = queue->at(next).toTable();
            applyInput(object, waiting->get("input"), waiting->get("params"));
        }
        // Applied entries are not removed one by one, so the queue is replaced here; otherwise the
        // next call would apply them again.
        freshQueue(object);
    } catch (...) {
        // Without clearing the flag, later inputs would only be queued and never applied. Inputs
        // still waiting are dropped, and the error goes on to the caller.
        object->set("machineIsOnTransition", false);
        freshQueue(object);
        throw;
    }
}

}  // namespace gv
