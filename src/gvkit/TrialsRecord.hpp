#pragma once

#include <memory>
#include <string>

#include "platform/core/Table.hpp"

namespace gv {

class GVCredits;
class GVSettingsFile;

// What a trials counter keeps outside itself: the refill clock, a record {lastUpdateTime} in
// the settings under a key (whole seconds since the epoch), and the counter, a credit of
// GVCredits. `module` names the owner in messages.
class TrialsRecord {
public:
    static constexpr const char* kLastUpdateTime = "lastUpdateTime";

    // Resolves the settings and the credits; asserts when either is missing.
    TrialsRecord(std::string module, const char* operation);

    // The wall clock in whole seconds.
    static double now();
    // Seconds from the record's stamp to now; negative while the clock stands before the stamp.
    static double secondsSince(const TablePtr& clock);

    // The number option `name` of the params; asserts when it holds none.
    double param(const TablePtr& params, const char* name, const char* operation) const;
    // Asserts unless the interval is above 0: an interval of 0 or less would refill without end.
    void checkInterval(double seconds, const char* operation) const;

    // Writes a record stamped now (saved) when the settings hold none under the key; one of the
    // wrong shape is mended the same way, with a warning.
    void init(const Value& key, const char* operation) const;
    // The live record. A missing or malformed one warns and starts the clock now (saved).
    TablePtr clock(const Value& key, const char* operation) const;
    // Stamps the record now; the settings are saved unless noSave.
    void stamp(const Value& key, const TablePtr& record, bool noSave) const;

    // The counter's value; asserts, naming the credit, when it is absent or holds no number.
    double count(const Value& credit, const char* operation) const;
    // Adds to the counter; the credits are saved unless noSave.
    void add(const Value& credit, double change, bool noSave) const;

private:
    TablePtr mend(const Value& key, const char* operation, bool warnWhenMissing) const;

    std::string module_;
    std::shared_ptr<GVSettingsFile> settings_;
    std::shared_ptr<GVCredits> credits_;
};

}  // namespace gv
