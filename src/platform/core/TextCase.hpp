#pragma once

#include <string>
#include <string_view>

namespace platform {

// ASCII lower case, whatever the locale: header names, schemes, host names and key names are
// compared this way.
inline std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace platform
