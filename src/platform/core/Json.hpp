#pragma once

#include <optional>
#include <string>

#include "platform/core/Table.hpp"

namespace gv::json {

// How deep tables may nest, for decoding and encoding alike: a record inside a record is depth 2.
// Deeper text is malformed, so whatever decodes can be written back.
inline constexpr int kMaxDepth = 200;

// Encodes a value as JSON text. A table whose keys are exactly 1..n (n > 0) becomes an array,
// any other table an object (number keys written as their text); an empty table becomes {}.
// Text that is not valid UTF-8 is written with U+FFFD in place of each invalid sequence.
// Functions, objects, numbers that are not finite and tables nested deeper than kMaxDepth (a
// cycle among them) cannot be encoded: they throw AssertionError.
std::string encode(const Value& value);

// Decodes JSON text; arrays become lists, objects tables with string keys, null nothing.
// Returns nothing when the text is not valid JSON or nests deeper than kMaxDepth; `error` then
// receives the reason. Decoding takes no stack in proportion to the nesting.
std::optional<Value> decode(const std::string& text, std::string* error = nullptr);

}  // namespace gv::json
