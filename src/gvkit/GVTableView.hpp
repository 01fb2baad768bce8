#pragma once

#include <memory>
#include <optional>

#include "gvkit/TableView.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace platform {
class Runtime;
}

namespace gv {

// The recycled-row table view, loaded by the module path "gvkit.GVTableView". The module keeps
// the touch, momentum and highlight state of the one live table view, the one built last: a row
// is dragged with the finger, the list keeps moving after the release and slows down by
// friction, springs back when pulled past its top or more than half a row past its end, and a
// still press of more than 100 ms shows a row's pressed look. A tap (a touch that ends on the row
// less than 10 units from where it began) calls the release listener with the touch event.
class GVTableView : public Module {
public:
    static constexpr double kTapDistance = 10;
    static constexpr double kHighlightDelayMs = 100;
    static constexpr double kSpringBackMs = 400;
    static constexpr double kFriction = 0.9;
    static constexpr double kStopVelocity = 0.01;

    GVTableView();
    ~GVTableView() override;

    // Options, read as they are: data (required; strings for the default content, else what the
    // callback takes), default and over (image files of a row's normal and pressed looks, at
    // bgWidth x bgHeight), onRelease, top [20], bottom [48], offsetX [0] (the images' left
    // edge), rowSize [60], backgroundColor ({r, g, b}), callback (data row -> display object;
    // a white bold text of the row by default), cat (the field of a data row holding its
    // category; the list is then grouped under headers in the order of `order`, to which the
    // categories found are appended). The new view becomes the live one; the previous one's
    // momentum and spring-back stop.
    TableViewPtr newList(const TablePtr& options);
    // One row from {data, default, over, bgWidth, bgHeight, onRelease, top, bottom,
    // backgroundColor, callback (required), offsetX, id}, its touch handler registered.
    TableRowPtr newListItem(const TablePtr& params);
    // Without a row, a new row for the item; with one, the row refilled with the item. The row's
    // id becomes the index.
    TableRowPtr render(const TableRowPtr& row, const TableItem& item, std::size_t index);
    // Rows for the first items, in place.
    void createRender(TableView& view);
    // Moves the rows that left the view area to the other end, refilled.
    void updateRender(TableView& view);
    // Whether some value of the table equals the value.
    static bool in_table(const Value& value, const TablePtr& table);

    void scrollTo(TableView& view, double y, double time);
    void enableSelected() { selectedMode_ = true; }
    void cleanUp(TableView& view);

    // The module state, for a look from outside.
    TableViewPtr currentView() const { return current_.lock(); }
    double velocity() const { return velocity_; }
    bool selectedMode() const { return selectedMode_; }
    TableRowPtr highlightedRow() const { return highlighted_.lock(); }

private:
    Value rowTouch(const TableRowPtr& row, const TablePtr& event);
    void touchBegan(TableView& view, const TableRowPtr& row, const TablePtr& event);
    void touchMoved(TableView& view, const TableRowPtr& row, const TablePtr& event);
    Value touchEnded(TableView& view, const TableRowPtr& row, const TablePtr& event);

    void showHighlight(double time);
    void trackVelocity(double time);
    void scrollList(double time);
    void moveCat(TableView& view);
    void springBack(TableView& view, double offset);
    void stopMomentum();
    void stopHandlers();
    void afterTweens();

    platform::DisplayObjectPtr contentFor(const TableItem& item, const TablePtr& params);
    std::vector<TableItem> itemsOf(const TablePtr& options, double rowSize);
    platform::GroupPtr newHeader(const Value& category, double width);
    void shiftRows(TableView& view, std::size_t from, std::size_t to);

    void addFrameHandler(const FunctionPtr& handler);
    void removeFrameHandler(const FunctionPtr& handler);

    platform::Runtime* runtime_;
    int tweenStep_ = 0;

    std::weak_ptr<TableView> current_;
    double velocity_ = 0;  // content units per ms
    double momentumClock_ = 0;
    double trackingClock_ = 0;
    std::optional<double> lastOffset_;
    double pressTime_ = 0;
    std::weak_ptr<TableRow> pending_;      // the row whose highlight waits for the press time
    std::weak_ptr<TableRow> highlighted_;  // the row that shows its pressed look
    bool selectedMode_ = false;
    double startPos_ = 0, prevPos_ = 0, delta_ = 0;

    FunctionPtr momentum_;
    FunctionPtr tracking_;
    FunctionPtr highlight_;
    FunctionPtr sticky_;
};

}  // namespace gv
