#include "ModuleRegistry.hpp"

#include <memory>

#include "gvkit/GVNotification.hpp"
#include "gvkit/GVRequire.hpp"
#include "gvkit/GVTable.hpp"

namespace zorvane {

void registerModules(platform::ModuleLoader& loader) {
    loader.add("gvkit.GVRequire", [&loader] { return gv::Value(gv::GVRequire::install(loader)); });
    loader.add("gvkit.GVTable", [] { return gv::Value(std::make_shared<gv::GVTable>()); });
    loader.add("gvkit.GVNotification", [] { return gv::Value(gv::GVNotification::load()); });
}

}  // namespace zorvane
