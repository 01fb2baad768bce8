/*
 * Fetches the global `GV` table and its `old` table, creating and storing either when missing, so
 * later calls share them.
 */
#include "gvkit/GVNamespace.hpp"

#include "platform/core/Globals.hpp"

namespace gv {

TablePtr gvNamespace() {
    auto gv = globalTable("GV");
    if (!gv) {
        gv = Table::make();
        setGlobal("GV", gv);
    }
    return gv;
}

TablePtr gvOld() {
    auto gv = gvNamespace();
    auto old = gv->table("old");
    if (!old) {
        old = Table::make();
        gv->set("old", old);
    }
    return old;
}

}  // namespace gv
