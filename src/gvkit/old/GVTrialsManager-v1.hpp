#pragma once

#include <memory>

#include "gvkit/TrialsRecord.hpp"
#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// The first trials counter: one per game, kept in the module itself, refilled upwards only, its
// clock under the fixed settings key "kTrialsManagerKey". Served for version "v1" of
// GVTrialsManager.
class GVTrialsManagerV1 : public Module {
public:
    static constexpr const char* kKey = "kTrialsManagerKey";

    // Makes the module with the default options (trialsCredit = the global `kCreditTrial` as it
    // stands now, trialsForUpdate 1, maxTrials 50, updateTime 10 s).
    static std::shared_ptr<GVTrialsManagerV1> load();
    GVTrialsManagerV1();

    // Completes the options in place and keeps them as params; starts the clock now when the
    // settings hold no record. Asserts when updateTime is not above 0 or the credit is not held.
    void init(const TablePtr& options = nullptr);
    // Refills for the whole intervals since the last refill in one change: the new stamp is
    // saved first, then the count.
    void check();
    // One interval's refill, up to maxTrials; nothing at or above it.
    void update();
    double timeToUpdate();
    bool isMaxed();
    // Seconds until maxTrials at the configured rate; 0 when there.
    double timeToFullTrials();

    const TablePtr& params() const { return params_; }

private:
    void refill(double intervals);
    double param(const char* operation, const char* name) const;
    double count(const char* operation) const;

    TrialsRecord record_;
    TablePtr defaults_;
    TablePtr params_;
};

}  // namespace gv
