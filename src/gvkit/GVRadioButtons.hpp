#pragma once

#include <memory>

#include "gvkit/RadioButtons.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVStyle;

// Rows of radio buttons built from button styles, loaded by the module path
// "gvkit.GVRadioButtons".
class GVRadioButtons : public Module {
public:
    explicit GVRadioButtons(std::shared_ptr<GVStyle> style);

    // `new` is `newRow` here, as `new` is a C++ keyword.
    // Options, completed in place (absent counts as empty): buttonsParams [an empty list] of
    // pairs {selected state, deselected state}, each a state's options for newStateButton of
    // GVStyle; buttonOffset [{x = 100, y = 0}], the step from one button to the next;
    // onSelectButton, onDeselectButton; initialIndex [1], the button that starts selected. The
    // pairs' onRelease listeners are wrapped: the row selects or deselects first, then calls
    // them with the same event.
    std::shared_ptr<RadioButtons> newRow(const TablePtr& options);

private:
    std::shared_ptr<GVStyle> style_;
    TablePtr defaults_;
};

}  // namespace gv
