#pragma once

#include <memory>
#include <utility>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Items with numbered levels (`items` of `configGVUpgradableItems`: item name to {levels = {...}},
// each level naming the `product` whose ownership unlocks it). The current level is the highest
// one whose product is bought, 1 when none is. Uses the global `GVProducts`.
class GVUpgradableItems : public Module {
public:
    // (current level, number of levels).
    static std::pair<double, double> getCurrentLevelForItem(const Value& itemName);
    // A deep copy of the level entry with `name`, `currentLevel` and `maxLevel` added.
    static TablePtr getItem(const Value& itemName);
    // Nothing when the item is not configured.
    static TablePtr getItemLevel(const Value& itemName, double level);
};

}  // namespace gv
