#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// A test-case name made from a text ("play-normal.png" -> "play_normal"): gtest names may hold
// only letters, digits and underscores.
inline std::string caseName(std::string_view text) {
    if (const auto dot = text.rfind('.'); dot != std::string_view::npos) text = text.substr(0, dot);
    std::string name;
    for (const char c : text) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

}  // namespace testing_support
