#pragma once

#include <string>
#include <string_view>

namespace gv {

// The text with every invalid UTF-8 sequence (a stray or missing continuation byte, an overlong
// form, a surrogate, a code point above U+10FFFF) replaced by U+FFFD. `replaced` tells whether
// anything was.
std::string validUtf8(std::string_view text, bool* replaced = nullptr);

}  // namespace gv
