/*
 * Publishes the lives event names as globals on load, then makes counters from options completed
 * with the defaults.
 */
#include "gvkit/GVGameLivesManager.hpp"

#include "gvkit/GVTable.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

std::shared_ptr<GVGameLivesManager> GVGameLivesManager::load() {
    setGlobal("kLivesEvent", LivesManager::kEventName);
    setGlobal("kLivesEventPhaseChanged", LivesManager::kPhaseChanged);
    setGlobal("kLivesEventPhaseEnded", LivesManager::kPhaseEnded);
    auto module = std::make_shared<GVGameLivesManager>();
    module->defaults_ = Table::of({{"lives", 1}, {"minLives", 0}});
    return module;
}

LivesManagerPtr GVGameLivesManager::newManager(const TablePtr& options) const {
    // The defaults go in before create sees the options; maxLives has none here.
    return LivesManager::create(GVTable::insertDefaultKeys(options, defaults_));
}

}  // namespace gv
