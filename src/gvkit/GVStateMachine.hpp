#pragma once

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Turns a table into a table-driven finite state machine. A definition holds `initialState`,
// optional `initialParameters` and `states`: state name -> {onEnter, onExit, transitionTable},
// a transition being a state name or {state, onTransition}. The machine's operations and the
// current state's fields are put on the object, and actions are called with (object, params).
// Inputs that arrive while a transition runs are queued and applied afterwards in arrival order.
//
// An action that raises leaves the machine in the state it had reached, no longer on a
// transition, with the inputs queued meanwhile dropped; the error goes on to the caller.
class GVStateMachine : public Module {
public:
    // Installs the machine and loads the initial state; no action runs.
    static void addStateMachine(const TablePtr& object, const TablePtr& definition);

    // Sets `state` and copies that state's onEnter, onExit and transitionTable onto the object.
    static void loadState(const TablePtr& object, const Value& state);
    // Exit action, transition action, load the new state, enter action.
    static void setState(const TablePtr& object, const Value& state, const Value& onTransition,
                         const Value& params);
    // setState to the initial state, with the initial parameters when params are absent.
    static void resetState(const TablePtr& object, const Value& params = Value());
    static void enterState(const TablePtr& object, const Value& params);
    static void exitState(const TablePtr& object, const Value& params);
    // Applies one input through the current state's transition table.
    static void transitionWithInput(const TablePtr& object, const Value& input,
                                    const Value& params = Value());

    // The same operations in plain form.
    static void transitionMachineWithInput(const TablePtr& object, const Value& input,
                                           const Value& params = Value()) {
        transitionWithInput(object, input, params);
    }
    static void setMachineState(const TablePtr& object, const Value& state,
                                const Value& onTransition, const Value& params) {
        setState(object, state, onTransition, params);
    }
    static void enterMachineState(const TablePtr& object, const Value& params) {
        enterState(object, params);
    }
    static void exitMachineState(const TablePtr& object, const Value& params) {
        exitState(object, params);
    }
    static void loadMachineState(const TablePtr& object, const Value& state) {
        loadState(object, state);
    }
    static void resetMachineState(const TablePtr& object, const Value& params = Value()) {
        resetState(object, params);
    }
};

}  // namespace gv
