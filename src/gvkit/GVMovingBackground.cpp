/*
 * Checks the options of a moving image strip, has `MovingBackground` create it and puts it on the
 * stage. One shared `GVUtil`, required at construction, is passed to each strip.
 */
#include "gvkit/GVMovingBackground.hpp"

#include "gvkit/GVUtil.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/Display.hpp"

namespace gv {

std::shared_ptr<GVMovingBackground> GVMovingBackground::load(std::shared_ptr<GVUtil> util) {
    auto module = std::make_shared<GVMovingBackground>(std::move(util));
    setGlobal("GVMovingBackground", Value(module));
    return module;
}

GVMovingBackground::GVMovingBackground(std::shared_ptr<GVUtil> util) : util_(std::move(util)) {
    check(util_ != nullptr, "GVMovingBackground", "load", "GVUtil is required");
}

MovingBackgroundPtr GVMovingBackground::newMovingBackground(const TablePtr& options) const {
    // This check must come first, since the next one already reads from the options.
    check(options != nullptr, "GVMovingBackground", "new", "options are required");
    check(options->get("velocity").isNumber(), "GVMovingBackground", "new",
          "velocity must be a number, got " + options->get("velocity").describe());
    auto strip = MovingBackground::create(options, util_);
    // Inserted after creation, so a strip whose creation throws never reaches the stage.
    platform::display::stageGroup()->insert(strip);
    return strip;
}

}  // namespace gv
