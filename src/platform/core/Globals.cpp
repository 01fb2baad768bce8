/*
 * Keeps the global namespace in one table made on first use; a reset swaps in a new table, so a
 * pointer copied earlier still holds the old names.
 */
#include "platform/core/Globals.hpp"

namespace gv {

namespace {
TablePtr& storage() {
    static TablePtr table = Table::make();
    return table;
}
}  // namespace

const TablePtr& globals() {
    return storage();
}

void resetGlobals() {
    storage() = Table::make();
}

TablePtr globalTable(const std::string& name) {
    return globals()->table(name);
}

void setGlobal(const std::string& name, Value value) {
    globals()->set(name, std::move(value));
}

}  // namespace gv
