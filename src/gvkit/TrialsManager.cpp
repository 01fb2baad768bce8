/*
 * Brings a stored count up to date from the wall clock whenever check is called. check asks the
 * record for the time since the last stamp, turns it into whole intervals and hands them to
 * update, which clamps the change and adds it to the credit. The option table is read at each
 * call, so changes made by the setters take effect at once. The count and the stamp live outside
 * the object, behind record_.
 */
#include "gvkit/TrialsManager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Errors.hpp"

namespace gv {

namespace {

constexpr const char* kModule = "GVTrialsManager";
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Must stay outside the class: within a member function the name check finds TrialsManager::check
// instead of the assertion.
void checkNumberArgument(const Value& value, const char* operation) {
    check(value.isNumber(), kModule, operation,
          std::string("expected type number on argument #2 got ") + value.kindName() + " instead");
}

}  // namespace

std::shared_ptr<TrialsManager> TrialsManager::create(TablePtr params) {
    auto manager = std::make_shared<TrialsManager>(Private{}, std::move(params));
    // Both calls serve as checks on the options, so a bad interval or an unusable credit shows at
    // creation and not at the first refill.
    manager->record_.checkInterval(manager->param("new", "updateTime"), "new");
    manager->record_.count(manager->credit(), "new");
    return manager;
}

TrialsManager::TrialsManager(Private, TablePtr params)
    : params_(std::move(params)), record_(kModule, "new") {}

double TrialsManager::param(const char* operation, const char* name) const {
    return record_.param(params_, name, operation);
}

void TrialsManager::init() {
    record_.init(key(), "init");
}

void TrialsManager::check(bool noSave) {
    // A missing record is written here with the present time, so the first check after that finds
    // about 0 seconds elapsed and refills nothing. That write is saved even with noSave.
    const auto clock = record_.clock(key(), "check");
    const double updateTime = param("check", "updateTime");
    const double elapsed = TrialsRecord::secondsSince(clock);
    // A clock set back gives a negative elapsed time: nothing until it has caught up.
    if (elapsed < updateTime) return;
    record_.stamp(key(), clock, noSave);
    // With an updateTime of 60 and 150 seconds elapsed, floor(2.5) gives 2 intervals.
    update(std::floor(elapsed / updateTime), noSave);
}

void TrialsManager::update(double intervals, bool noSave) {
    const double current = getCurrentTrials();
    const double wanted = param("update", "trialsForUpdate") * intervals;
    // The change is clamped, not the result, because credits are altered by adding. With bounds 0
    // and 5 and 4 wanted, a count of 3 gets min(2, 4) = 2, and a count of 8 gets min(-3, 4) = -3;
    // both end at 5.
    const double change = std::max(param("update", "minTrials") - current,
                                   std::min(param("update", "maxTrials") - current, wanted));
    if (change != 0) record_.add(credit(), change, noSave);
}

double TrialsManager::timeToUpdate() {
    const auto clock = record_.clock(key(), "timeToUpdate");
    const double elapsed = TrialsRecord::secondsSince(clock);
    // With an interval of 60, 75 seconds elapsed give -15. A clock set back gives more than a full
    // interval.
    return param("timeToUpdate", "updateTime") - elapsed;
}

double TrialsManager::getLastUpdateTime() {
    return record_.clock(key(), "getLastUpdateTime")->numberOr(TrialsRecord::kLastUpdateTime, 0);
}

double TrialsManager::getCurrentTrials() const {
    return record_.count(credit(), "getCurrentTrials");
}

double TrialsManager::getMaxTrials() const {
    return param("getMaxTrials", "maxTrials");
}

bool TrialsManager::isMaxed() const {
    return getCurrentTrials() >= param("isMaxed", "maxTrials");
}

double TrialsManager::timeToTrials(double target) const {
    const double current = getCurrentTrials();
    const double diff = target - current;
    const double rate = param("timeToTrials", "trialsForUpdate");
    const double interval = param("timeToTrials", "updateTime");
    if (diff == 0) return 0;
    if (rate > 0) {
        if (diff < 0) return kInfinity;
        if (current >= param("timeToTrials", "maxTrials")) return 0;
    } else if (rate < 0) {
        if (diff > 0) return kInfinity;
        if (current <= param("timeToTrials", "minTrials")) return 0;
    } else {
        return kInfinity;
    }
    // Difference and rate have the same sign here, so the result is positive: going from 1 to 5 at
    // 2 per 60 seconds takes 4 * 60 / 2 = 120.
    return diff * interval / rate;
}

double TrialsManager::timeToMinTrials() const {
    return timeToTrials(param("timeToMinTrials", "minTrials"));
}

double TrialsManager::timeToMaxTrials() const {
    return timeToTrials(param("timeToMaxTrials", "maxTrials"));
}

double TrialsManager::getTrialsForUpdate() const {
    return param("getTrialsForUpdate", "trialsForUpdate");
}

void TrialsManager::setTrialsForUpdate(const Value& trials) {
    checkNumberArgument(trials, "setTrialsForUpdate");
    params_->set("trialsForUpdate", trials);
}

double TrialsManager::getUpdateTime() const {
    return param("getUpdateTime", "updateTime");
}

void TrialsManager::setUpdateTime(const Value& seconds) {
    checkNumberArgument(seconds, "setUpdateTime");
    // check divides by updateTime, so a new value has to pass the same test as at creation before
    // it reaches the params.
    record_.checkInterval(seconds.asNumber(), "setUpdateTime");
    params_->set("updateTime", seconds);
}

}  // namespace gv
