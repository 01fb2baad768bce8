#include "ModuleRegistry.hpp"

#include <memory>

#include "Constants.hpp"
#include "GVConfig.hpp"
#include "config.hpp"
#include "gvkit/GVColorTransition.hpp"
#include "gvkit/GVDevices.hpp"
#include "gvkit/GVMath.hpp"
#include "gvkit/GVNotification.hpp"
#include "gvkit/GVPausableTimer.hpp"
#include "gvkit/GVRequire.hpp"
#include "gvkit/GVScreenDimensions.hpp"
#include "gvkit/GVStateMachine.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GVTransition.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "gvkit/GVUtil.hpp"
#include "platform/runtime/Require.hpp"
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
    loader.add("gvkit.GVPausableTimer", [] { return gv::Value(gv::GVPausableTimer::load()); });
    loader.add("gvkit.GVTimer", [] {
        platform::require("gvkit.GVTable");
        return gv::Value(
            gv::GVTimer::load(platform::requireAs<gv::GVPausableTimer>("gvkit.GVPausableTimer")));
    });
    loader.add("gvkit.GVTransition", [] {
        platform::require("gvkit.GVTable");
        return gv::Value(gv::GVTransition::load());
    });
    loader.add("gvkit.GVColorTransition",
               [] { return gv::Value(std::make_shared<gv::GVColorTransition>()); });
    loader.add("gvkit.GVTransitionImproved", [] {
        platform::require("gvkit.GVTable");
        return gv::Value(std::make_shared<gv::GVTransitionImproved>());
    });
    loader.add("gvkit.GVMath", [] { return gv::Value(std::make_shared<gv::GVMath>()); });
    loader.add("gvkit.GVStateMachine",
               [] { return gv::Value(std::make_shared<gv::GVStateMachine>()); });
    loader.add("gvkit.GVScreenDimensions",
               [] { return gv::Value(std::make_shared<gv::GVScreenDimensions>()); });
    loader.add("gvkit.GVDevices", [] { return gv::Value(std::make_shared<gv::GVDevices>()); });
    loader.add("gvkit.GVUtil", [] { return gv::Value(std::make_shared<gv::GVUtil>()); });
    // The platform's widget library, served from the library's old folder as version "v1".
    loader.add("gvkit.old.widget-v1",
               [] { return gv::Value(std::make_shared<platform::WidgetLibrary>()); });
}

}  // namespace zorvane
