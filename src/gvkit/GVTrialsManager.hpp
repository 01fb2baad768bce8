#pragma once

#include <memory>

#include "gvkit/TrialsManager.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Makes trials counters refilled by the wall clock (see TrialsManager). The default credit is
// the global `kCreditTrial` as it stood when the module loaded.
class GVTrialsManager : public Module {
public:
    static constexpr const char* kDefaultKey = "kTrialsManagerDefaultKey";

    // Makes the module, reading the default credit.
    static std::shared_ptr<GVTrialsManager> load();

    // The operation `new`: completes the options in place (key, trialsCredit, trialsForUpdate 1,
    // maxTrials 50, minTrials 0, updateTime 10 s); the table becomes the manager's params.
    // Touches no settings. Asserts when updateTime is not above 0 or the credit is not held.
    TrialsManagerPtr newManager(const TablePtr& options = nullptr) const;

private:
    TablePtr defaults_;
};

}  // namespace gv
