#pragma once

#include <string>

#include "platform/core/Value.hpp"

namespace gv {

// The library's module path for a module name: `libPath` of `configGV` ("gvkit." when absent)
// followed by the name.
std::string libraryModulePath(const std::string& name);

// Loads a library module for its load-time effects through the global loader. A module the
// platform does not know yet is skipped while no resolver stands in front of the loader (the
// resolver reports it itself); nil then.
Value requireLibraryModule(const std::string& name);

}  // namespace gv
