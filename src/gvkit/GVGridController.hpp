#pragma once

#include <memory>

#include "gvkit/GridController.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Makes streamed tile grids.
class GVStage;

class GVGridController : public Module {
public:
    explicit GVGridController(std::shared_ptr<GVStage> stages);

    // Completes the options in place (absent options count as empty): `group` (required),
    // `images` (rows of cell descriptions by column) or else `getGridDimensions` (returns
    // {columns, rows}) with `getImageForCoordinates` (called with the grid, the image column and
    // the image row; returns that description), cell `width` 320 and `height` 480, the insert
    // margins `offsetLeft`/`Right`/`Top`/`Bottom` 0 (in cells beyond the screen's edges), the
    // remove margins `exitOffset...` (each unset one the matching insert margin), `xInitial` and
    // `yInitial` 0 (the area loaded first), `loops` true (or false, or {x, y}) and the optional
    // `getZIndexForItem` (called with the grid, the cell's object, its column and row; a number
    // is the position it is inserted at). Loads the first area and runs one update.
    GridControllerPtr newGridController(const TablePtr& options = nullptr) const;

private:
    std::shared_ptr<GVStage> stages_;
    TablePtr defaults_;
};

}  // namespace gv
