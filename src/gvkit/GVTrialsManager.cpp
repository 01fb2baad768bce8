/*
 * Fixes the default options when the module loads and fills the gaps in a caller's options from
 * them before TrialsManager is created, so giving kCreditTrial a new value later does not change
 * the default for managers made afterwards.
 */
#include "gvkit/GVTrialsManager.hpp"

#include "gvkit/GVTable.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

std::shared_ptr<GVTrialsManager> GVTrialsManager::load() {
    auto module = std::make_shared<GVTrialsManager>();
    module->defaults_ = Table::of({{"key", kDefaultKey},
                                   {"trialsCredit", globals()->get("kCreditTrial")},
                                   {"trialsForUpdate", 1},
                                   {"maxTrials", 50},
                                   {"minTrials", 0},
                                   {"updateTime", 10}});
    return module;
}

TrialsManagerPtr GVTrialsManager::newManager(const TablePtr& options) const {
    return TrialsManager::create(GVTable::insertDefaultKeys(options, defaults_));
}

}  // namespace gv
