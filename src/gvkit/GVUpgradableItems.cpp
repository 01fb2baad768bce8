/*
 * Works out which level of an item the player owns and builds a record for it. The configuration
 * is read from its global on every call, and GVProducts answers whether a level's product is
 * bought. getItem first finds the current level and then lets getItemLevel build the record.
 */
#include "gvkit/GVUpgradableItems.hpp"

#include "gvkit/GVProducts.hpp"
#include "gvkit/GVTable.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVUpgradableItems";

TablePtr itemsOf(const char* operation) {
    const auto config = globalTable("configGVUpgradableItems");
    check(config != nullptr, kModule, operation, "configGVUpgradableItems not found!");
    return config->table("items");
}

TablePtr levelsOf(const TablePtr& items, const Value& itemName) {
    const auto item = items ? items->table(itemName) : nullptr;
    return item ? item->table("levels") : nullptr;
}

}  // namespace

std::pair<double, double> GVUpgradableItems::getCurrentLevelForItem(const Value& itemName) {
    const auto levels = levelsOf(itemsOf("getLevelForItem"), itemName);
    const std::size_t count = levels ? levels->length() : 0;
    // Searches from the top, so gaps do not matter: with the products of levels 1 and 3 bought,
    // the answer is 3.
    for (std::size_t level = count; level >= 1; --level) {
        const auto entry = levels->at(level).toTable();
        const auto product = entry ? GVProducts::getProduct(entry->get("product")) : nullptr;
        if (product && GVProducts::alreadyBoughtProduct(product)) {
            return {static_cast<double>(level), static_cast<double>(count)};
        }
    }
    // An item without configured levels ends here with (1, 0).
    return {1, static_cast<double>(count)};
}

TablePtr GVUpgradableItems::getItem(const Value& itemName) {
    // Called for its check alone, so a missing configuration is reported under getItem.
    itemsOf("getItem");
    return getItemLevel(itemName, getCurrentLevelForItem(itemName).first);
}

TablePtr GVUpgradableItems::getItemLevel(const Value& itemName, double level) {
    const auto levels = levelsOf(itemsOf("getItemLevel"), itemName);
    if (!levels) return nullptr;
    const auto entry = levels->get(level).toTable();
    auto record = entry ? GVTable::copy(entry) : Table::make();
    // Set on the copy, so the configuration stays unchanged.
    record->set("name", itemName);
    record->set("currentLevel", level);
    record->set("maxLevel", static_cast<double>(levels->length()));
    return record;
}

}  // namespace gv
