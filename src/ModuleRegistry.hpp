#pragma once

#include "platform/runtime/ModuleLoader.hpp"

namespace zorvane {

// Lists every module of the game, the library and the platform by its dotted name.
void registerModules(platform::ModuleLoader& loader);

}  // namespace zorvane
