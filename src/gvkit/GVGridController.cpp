#include "gvkit/GVGridController.hpp"

#include "gvkit/GVTable.hpp"

namespace gv {

GVGridController::GVGridController() {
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
    return GridController::create(
        GVTable::insertDefaultKeys(options ? options : Table::make(), defaults_));
}

}  // namespace gv
