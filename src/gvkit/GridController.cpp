/*
 * Lays a grid of cells on the streaming stage and decides which of them wait in its buffer. build
 * reads the options, sets the stage's frames and buffers a first screenful. Each ownUpdate then
 * runs the stage's part, recomputes the boundary from the insert frame and the items, and rebuilds
 * the buffer from that boundary. ownAddItem turns a cell's params into an item and marks the cell
 * occupied, and ownRemoveItem frees it again. occupied_ keeps cells with items out of the buffer,
 * and records_ carries the params of waiting cells from one rebuild to the next.
 */
#include "gvkit/GridController.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "gvkit/GVStyle.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GridPlaceholder.hpp"
#include "gvkit/ScreenArea.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/Require.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVGridController";

// A plain cast would round towards zero and put positions just left of the origin into the wrong
// cell: -0.5 must give -1, not 0.
std::int64_t floorIndex(double v) {
    return static_cast<std::int64_t>(std::floor(v));
}

// 1 + ((index - 1) mod n), the modulo floored, so every index maps into 1..n.
std::int64_t wrap(std::int64_t index, std::int64_t n) {
    // The remainder takes the sign of the dividend, hence the correction below. With n = 3, index
    // 4 gives 1, and index 0 gives m = -1 and so 3. n must not be zero, which build checks.
    const std::int64_t m = (index - 1) % n;
    return 1 + (m < 0 ? m + n : m);
}

std::string imageIndexText(std::int64_t column, std::int64_t row) {
    return "image index (column " + std::to_string(column) + ", row " + std::to_string(row) + ")";
}

// A number option (a size, or a margin in cells), or a fallback while it is unset.
double numberOption(const TablePtr& options, const char* key, double fallback) {
    // Only an unset option takes the fallback; a value that is not a number is an error.
    const Value v = options->get(key);
    if (v.isNil()) return fallback;
    const auto n = v.toNumber();
    check(n.has_value(), kModule, "newGridController",
          std::string(key) + " must be a number, got " + v.describe());
    return *n;
}

}  // namespace

std::shared_ptr<GridController> GridController::create(const TablePtr& options,
                                                       const TablePtr& stageDefaults) {
    auto grid = std::shared_ptr<GridController>(new GridController());
    // Runs once a shared_ptr owns the grid, because cellDescription calls shared_from_this, which
    // needs an owner.
    grid->build(options, stageDefaults);
    return grid;
}

void GridController::build(const TablePtr& options, const TablePtr& stageDefaults) {
    const Value groupValue = options->get("group");
    auto group = groupValue.toObject<platform::Group>();
    check(group != nullptr, kModule, "newGridController",
          "group must be a display group, got " + groupValue.describe());
    width_ = numberOption(options, "width", 320);
    height_ = numberOption(options, "height", 480);
    // indexForPosition divides by both sizes, so this has to hold before any position is looked
    // up.
    check(width_ > 0 && height_ > 0, kModule, "newGridController",
          "cells need a positive width and height");

    // The table of cell descriptions, or its size from the caller.
    images_ = options->table("images");
    // A table of images takes precedence: the two functions are not even read when it is given.
    if (images_) {
        readDescriptionTable(images_);
    } else {
        const auto dimensions = options->function("getGridDimensions");
        getImageForCoordinates_ = options->function("getImageForCoordinates");
        check(dimensions && getImageForCoordinates_, kModule, "newGridController",
              "without images, getGridDimensions and getImageForCoordinates are needed");
        const auto size = (*dimensions)({}).toTable();
        check(size != nullptr, kModule, "newGridController",
              "getGridDimensions must return the columns and the rows as a list");
        // A missing entry becomes 0 and fails the checks below; a fraction is cut off.
        columns_ = static_cast<std::int64_t>(size->numberOr(1, 0));
        rows_ = static_cast<std::int64_t>(size->numberOr(2, 0));
    }
    // These two checks cover both sources of the size and keep wrap from dividing by zero.
    check(rows_ >= 1, kModule, "newGridController", "the cell description table has no rows");
    check(columns_ >= 1, kModule, "newGridController", "the cell description table has no columns");
    getZIndexForItem_ = options->function("getZIndexForItem");

    const Value loops = options->get("loops");
    // A table sets each axis by its own key; any other value applies to both axes.
    if (const auto flags = loops.toTable()) {
        loopsX_ = flags->truthy("x");
        loopsY_ = flags->truthy("y");
    } else {
        loopsX_ = loopsY_ = loops.truthy();
    }

    // The stage's frames: the screen of this moment widened by the margins, in cells.
    const auto screen = ScreenArea::current();
    const auto option = [&](const char* key, double fallback) {
        return numberOption(options, key, fallback);
    };
    // Margins count in cells: with a width of 320 and the screen's left edge at 0, an offsetLeft
    // of 1 puts the left frame edge at -320. An exit margin that is unset takes the value of its
    // insert margin.
    const double left = option("offsetLeft", 0), right = option("offsetRight", 0);
    const double top = option("offsetTop", 0), bottom = option("offsetBottom", 0);
    auto configuration = Table::of({
        {"stageOffsetLeft", screen.left - left * width_},
        {"stageOffsetRight", screen.right + right * width_},
        {"stageOffsetTop", screen.top - top * height_},
        {"stageOffsetBottom", screen.bottom + bottom * height_},
        {"stageExitOffsetLeft", screen.left - option("exitOffsetLeft", left) * width_},
        {"stageExitOffsetRight", screen.right + option("exitOffsetRight", right) * width_},
        {"stageExitOffsetTop", screen.top - option("exitOffsetTop", top) * height_},
        {"stageExitOffsetBottom", screen.bottom + option("exitOffsetBottom", bottom) * height_},
    });
    // The stage's other keys keep the stage's defaults; the grid sets no refill.
    GVTable::insertDefaultKeys(configuration, stageDefaults);
    configure(std::move(group), nullptr, configuration);

    // ownUpdate rebuilds the buffer only after the stage's part, so the first screenful has to be
    // buffered before the first update.
    loadCoordinate(options->numberOr("xInitial", 0), options->numberOr("yInitial", 0));
    update();
}

void GridController::readDescriptionTable(const TablePtr& images) {
    rows_ = static_cast<std::int64_t>(images->length());
    const auto first = images->table(1);
    // The first row sets the width for the whole table. A longer row fails the length check below,
    // and a shorter one fails at its first missing description. An empty table leaves both counts
    // at 0, which build rejects.
    columns_ = first ? static_cast<std::int64_t>(first->length()) : 0;
    for (std::int64_t r = 1; r <= rows_; ++r) {
        const auto row = images->table(r);
        check(row != nullptr, kModule, "newGridController",
              "row " + std::to_string(r) + " of the cell description table is not a list");
        const auto length = static_cast<std::int64_t>(row->length());
        check(length <= columns_, kModule, "newGridController",
              "row " + std::to_string(r) + " has " + std::to_string(length) +
                  " descriptions, the first row " + std::to_string(columns_));
        for (std::int64_t c = 1; c <= columns_; ++c) {
            check(row->table(c) != nullptr, kModule, "newGridController",
                  "no cell description for " + imageIndexText(c, r));
        }
    }
}

CellIndex GridController::indexForPosition(double x, double y) const {
    // A border belongs to the cell right of it or below it: with a width of 320, x = 319 is in
    // column 1, 320 in column 2 and -1 in column 0.
    return {1 + floorIndex(x / width_), 1 + floorIndex(y / height_)};
}

platform::Point GridController::positionForIndex(std::int64_t column, std::int64_t row) const {
    // The centre of the cell: column 2 with a width of 320 gives 320 + 160 = 480, which
    // indexForPosition maps back to column 2.
    return {static_cast<double>(column - 1) * width_ + width_ / 2,
            static_cast<double>(row - 1) * height_ + height_ / 2};
}

std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>>
GridController::imageIndexForIndex(std::int64_t column, std::int64_t row) const {
    std::optional<std::int64_t> imageColumn, imageRow;
    // Each axis is decided alone. In a table of 3 columns, column 5 becomes 2 when x loops and
    // stays unset when it does not.
    if (loopsX_) {
        imageColumn = wrap(column, columns_);
    } else if (columnInside(column)) {
        imageColumn = column;
    }
    if (loopsY_) {
        imageRow = wrap(row, rows_);
    } else if (rowInside(row)) {
        imageRow = row;
    }
    return {imageColumn, imageRow};
}

bool GridController::getOccupiedForColumnRow(std::int64_t column, std::int64_t row) const {
    return occupied_.count({column, row}) != 0;
}

void GridController::setOccupiedForColumnRow(bool occupied, std::int64_t column, std::int64_t row) {
    // Only occupied cells keep an entry: an endless grid would otherwise remember every cell
    // it ever showed.
    if (occupied) {
        occupied_.insert({column, row});
    } else {
        occupied_.erase({column, row});
    }
}

void GridController::addBufferParamsForColumnRow(std::int64_t column, std::int64_t row) {
    if (getOccupiedForColumnRow(column, row)) return;
    const auto [imageColumn, imageRow] = imageIndexForIndex(column, row);
    if (!imageColumn || !imageRow) return;
    const CellIndex cell{column, row};
    // previousRecords_ holds entries only during a rebuild. Reusing the same table keeps whatever
    // has been written into it while the cell waited.
    if (const auto kept = previousRecords_.find(cell); kept != previousRecords_.end()) {
        addParamsToBuffer(kept->second);
        // The move comes after the buffer has been given the record, and the erase last, since
        // kept must stay valid until then.
        records_.emplace(cell, std::move(kept->second));
        previousRecords_.erase(kept);
        return;
    }
    // The params describe the bare cell. The offsets of its description come in only when
    // ownAddItem places the image.
    const auto centre = positionForIndex(column, row);
    auto params = Table::of({
        {"x", centre.x},
        {"y", centre.y},
        {"column", column},
        {"row", row},
        {"imageColumn", *imageColumn},
        {"imageRow", *imageRow},
        {"triggerX", centre.x},
        {"triggerY", centre.y},
        {"triggerWidth", width_},
        {"triggerHeight", height_},
    });
    addParamsToBuffer(params);
    records_.emplace(cell, std::move(params));
}

// Can only widen the boundary; an unset limit takes the index itself. Shrinking happens in
// updateBoundary, which assigns the limits afresh.
void GridController::addIndexToBoundary(std::int64_t column, std::int64_t row) {
    minCol_ = minCol_ ? std::min(*minCol_, column) : column;
    maxCol_ = maxCol_ ? std::max(*maxCol_, column) : column;
    minRow_ = minRow_ ? std::min(*minRow_, row) : row;
    maxRow_ = maxRow_ ? std::max(*maxRow_, row) : row;
}

void GridController::updateBoundary() {
    const RectBounds frame = getInsertFrame();
    const CellIndex a = indexForPosition(frame.left, frame.top);
    const CellIndex b = indexForPosition(frame.right, frame.bottom);
    minCol_ = std::min(a.column, b.column);
    maxCol_ = std::max(a.column, b.column);
    minRow_ = std::min(a.row, b.row);
    maxRow_ = std::max(a.row, b.row);
    for (const auto& item : items()) {
        // The stored index goes first because an offset can move an image into another cell: at a
        // width of 320, an item of column 1 with an offsetX of 200 stands at x = 360, which would
        // read as column 2.
        const auto stored = cellOfItem_.find(item.get());
        const CellIndex cell =
            stored != cellOfItem_.end() ? stored->second : indexForPosition(item->x(), item->y());
        addIndexToBoundary(cell.column, cell.row);
    }
}

void GridController::updateBoundaryBuffer() {
    // Before a boundary has been computed the buffer is left as it is.
    if (!minCol_ || !maxCol_ || !minRow_ || !maxRow_) return;
    const std::int64_t minCol = *minCol_, maxCol = *maxCol_, minRow = *minRow_, maxRow = *maxRow_;
    clearBuffer();
    // The old records must be set aside before any cell is added, so that
    // addBufferParamsForColumnRow can find them; records_ starts empty again.
    previousRecords_ = std::exchange(records_, {});

    // The block.
    for (std::int64_t r = minRow; r <= maxRow; ++r) {
        // Indexes outside a bounded table need no test here, because addBufferParamsForColumnRow
        // drops cells without an image index.
        for (std::int64_t c = minCol; c <= maxCol; ++c) addBufferParamsForColumnRow(c, r);
    }

    // The ring's sides: left, right, below, above.
    const std::int64_t left = minCol - 1, right = maxCol + 1;
    const std::int64_t below = maxRow + 1, above = minRow - 1;
    for (const std::int64_t c : {left, right}) {
        if (!loopsX_ && !columnInside(c)) continue;
        for (std::int64_t r = minRow; r <= maxRow; ++r) addBufferParamsForColumnRow(c, r);
    }
    for (const std::int64_t r : {below, above}) {
        if (!loopsY_ && !rowInside(r)) continue;
        for (std::int64_t c = minCol; c <= maxCol; ++c) addBufferParamsForColumnRow(c, r);
    }

    // The corners. With one axis looping, a corner still needs both of its indexes inside.
    const CellIndex corners[] = {{left, below}, {left, above}, {right, below}, {right, above}};
    for (const auto& corner : corners) {
        if ((loopsX_ && loopsY_) || (columnInside(corner.column) && rowInside(corner.row))) {
            addBufferParamsForColumnRow(corner.column, corner.row);
        }
    }
    // What is left belongs to cells that are now occupied or out of reach; their records are
    // dropped.
    previousRecords_.clear();
}

void GridController::loadCoordinate(double x, double y) {
    clearBuffer();
    // No rebuild follows here, so old records are forgotten and every cell gets new params.
    records_.clear();
    const CellIndex first = indexForPosition(x, y);
    // dx and dy tell how far the point lies inside its first cell, which may call for one more
    // column or row.
    const double dx = x - static_cast<double>(first.column - 1) * width_;
    const double dy = y - static_cast<double>(first.row - 1) * height_;
    const auto screen = ScreenArea::current();
    // With a screen of 800, a width of 320 and x = 100, dx is 100 and the count is 1 + ceil(580 /
    // 320) = 3; columns 1 to 3 reach to 960 and cover 100 to 900.
    const auto columns =
        1 + static_cast<std::int64_t>(std::ceil((screen.width - width_ + dx) / width_));
    const auto rows =
        1 + static_cast<std::int64_t>(std::ceil((screen.height - height_ + dy) / height_));
    for (std::int64_t c = first.column; c < first.column + columns; ++c) {
        for (std::int64_t r = first.row; r < first.row + rows; ++r)
            addBufferParamsForColumnRow(c, r);
    }
}

TablePtr GridController::cellDescription(std::int64_t imageColumn, std::int64_t imageRow) {
    TablePtr description;
    if (images_) {
        // The table is indexed by row and then column, while the caller's function takes the
        // column first.
        if (const auto row = images_->table(imageRow)) description = row->table(imageColumn);
    } else {
        const auto self = std::static_pointer_cast<GridController>(shared_from_this());
        description = (*getImageForCoordinates_)({Value(self), imageColumn, imageRow}).toTable();
    }
    // Applies to both sources: images_ is shared with the options, so an entry that build found
    // may be gone by now.
    check(description != nullptr, kModule, "addItem",
          "no cell description for " + imageIndexText(imageColumn, imageRow));
    return description;
}

StreamingStage::ItemPtr GridController::ownAddItem(const TablePtr& params) {
    const auto column = static_cast<std::int64_t>(params->numberOr("column", 0));
    const auto row = static_cast<std::int64_t>(params->numberOr("row", 0));
    const auto imageColumn = static_cast<std::int64_t>(params->numberOr("imageColumn", 0));
    const auto imageRow = static_cast<std::int64_t>(params->numberOr("imageRow", 0));
    // Keeps the boundary around the new cell until updateBoundary computes it again.
    addIndexToBoundary(column, row);
    setOccupiedForColumnRow(true, column, row);

    const auto description = cellDescription(imageColumn, imageRow);
    // Two draws for every cell, variation or not, so the sequence does not depend on the art.
    auto& random = platform::Runtime::current().random();
    // Separate statements fix the order of the draws: the first goes to x, the second to y. With
    // an offsetX of 10, an offsetXVariation of 40 and r1 = 0.5, dx is 30.
    const double r1 = random.real();
    const double r2 = random.real();
    const double dx =
        description->numberOr("offsetX", 0) + r1 * description->numberOr("offsetXVariation", 0);
    const double dy =
        description->numberOr("offsetY", 0) + r2 * description->numberOr("offsetYVariation", 0);
    const double x = params->numberOr("x", 0), y = params->numberOr("y", 0);

    ItemPtr item;
    const Value image = description->get("image");
    if (image.isNil()) {
        // A placeholder stands at the bare centre, without the offsets, and is not inserted into
        // the group.
        item = GridPlaceholder::create(group(), x, y, width_, height_);
    } else {
        item = makeCellImage(image, imageColumn, imageRow);
        // The position is set before getZIndexForItem_ is called, so that function sees the item
        // in its place. It is given the grid index, not the wrapped image index.
        item->setPosition(x + dx, y + dy);
        const Value position =
            getZIndexForItem_ ? (*getZIndexForItem_)({self(), Value(item), column, row}) : Value();
        if (const auto index = position.toNumber()) {
            // Positions start at 1. The clamp also keeps a negative number out of the unsigned
            // conversion, and 2.7 is cut to 2.
            group()->insert(static_cast<std::size_t>(std::max(1.0, *index)), item);
        } else {
            group()->insert(item);
        }
    }
    // The key is a bare address and does not keep the item alive, so ownRemoveItem has to erase
    // the entry; otherwise a later object at the same address could be taken for this one.
    cellOfItem_[item.get()] = {column, row};
    return item;
}

StreamingStage::ItemPtr GridController::makeCellImage(const Value& image, std::int64_t imageColumn,
                                                      std::int64_t imageRow) {
    // The style factory is reached when the first image is made: loading it loads this module.
    if (!style_) style_ = platform::requireAs<GVStyle>("gvkit.GVStyle");
    check(style_ != nullptr, kModule, "addItem", "cell images need GVStyle");
    ItemPtr made = style_->newImage(image);
    check(made != nullptr, kModule, "addItem",
          "the image of " + imageIndexText(imageColumn, imageRow) + " made no display object");
    return made;
}

void GridController::ownRemoveItem(const ItemPtr& item) {
    if (!item) return;
    item->removeSelf();
    CellIndex cell;
    if (const auto stored = cellOfItem_.find(item.get()); stored != cellOfItem_.end()) {
        cell = stored->second;
        cellOfItem_.erase(stored);
    } else {
        // Only for an item that ownAddItem did not record; its position is then the sole clue to
        // its cell.
        cell = indexForPosition(item->x(), item->y());
    }
    // From here on the next rebuild can buffer the cell again.
    setOccupiedForColumnRow(false, cell.column, cell.row);
}

void GridController::ownUpdate(std::optional<double>) {
    // The stage's part runs first and the given tick is ignored. The boundary and the buffer must
    // follow in this order, since the rebuild reads the limits, and both depend on which items are
    // on the stage by then.
    StreamingStage::ownUpdate(std::nullopt);
    updateBoundary();
    updateBoundaryBuffer();
}

}  // namespace gv
