#pragma once

#include <string>
#include <string_view>

namespace gv {

// A printf-style format with exactly one numeric conversion, rewritten for a long long (whole
// number conversions) or a double. Anything else (a text conversion, a second number) is refused
// with an assertion, so a format from outside can never read an argument that is not there.
struct NumberFormat {
    std::string format;
    bool integer = true;

    static NumberFormat check(const std::string& format, std::string_view module,
                              std::string_view operation);

    // The formatted number. A whole-number conversion truncates toward zero (values beyond the
    // range of a long long stop at its ends, NaN counts as 0).
    std::string apply(double value) const;
};

}  // namespace gv
