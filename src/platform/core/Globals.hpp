#pragma once

#include <memory>
#include <string>

#include "platform/core/Table.hpp"

namespace gv {

// The global namespace: constants, configuration tables and every published module live here
// under their names.
const TablePtr& globals();

// Replaces the namespace by an empty one (a fresh application run, or a test's own world).
void resetGlobals();

// The global `name` as a service of type T; empty when the global is absent or of another type.
template <class T>
std::shared_ptr<T> global(const std::string& name) {
    return globals()->get(name).template toObject<T>();
}

// The global `name` as a table; empty when absent or not a table.
TablePtr globalTable(const std::string& name);

// Stores a global; storing nil removes it.
void setGlobal(const std::string& name, Value value);

}  // namespace gv
