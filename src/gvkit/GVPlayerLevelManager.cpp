/*
 * Publishes the curve type names as globals and builds the default options once at load; each new
 * manager is then made from the caller's options completed with them.
 */
#include "gvkit/GVPlayerLevelManager.hpp"

#include "gvkit/GVTable.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

std::shared_ptr<GVPlayerLevelManager> GVPlayerLevelManager::load() {
    for (const char* type :
         {ExperienceCurve::kGeometricProgression, ExperienceCurve::kLinearProgression,
          ExperienceCurve::kConstantProgression, ExperienceCurve::kTabledProgression}) {
        // The string serves as both name and value, so scripts can write a curve type without
        // quotes.
        setGlobal(type, type);
    }
    auto module = std::make_shared<GVPlayerLevelManager>();
    // Filled here and not in a constructor, so newManager relies on the module having been made by
    // load. There is no maxLevel entry, which leaves a missing one absent.
    module->defaults_ = Table::of({
        {"key", kDefaultKey},
        {"initialLevel", 1},
        {"minLevel", 0},
        {"initialExperience", 0},
        {"initialExperienceToLevelUp", 1500},
        {"experienceProgression", Table::of({{"type", ExperienceCurve::kGeometricProgression},
                                             {"params", Table::of({{"base", 1.32}})}})},
    });
    return module;
}

PlayerLevelManagerPtr GVPlayerLevelManager::newManager(const TablePtr& options) const {
    return PlayerLevelManager::create(GVTable::insertDefaultKeys(options, defaults_));
}

}  // namespace gv
