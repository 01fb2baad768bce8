/*
 * Turns a list of item descriptions into a horizontal scroll list of cells that share one
 * selection record. The scroll list calls a builder for the cells, and each new cell is also
 * appended to a table stored on the carousel as its "cells" property. The second function reads
 * that property back into a typed vector.
 */
#include "Screens/ScreenPregame/ItemList.hpp"

#include "Screens/ScreenGame/GameServices.hpp"
#include "gvkit/GVScrollList.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/display/Display.hpp"

namespace zorvane {

// The centre is read from the screen at each call, so the defaults follow its current measures.
gv::TablePtr ItemList::optionDefaults() {
    const auto screen = game::screen();
    return gv::Table::of({
        {"x", screen.centerX},
        {"y", screen.centerY},
        {"xOffset", 0},
        {"items", gv::Table::make()},
        {"allowMultipleSelection", true},
        {"minimumSelectedCells", 0},
    });
}

std::shared_ptr<gv::ScrollList> ItemList::newItemList(const platform::GroupPtr& parent,
                                                      const gv::TablePtr& options) {
    const auto o = gv::GVTable::insertDefaultKeys(options, optionDefaults());
    const auto items = o->table("items");
    const auto sheet = o->get("imageSheet").toObject<platform::ImageSheet>();
    const auto sheetInfo = o->table("sheetInfo");
    // One record per carousel: each cell receives the same pointer, which is how a tick in one can
    // clear another, while separate carousels stay independent.
    auto selection = std::make_shared<ItemSelection>();
    selection->allowMultipleSelection = o->truthy("allowMultipleSelection");
    selection->minimumSelectedCells = o->numberOr("minimumSelectedCells", 0);

    const auto cells = gv::Table::make();
    // The index counts from 1, like the items table. The builder captures by value because the
    // scroll list receives it as a function object of its own.
    const auto builder = gv::makeFunction([=](const gv::Args& args) {
        const auto index = static_cast<std::size_t>(gv::arg(args, 0).toNumber().value_or(0));
        auto cell = ItemCell::create(items->at(index).toTable(), sheet, sheetInfo, selection);
        cells->append(gv::Value(cell));
        return gv::Value(cell);
    });
    auto carousel = gv::GVScrollList::newHorizontalScrollList(gv::Value(items->length()),
                                                              gv::Value(builder), gv::Value(),
                                                              gv::Table::of({
                                                                  {"centerX", o->get("x")},
                                                                  {"centerY", o->get("y")},
                                                                  {"xOffset", o->get("xOffset")},
                                                              }),
                                                              gv::Value());
    carousel->properties()->set("cells", gv::Value(cells));
    (parent ? parent : platform::display::stageGroup())->insert(carousel);
    return carousel;
}

std::vector<std::shared_ptr<ItemCell>> ItemList::cells(const gv::ScrollList& carousel) {
    std::vector<std::shared_ptr<ItemCell>> out;
    // A scroll list without the property gives an empty vector, and entries that are not item
    // cells are skipped.
    if (const auto list = carousel.property("cells").toTable()) {
        for (std::size_t i = 1; i <= list->length(); ++i) {
            if (auto cell = list->at(i).toObject<ItemCell>()) out.push_back(std::move(cell));
        }
    }
    return out;
}

}  // namespace zorvane
