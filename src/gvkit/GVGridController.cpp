/*
 * Fills in a caller's grid options from one shared set of defaults and builds the grid with the
 * stage's default configuration.
 */
#include "gvkit/GVGridController.hpp"

#include "gvkit/GVStage.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"

namespace gv {

GVGridController::GVGridController(std::shared_ptr<GVStage> stages) : stages_(std::move(stages)) {
    check(stages_ != nullptr, "GVGridController", "load", "GVStage is required");
    defaults_ = Table::of({
        {"width", 320},
        {"height", 480},
        {"offsetLeft", 0},
        {"offsetRight", 0},
        {"offsetTop", 0},
        {"offsetBottom", 0},
        {"xInitial", 0},
        {"yInitial", 0},
        {"loops", true},
    });
}

GridControllerPtr GVGridController::newGridController(const TablePtr& options) const {
    // Defaults fill only the keys the caller left out, so {width = 100} keeps 100 and gains height
    // 480.
    return GridController::create(
        GVTable::insertDefaultKeys(options ? options : Table::make(), defaults_),
        stages_->defaultConfiguration());
}

}  // namespace gv
