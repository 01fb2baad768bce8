#pragma once

#include "gvkit/TouchControl.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Makes touch controls. Publishes nothing.
class GVTouchControl : public Module {
public:
    // The operation `new`: options (optional) with `group`, the display object whose touches
    // drive the control.
    static TouchControlPtr newTouchControl(const TablePtr& options = nullptr);
};

}  // namespace gv
