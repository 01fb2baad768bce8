/*
 * Hands the one defaults table built by load to each new level list, together with the caller's
 * options.
 */
#include "gvkit/GVGameLevelsManager.hpp"

namespace gv {

std::shared_ptr<GVGameLevelsManager> GVGameLevelsManager::load() {
    auto module = std::make_shared<GVGameLevelsManager>();
    module->defaults_ =
        Table::of({{"key", kDefaultKey}, {"initialLevel", 1}, {"levels", Table::make()}});
    return module;
}

// Needs an object made by load, since defaults_ is null otherwise.
LevelsManagerPtr GVGameLevelsManager::newManager(const TablePtr& options) const {
    return LevelsManager::create(defaults_, options);
}

}  // namespace gv
