#pragma once

#include "platform/core/Table.hpp"

namespace gv {

// The library's namespace record, the global `GV`, created when absent.
TablePtr gvNamespace();
// Its inner record `old`, created when absent: the platform's own operations and values that the
// library replaced are kept here under their names.
TablePtr gvOld();

}  // namespace gv
