/*
 * Collects the names of a damaged record's bad fields in one string, so that `report` gives a
 * single warning for them, or none when nothing was noted.
 */
#include "gvkit/RecordRepair.hpp"

#include "platform/core/Errors.hpp"

namespace gv {

RecordRepair::RecordRepair(std::string module, std::string operation, const Value& key)
    : module_(std::move(module)),
      operation_(std::move(operation)),
      record_("the record under '" + key.describe() + "'") {}

void RecordRepair::replaced() const {
    warn(module_, operation_, record_ + " is not a table; a new one starts.");
}

void RecordRepair::refilled(const std::string& field) {
    // After "a" and then "b" the text reads "a, b".
    fields_ += (fields_.empty() ? "" : ", ") + field;
}

bool RecordRepair::report() const {
    if (fields_.empty()) return false;
    warn(module_, operation_, record_ + " held bad fields (" + fields_ + "); they start afresh.");
    return true;
}

}  // namespace gv
