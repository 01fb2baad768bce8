#pragma once

#include <memory>

#include "gvkit/TrialsRecord.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// A trials counter that the wall clock moves towards a bound: every `updateTime` seconds it gains
// `trialsForUpdate` (drains when that is negative), held within [minTrials, maxTrials], also
// across starts. The count itself is the credit `trialsCredit` of GVCredits, so other code may
// add or spend trials; the time of the last refill is the settings record under `key`. Nothing
// runs by itself: the game calls `check` when it wants the count brought up to date.
class TrialsManager : public Object {
    struct Private {};

public:
    // `params` is the completed option table, kept and read live.
    static std::shared_ptr<TrialsManager> create(TablePtr params);
    TrialsManager(Private, TablePtr params);

    const TablePtr& params() const { return params_; }

    // Starts the refill clock now when the settings hold no record under the key.
    void init();
    // Refills for the whole intervals since the last refill and restamps the clock now (the rest
    // of a partial interval is dropped). The stamp is saved before the count, so a crash between
    // the two loses a refill rather than granting it twice; noSave defers both.
    void check(bool noSave = false);
    // Moves the counter by trialsForUpdate x intervals, held within the bounds; a counter outside
    // them is pulled back in. The credits are saved unless noSave.
    void update(double intervals = 1, bool noSave = false);
    // Seconds until the next refill is due; 0 or less when one is.
    double timeToUpdate();
    double getLastUpdateTime();
    double getCurrentTrials() const;
    double getMaxTrials() const;
    bool isMaxed() const;
    // Seconds until the counter reaches the target: 0 when it is there, infinity when the rate
    // never leads there; not rounded, and blind to the time already passed in this interval.
    double timeToTrials(double target) const;
    double timeToMinTrials() const;
    double timeToMaxTrials() const;
    double timeToFullTrials() const { return timeToMaxTrials(); }
    double getTrialsForUpdate() const;
    void setTrialsForUpdate(const Value& trials);
    double getUpdateTime() const;
    // Asserts unless the value is a number above 0.
    void setUpdateTime(const Value& seconds);

private:
    Value key() const { return params_->get("key"); }
    Value credit() const { return params_->get("trialsCredit"); }
    double param(const char* operation, const char* name) const;

    TablePtr params_;
    TrialsRecord record_;
};

using TrialsManagerPtr = std::shared_ptr<TrialsManager>;

}  // namespace gv
