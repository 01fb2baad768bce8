/*
 * Connects a trials counter to the settings, which keep its refill stamp, and to the credits,
 * which keep its count. init and clock both go through mend, which returns a usable record or
 * writes a fresh one, so callers of clock can rely on a finite stamp. The methods take the calling
 * operation's name so that messages point to the call the game made.
 */
#include "gvkit/TrialsRecord.hpp"

#include <cmath>

#include "gvkit/GVCredits.hpp"
#include "gvkit/GVLibraryModules.hpp"
#include "gvkit/GVSettingsFile.hpp"
#include "platform/core/Errors.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

bool holdsStamp(const TablePtr& record) {
    const auto stamp = record ? record->number(TrialsRecord::kLastUpdateTime) : std::nullopt;
    // An infinite or NaN stamp would spoil the elapsed time: NaN compares false with any interval
    // and would slip past the test for a refill that is not yet due.
    return stamp && std::isfinite(*stamp);
}

}  // namespace

TrialsRecord::TrialsRecord(std::string module, const char* operation)
    : module_(std::move(module)),
      settings_(requireLibraryModule("GVSettingsFile").toObject<GVSettingsFile>()),
      credits_(requireLibraryModule("GVCredits").toObject<GVCredits>()) {
    // The parameter module has been moved from by now, so messages must use module_.
    check(settings_ != nullptr, module_, operation, "GVSettingsFile not found!");
    check(credits_ != nullptr, module_, operation, "GVCredits not found!");
}

double TrialsRecord::now() {
    return static_cast<double>(platform::Runtime::current().epochSeconds());
}

double TrialsRecord::secondsSince(const TablePtr& clock) {
    return now() - clock->numberOr(kLastUpdateTime, 0);
}

double TrialsRecord::param(const TablePtr& params, const char* name, const char* operation) const {
    const auto value = params->number(name);
    check(value.has_value(), module_, operation,
          std::string("params.") + name + " is not a number (got " + params->get(name).kindName() +
              ")");
    return *value;
}

void TrialsRecord::checkInterval(double seconds, const char* operation) const {
    // NaN fails this comparison too and is refused along with 0 and negative numbers.
    check(seconds > 0, module_, operation,
          "updateTime must be a number of seconds above 0, got " + formatNumber(seconds));
}

void TrialsRecord::init(const Value& key, const char* operation) const {
    mend(key, operation, false);
}

TablePtr TrialsRecord::clock(const Value& key, const char* operation) const {
    return mend(key, operation, true);
}

TablePtr TrialsRecord::mend(const Value& key, const char* operation, bool warnWhenMissing) const {
    const Value stored = settings_->read(key);
    auto record = stored.toTable();
    if (holdsStamp(record)) return record;
    // A missing record is normal on the first init and passes silently there, but clock warns of
    // it. A malformed one is reported in both cases.
    if (!stored.isNil() || warnWhenMissing) {
        const char* what = stored.isNil() ? " is missing" : " is malformed";
        warn(module_, operation,
             "the refill record under '" + key.describe() + "'" + what +
                 "; the refill clock starts now.");
    }
    // A table keeps its other fields; anything else is replaced.
    if (!record) record = Table::make();
    // Saved at once, so the clock keeps its starting point even if the caller defers its own
    // saving.
    stamp(key, record, false);
    return record;
}

void TrialsRecord::stamp(const Value& key, const TablePtr& record, bool noSave) const {
    // The table is changed in place before it is written, so a caller holding the record sees the
    // new stamp as well.
    record->set(kLastUpdateTime, now());
    settings_->write(key, record, noSave);
}

double TrialsRecord::count(const Value& credit, const char* operation) const {
    // The absent credit is tested first to give it a message of its own, before the key is used
    // for a lookup.
    check(!credit.isNil(), module_, operation,
          "trialsCredit is absent: pass one or define the global kCreditTrial");
    const auto value = credits_->getCredits(credit).toNumber();
    check(value.has_value(), module_, operation,
          "trialsCredit " + credit.describe() +
              " is not a number held by GVCredits (give it a default in configGVCredits)");
    return *value;
}

void TrialsRecord::add(const Value& credit, double change, bool noSave) const {
    // No bounds are applied here and the change may be negative; TrialsManager::update clamps it
    // beforehand.
    credits_->addCredits(credit, change, noSave);
}

}  // namespace gv
