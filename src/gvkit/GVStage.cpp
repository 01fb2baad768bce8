/*
 * Creates streaming stages from an options table. The constructor computes a default configuration
 * from the screen once, and each new stage gets its missing settings from it, after which the
 * options are checked by type and handed on.
 */
#include "gvkit/GVStage.hpp"

#include "gvkit/GVTable.hpp"
#include "gvkit/ScreenArea.hpp"
#include "platform/core/Errors.hpp"

namespace gv {

GVStage::GVStage() {
    const auto screen = ScreenArea::current();
    // For a screen from 0 to 320 across, the left and right limits become -30 and 350.
    defaultConfiguration_ = Table::of({
        {"shouldAddItemOnUpdate", true},
        {"minimumBufferSize", 0},
        {"maximumBufferSize", 20},
        {"stageOffsetLeft", screen.left - kFrameMargin},
        {"stageOffsetRight", screen.right + kFrameMargin},
        {"stageOffsetTop", screen.top - kFrameMargin},
        {"stageOffsetBottom", screen.bottom + kFrameMargin},
    });
}

StreamingStagePtr GVStage::newStage(const TablePtr& options) const {
    const auto completed = GVTable::insertDefaultKeys(
        options ? options : Table::make(), Table::of({{"configuration", defaultConfiguration_}}));
    const Value group = completed->get("group");
    const auto displayGroup = group.toObject<platform::Group>();
    // The conversion gives null both for nil and for a wrong type, so nil is tested separately: a
    // missing group is accepted, any other non-group is refused.
    check(group.isNil() || displayGroup != nullptr, "GVStage", "new",
          "group must be a display group, got " + group.describe());
    const Value refill = completed->get("addItemParamsToBuffer");
    check(refill.isNil() || refill.isFunction(), "GVStage", "new",
          "addItemParamsToBuffer must be a function, got " + refill.describe());
    const auto configuration = completed->table("configuration");
    check(configuration != nullptr, "GVStage", "new", "configuration must be a table");
    // The copy keeps the running stage from changing the caller's table or the shared defaults.
    return StreamingStage::create(displayGroup, refill.toFunction(), GVTable::copy(configuration));
}

}  // namespace gv
