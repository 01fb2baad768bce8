#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gvkit/TableRow.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"
#include "platform/tween/TweenService.hpp"

namespace gv {

class GVTableView;

// One entry of a table view's item list: a data row, or the header of a category.
struct TableItem {
    static constexpr const char* kData = "data";
    static constexpr const char* kHeader = "header";

    Value objectData;  // the data row, or the category of a header
    std::string typeData = kData;
    double xInit = 0;
    double yInit = 0;    // where the item stands in the content
    double height = 0;   // the row size, or a header's height
    bool isHeader() const { return typeData == kHeader; }
};

// A vertical list shown in a fixed pool of rows: the row group (`listItems`) holds the pool in
// display order and moves up and down, its y being the content offset (0 at the top of the list,
// negative when scrolled down); rows leaving one end are refilled and moved to the other. The
// view stands at y = `top`. With categories it also holds one pinned header per category, above
// the rows. The behaviour (touches, momentum, spring-backs) lives in GVTableView, which acts on
// the view it built last.
class TableView : public platform::Group {
public:
    static constexpr double kHeaderHeight = 24;

    static std::shared_ptr<TableView> create(std::weak_ptr<GVTableView> module);

    // Stops momentum and tweens the content to the offset -y (kept between the end position and
    // 0) over `time` ms with out-quad easing, recycling rows on every frame. An empty list does
    // nothing.
    void scrollTo(double y = 0, double time = 400);
    // From now on, for every table view, a tapped row keeps its pressed look until another row
    // takes the highlight.
    void enableSelected();
    // Removes the per-frame handlers, cancels a spring-back and removes the rows from the display.
    void cleanUp();

    double top = 20;
    double bottom = 48;
    double rowSize = 60;
    double viewSize = 0;
    std::size_t numRender = 0;
    std::vector<TableItem> itemData;
    platform::GroupPtr listItems;  // the row group
    double listItemsYInit = 0;     // its resting offset at the top
    TablePtr renderParams;
    std::vector<platform::GroupPtr> c;  // the pinned category headers
    std::vector<double> headerOffsets;  // where each category's header item stands
    platform::EngineTweenPtr tween;     // the running spring-back or scroll
    std::optional<double> yVal;         // the y of the last scrollTo

    // The rows of the pool, in display order.
    std::vector<TableRowPtr> rows() const;
    // The height of the whole list.
    double contentLength() const;
    // The index of the first item at or below a content y (one past the last when none), and of
    // the last item at or above it (0 when none).
    std::size_t firstItemFrom(double y) const;
    std::size_t lastItemUpTo(double y) const;

    // "top", "bottom", "rowSize", "viewSize", "numRender", "listItems" and "yVal".
    Value get(std::string_view name) const override;

private:
    TableView() = default;
    std::weak_ptr<GVTableView> module_;
};

using TableViewPtr = std::shared_ptr<TableView>;

}  // namespace gv
