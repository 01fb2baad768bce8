#include "ModuleRegistry.hpp"

#include <memory>

#include "gvkit/GVDevices.hpp"
#include "gvkit/GVScreenDimensions.hpp"
#include "platform/widget/WidgetLibrary.hpp"

namespace zorvane {

void registerModules(platform::ModuleLoader& loader) {
    loader.add("gvkit.GVScreenDimensions",
               [] { return gv::Value(std::make_shared<gv::GVScreenDimensions>()); });
    loader.add("gvkit.GVDevices", [] { return gv::Value(std::make_shared<gv::GVDevices>()); });
    // The platform's widget library, served from the library's old folder as version "v1".
    loader.add("gvkit.old.widget-v1",
               [] { return gv::Value(std::make_shared<platform::WidgetLibrary>()); });
}

}  // namespace zorvane
