/*
 * Completes the caller's options with defaults, builds the parallax from them and the grid
 * controller, and puts it on the stage.
 */
#include "gvkit/GVParallax.hpp"

#include "gvkit/GVGridController.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"
#include "platform/display/Display.hpp"

namespace gv {

GVParallax::GVParallax(std::shared_ptr<GVGridController> grids) : grids_(std::move(grids)) {
    check(grids_ != nullptr, "GVParallax", "load", "GVGridController is required");
    defaults_ = Table::of({{"velocity", 1}, {"orientation", Table::of({{"x", -1}, {"y", 0}})}});
}

ParallaxPtr GVParallax::newParallax(const TablePtr& options) const {
    // Checked before the defaults go in, so a rejected call leaves the caller's table unchanged.
    check(options != nullptr && options->table("layers") != nullptr, "GVParallax", "new",
          "layers must be a list of layer options");
    // Must come before create, which receives this same table and not the defaults.
    GVTable::insertDefaultKeys(options, defaults_);
    auto parallax = Parallax::create(options, *grids_);
    platform::display::stageGroup()->insert(parallax);
    return parallax;
}

}  // namespace gv
