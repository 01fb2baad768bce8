#pragma once

#include <string>

#include "platform/core/Globals.hpp"

namespace gv {

// A number global (a screen metric, say), or the fallback while it is absent or no number.
inline double globalNumber(const std::string& name, double fallback) {
    return globals()->get(name).toNumber().value_or(fallback);
}

}  // namespace gv
