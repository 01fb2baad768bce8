#pragma once

#include <memory>

#include "gvkit/StateButton.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace gv {

// The multi-state buttons, loaded by the module path "gvkit.GVStateButton".
class GVStateButton : public Module {
public:
    GVStateButton();

    // Options, completed in place: states [an empty list, shared] of push-button options, each
    // with an optional `state` name; initialState [1], an index or a name.
    std::shared_ptr<StateButton> newButton(const TablePtr& options);

    // `new` is `newCycling` here, as `new` is a C++ keyword.
    // A cycling button: one image button per state, of which the one of `defaultVisible` shows
    // first (none without it); a release inside the visible one shows the next state (the first
    // after the last), then calls that state's entry of `onReleaseArray`. A touch beginning on it
    // calls its entry of `onPressArray`. Options, read as they are: buttons (more than one
    // display object, the default looks), buttonsOver (the pressed looks, by index),
    // onPressArray, onReleaseArray, defaultVisible.
    static platform::GroupPtr newCycling(const TablePtr& options);

private:
    TablePtr defaults_;
};

}  // namespace gv
