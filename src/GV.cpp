/*
 * Sets three globals and returns a new module; GVTransitionImproved must already be in the
 * globals, because the third is read from it.
 */
#include "GV.hpp"

#include "gvkit/GVLibraryModules.hpp"
#include "platform/core/Globals.hpp"

namespace zorvane {

std::shared_ptr<GV> GV::load() {
    gv::setGlobal("GVFB", gv::requireLibraryModule("GVFB"));
    gv::setGlobal("GVGameNetwork", gv::requireLibraryModule("GVGameNetwork"));
    gv::setGlobal("GVImprovedTransition", gv::globals()->get("GVTransitionImproved"));
    return std::make_shared<GV>();
}

}  // namespace zorvane
