#pragma once

#include <string>

namespace fuzz_checks {

// Whether a console line is plain printable text: no control bytes, nothing outside ASCII.
inline bool printable(const std::string& line) {
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) return false;
    }
    return true;
}

}  // namespace fuzz_checks
