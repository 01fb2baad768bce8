#include "ModuleRegistry.hpp"

#include <memory>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "config.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVRequire.hpp"
#include "gvkit/GVTable.hpp"

namespace zorvane {

void registerModules(platform::ModuleLoader& loader) {
    // The game's vocabulary and configuration.
    loader.add("Constants", [] { return gv::Value(std::make_shared<Constants>()); });
    loader.add("config", [] { return gv::Value(std::make_shared<Config>()); });
    loader.add("GVConfig", [] { return gv::Value(std::make_shared<GVConfig>()); });
    loader.add("gvkit.GVRequire", [&loader] { return gv::Value(gv::GVRequire::install(loader)); });
    loader.add("gvkit.GVTable", [] { return gv::Value(std::make_shared<gv::GVTable>()); });
    loader.add("gvkit.GVNotification", [] { return gv::Value(gv::GVNotification::load()); });
}

}  // namespace zorvane
