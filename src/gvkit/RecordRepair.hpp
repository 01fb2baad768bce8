#pragma once

#include <string>

#include "platform/core/Value.hpp"

namespace gv {

// Tells, once, what a stored settings record of the wrong shape lost: either the whole record
// (it was no table and starts anew) or the fields that start afresh while the rest is kept.
class RecordRepair {
public:
    RecordRepair(std::string module, std::string operation, const Value& key);

    // Warns at once that the record under the key was no table.
    void replaced() const;
    // Notes a field that starts afresh.
    void refilled(const std::string& field);
    // Warns, naming the noted fields, when there are any; whether there were.
    bool report() const;

private:
    std::string module_;
    std::string operation_;
    std::string record_;
    std::string fields_;
};

}  // namespace gv
