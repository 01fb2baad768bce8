#pragma once

#include <memory>
#include <vector>

#include "Screens/ScreenPregame/ItemCell.hpp"
#include "gvkit/ScrollList.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"
#include "platform/display/Group.hpp"

namespace zorvane {

// The item carousel: a horizontal scroll list with one ItemCell per item description, all
// sharing one selection. Options, completed from `optionDefaults` in place: x, y (the centre,
// `centerX` and `centerY` by default), xOffset (the margin on each side of every cell), items
// (the descriptions, in carousel order), imageSheet and sheetInfo (the cells' artwork),
// allowMultipleSelection (true) and minimumSelectedCells (0).
class ItemList : public gv::Module {
public:
    static gv::TablePtr optionDefaults();

    // Builds the carousel, inserts it into the parent and returns it. Its field `cells` lists
    // the cells in item order.
    static std::shared_ptr<gv::ScrollList> newItemList(const platform::GroupPtr& parent,
                                                       const gv::TablePtr& options);
    // The cells of a carousel made by newItemList, in item order.
    static std::vector<std::shared_ptr<ItemCell>> cells(const gv::ScrollList& carousel);
};

}  // namespace zorvane
