#pragma once

#include <optional>
#include <string>

#include "platform/core/Table.hpp"

namespace gv::json {

// Encodes a value as JSON text. A table whose keys are exactly 1..n (n > 0) becomes an array,
// any other table an object (number keys written as their text); an empty table becomes {}.
// Functions and objects cannot be encoded: they throw AssertionError.
std::string encode(const Value& value);

// Decodes JSON text; arrays become lists, objects tables with string keys, null nothing.
// Returns nothing when the text is not valid JSON; `error` then receives the reason.
std::optional<Value> decode(const std::string& text, std::string* error = nullptr);

}  // namespace gv::json
