/*
 * Keeps a trial credit topped up over time from a persistent clock. The options are merged with
 * the defaults first, and the other methods read them from there by name, while the record does
 * the clock and credit access. A check turns the elapsed seconds into whole intervals and passes
 * them to the same refill that a manual update uses for one interval.
 */
#include "gvkit/old/GVTrialsManager-v1.hpp"

#include <algorithm>
#include <cmath>

#include "gvkit/GVTable.hpp"
#include "gvkit/TrialsRecord.hpp"
#include "platform/core/Globals.hpp"

namespace gv {

namespace {
constexpr const char* kModule = "GVTrialsManager-v1";
}  // namespace

GVTrialsManagerV1::GVTrialsManagerV1() : record_(kModule, "load") {}

std::shared_ptr<GVTrialsManagerV1> GVTrialsManagerV1::load() {
    auto module = std::make_shared<GVTrialsManagerV1>();
    module->defaults_ = Table::of({{"trialsCredit", globals()->get("kCreditTrial")},
                                   {"trialsForUpdate", 1},
                                   {"maxTrials", 50},
                                   {"updateTime", 10}});
    // Merging into a fresh table leaves the defaults untouched for a later init and gives the
    // queries options to read before it.
    module->params_ = GVTable::insertDefaultKeys(Table::make(), module->defaults_);
    return module;
}

double GVTrialsManagerV1::param(const char* operation, const char* name) const {
    return record_.param(params_, name, operation);
}

double GVTrialsManagerV1::count(const char* operation) const {
    return record_.count(params_->get("trialsCredit"), operation);
}

void GVTrialsManagerV1::init(const TablePtr& options) {
    params_ = GVTable::insertDefaultKeys(options, defaults_);
    record_.checkInterval(param("init", "updateTime"), "init");
    // The result is dropped: the call is made for its assertion, before the clock record is set
    // up.
    count("init");
    record_.init(kKey, "init");
}

void GVTrialsManagerV1::check() {
    const auto clock = record_.clock(kKey, "check");
    const double updateTime = param("check", "updateTime");
    const double elapsed = TrialsRecord::secondsSince(clock);
    // Returning before the stamp lets a part interval keep growing across calls. With updateTime
    // 10, 7 s does nothing and 25 s refills floor(2.5) = 2 intervals.
    if (elapsed < updateTime) return;
    record_.stamp(kKey, clock, false);
    refill(std::floor(elapsed / updateTime));
}

void GVTrialsManagerV1::update() {
    refill(1);
}

// The sum of that many single refills, as one change and one save.
void GVTrialsManagerV1::refill(double intervals) {
    const double current = count("update");
    const double maxTrials = param("update", "maxTrials");
    if (current >= maxTrials) return;
    // The room left caps the change: at 49 of 50, two intervals of 1 add min(2, 1) = 1.
    const double change =
        std::min(param("update", "trialsForUpdate") * intervals, maxTrials - current);
    record_.add(params_->get("trialsCredit"), change, false);
}

double GVTrialsManagerV1::timeToUpdate() {
    const auto clock = record_.clock(kKey, "timeToUpdate");
    const double elapsed = TrialsRecord::secondsSince(clock);
    // Goes negative once a refill is due and no check has run: 10 - 13 = -3.
    return param("timeToUpdate", "updateTime") - elapsed;
}

bool GVTrialsManagerV1::isMaxed() {
    return count("isMaxed") >= param("isMaxed", "maxTrials");
}

double GVTrialsManagerV1::timeToFullTrials() {
    const double current = count("timeToFullTrials");
    const double maxTrials = param("timeToFullTrials", "maxTrials");
    if (current >= maxTrials) return 0;
    // Worked out from the credit alone, without the time already passed in the current interval:
    // 20 of 50 at 1 per 10 s gives 30 * 10 / 1 = 300.
    return (maxTrials - current) * param("timeToFullTrials", "updateTime") /
           param("timeToFullTrials", "trialsForUpdate");
}

}  // namespace gv
