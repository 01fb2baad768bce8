#include "ModuleRegistry.hpp"

namespace zorvane {

void registerModules(platform::ModuleLoader& loader) {
    (void)loader;
}

}  // namespace zorvane
