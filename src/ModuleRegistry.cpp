#include "ModuleRegistry.hpp"

#include <memory>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "config.hpp"
#include "gvkit/GVDevices.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVRequire.hpp"
#include "gvkit/GVScreenDimensions.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/widget/WidgetLibrary.hpp"

namespace zorvane {

void registerModules(platform::ModuleLoader& loader) {
    // The game's vocabulary and configuration.
    loader.add("Constants", [] { return gv::Value(std::make_shared<Constants>()); });
    loader.add("config", [] { return gv::Value(std::make_shared<Config>()); });
    loader.add("GVConfig", [] { return gv::Value(std::make_shared<GVConfig>()); });
    loader.add("gvkit.GVRequire", [&loader] { return gv::Value(gv::GVRequire::install(loader)); });
    loader.add("gvkit.GVTable", [] { return gv::Value(std::make_shared<gv::GVTable>()); });
    loader.add("gvkit.GVNotification", [] { return gv::Value(gv::GVNotification::load()); });
    loader.add("gvkit.GVScreenDimensions",
               [] { return gv::Value(std::make_shared<gv::GVScreenDimensions>()); });
    loader.add("gvkit.GVDevices", [] { return gv::Value(std::make_shared<gv::GVDevices>()); });
    loader.add("gvkit.GVUtil", [] { return gv::Value(std::make_shared<gv::GVUtil>()); });
    // The platform's widget library, served from the library's old folder as version "v1".
    loader.add("gvkit.old.widget-v1",
               [] { return gv::Value(std::make_shared<platform::WidgetLibrary>()); });
}

}  // namespace zorvane
