/*
 * Makes touch controls, passing on the optional group, or null when no options are given.
 */
#include "gvkit/GVTouchControl.hpp"

namespace gv {

TouchControlPtr GVTouchControl::newTouchControl(const TablePtr& options) {
    const auto group =
        options ? options->get("group").toObject<platform::DisplayObject>() : nullptr;
    return TouchControl::create(group);
}

}  // namespace gv
