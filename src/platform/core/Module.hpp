#pragma once

#include "platform/core/Object.hpp"

namespace gv {

// Base of every loadable module: a singleton made by its factory in the module registry and kept
// for the whole run.
class Module : public Object {};

}  // namespace gv
