#pragma once

#include "platform/core/Table.hpp"

namespace gv {

// A record of its own holding the same fields as an event record. Controls that pass on a
// platform event under another name dispatch such a copy, so that the platform's record reaches
// its next listener as the platform made it.
inline TablePtr copyEvent(const TablePtr& event) {
    auto copy = Table::make();
    if (!event) return copy;
    for (const auto& [key, value] : event->entries()) copy->set(key, value);
    return copy;
}

}  // namespace gv
