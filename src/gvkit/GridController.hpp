#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "gvkit/StreamingStage.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"

namespace gv {

class GVStyle;

// A grid index (column, row): counted from 1, without bounds either way. Column c spans x from
// (c - 1) * width to c * width in the group's coordinates, row r likewise downwards.
struct CellIndex {
    std::int64_t column = 0;
    std::int64_t row = 0;
    friend bool operator==(const CellIndex&, const CellIndex&) = default;
};

struct CellIndexHash {
    std::size_t operator()(const CellIndex& i) const {
        return std::hash<std::int64_t>()(i.column * 1000003 ^ i.row);
    }
};

// A streaming stage that lays an endless or bounded grid of equal cells under its group and
// keeps only the cells near the screen. Each cell shows the image of a cell description, chosen
// by its image index (the grid index wrapped into the table on an axis that loops), at the cell's
// centre plus {offsetX, offsetY} and a random share of {offsetXVariation, offsetYVariation}. A
// description without `image` gives an unseen placeholder. Made by GVGridController.
//
// Each update runs the stage's update (the tick always advances by 1), then widens the boundary
// to the insert frame and the cells on the stage, and buffers the unoccupied cells of that block
// and of a one-cell ring around it (on a bounded axis only those inside the table).
//
// The grid remembers each item's grid index from when it made it, so offsets of any size never
// clear another cell, and it keeps occupancy only for the cells that have items. A cell that
// waits in the buffer from one rebuild to the next keeps its params record.
class GridController : public StreamingStage {
public:
    // From options already completed by GVGridController, on a stage configured from the
    // margins and, for its other keys, the stage's defaults.
    static std::shared_ptr<GridController> create(const TablePtr& options,
                                                  const TablePtr& stageDefaults);

    double width() const { return width_; }
    double height() const { return height_; }
    std::int64_t rows() const { return rows_; }
    std::int64_t columns() const { return columns_; }
    double maxWidth() const { return static_cast<double>(columns_) * width_; }
    double maxHeight() const { return static_cast<double>(rows_) * height_; }
    const TablePtr& images() const { return images_; }
    // The boundary, unset until first computed.
    std::optional<std::int64_t> minCol() const { return minCol_; }
    std::optional<std::int64_t> maxCol() const { return maxCol_; }
    std::optional<std::int64_t> minRow() const { return minRow_; }
    std::optional<std::int64_t> maxRow() const { return maxRow_; }
    // Cells marked occupied at present.
    std::size_t occupiedCellCount() const { return occupied_.size(); }

    // Whether x loops, whether y loops.
    std::pair<bool, bool> getLoops() const { return {loopsX_, loopsY_}; }
    CellIndex indexForPosition(double x, double y) const;
    platform::Point positionForIndex(std::int64_t column, std::int64_t row) const;
    // The image index; either part is unset outside the table on an axis that does not loop.
    std::pair<std::optional<std::int64_t>, std::optional<std::int64_t>> imageIndexForIndex(
        std::int64_t column, std::int64_t row) const;
    // True while the cell has an item; false before it has had one and after it was removed.
    bool getOccupiedForColumnRow(std::int64_t column, std::int64_t row) const;
    void setOccupiedForColumnRow(bool occupied, std::int64_t column, std::int64_t row);
    // Buffers the cell's params unless it is occupied or has no image index.
    void addBufferParamsForColumnRow(std::int64_t column, std::int64_t row);
    void addIndexToBoundary(std::int64_t column, std::int64_t row);
    void updateBoundary();
    // Rebuilds the buffer from the boundary: the block, the ring's sides, then its corners.
    void updateBoundaryBuffer();
    // Empties the buffer and buffers the screen-sized area whose top-left corner is the point.
    void loadCoordinate(double x, double y);

protected:
    ItemPtr ownAddItem(const TablePtr& params) override;
    void ownRemoveItem(const ItemPtr& item) override;
    void ownUpdate(std::optional<double> tick) override;

private:
    GridController() = default;
    void build(const TablePtr& options, const TablePtr& stageDefaults);
    void readDescriptionTable(const TablePtr& images);
    TablePtr cellDescription(std::int64_t imageColumn, std::int64_t imageRow);
    ItemPtr makeCellImage(const Value& image, std::int64_t imageColumn, std::int64_t imageRow);
    bool columnInside(std::int64_t column) const { return column >= 1 && column <= columns_; }
    bool rowInside(std::int64_t row) const { return row >= 1 && row <= rows_; }

    std::shared_ptr<GVStyle> style_;  // makes the cells' images (newImage)
    TablePtr images_;
    FunctionPtr getImageForCoordinates_;
    FunctionPtr getZIndexForItem_;
    bool loopsX_ = true, loopsY_ = true;
    double width_ = 320, height_ = 480;
    std::int64_t rows_ = 0, columns_ = 0;
    std::optional<std::int64_t> minCol_, maxCol_, minRow_, maxRow_;
    std::unordered_set<CellIndex, CellIndexHash> occupied_;
    std::unordered_map<const platform::DisplayObject*, CellIndex> cellOfItem_;
    // The records buffered by the last rebuild, by cell: a cell that still waits at the next
    // rebuild keeps its record instead of a new one being made.
    std::unordered_map<CellIndex, TablePtr, CellIndexHash> records_;
    std::unordered_map<CellIndex, TablePtr, CellIndexHash> previousRecords_;
};

using GridControllerPtr = std::shared_ptr<GridController>;

}  // namespace gv
