#include "ModuleRegistry.hpp"

#include <memory>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "config.hpp"

namespace zorvane {

void registerModules(platform::ModuleLoader& loader) {
    // The game's vocabulary and configuration.
    loader.add("Constants", [] { return gv::Value(std::make_shared<Constants>()); });
    loader.add("config", [] { return gv::Value(std::make_shared<Config>()); });
    loader.add("GVConfig", [] { return gv::Value(std::make_shared<GVConfig>()); });
}

}  // namespace zorvane
