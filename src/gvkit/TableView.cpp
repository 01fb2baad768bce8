/*
 * Implements the list's queries and hands its actions on. Scrolling, selection and clean-up go to
 * the module, which is held weakly, so once it is gone those calls do nothing. The lookups
 * binary-search the item list by each item's start and return indices counted from 1, which
 * requires the items to be kept in ascending order of yInit.
 */
#include "gvkit/TableView.hpp"

#include <algorithm>

#include "gvkit/GVTableView.hpp"

namespace gv {

std::shared_ptr<TableView> TableView::create(std::weak_ptr<GVTableView> module) {
    auto view = std::shared_ptr<TableView>(new TableView());
    view->module_ = std::move(module);
    view->listItems = platform::Group::create();
    view->insert(view->listItems);
    return view;
}

void TableView::scrollTo(double y, double time) {
    if (const auto module = module_.lock()) module->scrollTo(*this, y, time);
}

void TableView::enableSelected() {
    if (const auto module = module_.lock()) module->enableSelected();
}

void TableView::cleanUp() {
    if (const auto module = module_.lock()) module->cleanUp(*this);
}

// Children of the group that are not table rows are skipped, so the result can be shorter than the
// group.
std::vector<TableRowPtr> TableView::rows() const {
    std::vector<TableRowPtr> out;
    out.reserve(listItems->numChildren());
    for (const auto& child : listItems->children()) {
        if (auto row = std::dynamic_pointer_cast<TableRow>(child)) out.push_back(std::move(row));
    }
    return out;
}

double TableView::contentLength() const {
    return itemData.empty() ? 0 : itemData.back().yInit + itemData.back().height;
}

// Compares item starts only. With items starting at 0, 60 and 120, y 60 gives 2, y 61 gives 3 and
// y 121 gives 4, one past the last.
std::size_t TableView::firstItemFrom(double y) const {
    const auto at = std::lower_bound(itemData.begin(), itemData.end(), y,
                                     [](const TableItem& item, double v) { return item.yInit < v; });
    return static_cast<std::size_t>(at - itemData.begin()) + 1;
}

// With the same starts, y 60 and y 119 both give 2, and a negative y gives 0.
std::size_t TableView::lastItemUpTo(double y) const {
    const auto at = std::upper_bound(itemData.begin(), itemData.end(), y,
                                     [](double v, const TableItem& item) { return v < item.yInit; });
    return static_cast<std::size_t>(at - itemData.begin());
}

Value TableView::get(std::string_view name) const {
    if (name == "top") return top;
    if (name == "bottom") return bottom;
    if (name == "rowSize") return rowSize;
    if (name == "viewSize") return viewSize;
    if (name == "numRender") return numRender;
    if (name == "listItems") return Value(listItems);
    if (name == "yVal") return yVal ? Value(*yVal) : Value();
    return Group::get(name);
}

}  // namespace gv
