#include "ModuleRegistry.hpp"

#include <memory>

#include "gvkit/GVColorTransition.hpp"
#include "gvkit/GVMath.hpp"
#include "gvkit/GVPausableTimer.hpp"
#include "gvkit/GVStateMachine.hpp"
#include "gvkit/GVTable.hpp"
#include "gvkit/GVTimer.hpp"
#include "gvkit/GVTransition.hpp"
#include "gvkit/GVTransitionImproved.hpp"
#include "platform/runtime/Require.hpp"

namespace zorvane {

void registerModules(platform::ModuleLoader& loader) {
    loader.add("gvkit.GVTable", [] { return gv::Value(std::make_shared<gv::GVTable>()); });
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
}

}  // namespace zorvane
