/*
 * Turns a printf-style format into one that can be handed to snprintf with a single known argument
 * type, and prints numbers with it. The checking step copies the text, widens a whole-number
 * conversion to long long and records which type is expected. The printing step relies on that
 * record, so a format and its flag belong together and should come from the same check.
 */
#include "gvkit/GVUtilNumberFormat.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/core/Errors.hpp"

namespace gv {

NumberFormat NumberFormat::check(const std::string& format, std::string_view module,
                                 std::string_view operation) {
    NumberFormat out;
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.format += format[i];
            continue;
        }
        // A doubled percent sign is literal text: both characters are kept for snprintf to reduce,
        // and it does not count as a conversion.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.format += "%%";
            ++i;
            continue;
        }
        // %[flags][width][.precision]conversion
        std::size_t j = i + 1;
        while (j < format.size() &&
               std::string_view("-+ #0").find(format[j]) != std::string::npos) {
            ++j;
        }
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        if (j < format.size() && format[j] == '.') {
            ++j;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        }
        // Length modifiers and `*` widths are not skipped above, so "%ld" and "%*d" fail here.
        const bool known = j < format.size() &&
                           std::string_view("diouxXeEfgG").find(format[j]) != std::string::npos;
        gv::check(known, module, operation, "unsupported conversion in \"" + format + "\"");
        out.integer = std::string_view("eEfgG").find(format[j]) == std::string::npos;
        out.format += format.substr(i, j - i);
        // The length modifier goes between the precision and the conversion letter: "%03d" becomes
        // "%03lld", while "%.2f" stays as it is.
        if (out.integer) out.format += "ll";
        out.format += format[j];
        ++conversions;
        i = j;
    }
    gv::check(conversions == 1, module, operation,
              "the format \"" + format + "\" needs exactly one numeric conversion");
    return out;
}

namespace {

// Converting a double outside the target's range is undefined behaviour, so the ends are handled
// before the cast. The limit lies slightly inside the range, so 9.21e18 already gives the maximum.
// NaN is tested first because it would fail both comparisons and reach the cast.
long long truncated(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLimit = 9.2e18;  // inside the range of a long long, either sign
    if (value >= kLimit) return std::numeric_limits<long long>::max();
    if (value <= -kLimit) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

}  // namespace

std::string NumberFormat::apply(double value) const {
    // The format was checked: one conversion, of the argument's type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const auto print = [&](char* buffer, std::size_t size) {
        return integer ? std::snprintf(buffer, size, format.c_str(), truncated(value))
                       : std::snprintf(buffer, size, format.c_str(), value);
    };
    char small[64];
    const int length = print(small, sizeof small);
    if (length < 0) return {};
    // snprintf returns the length without the terminator, so 63 characters still fit here and 64
    // need the second pass with a buffer of exactly 65.
    if (static_cast<std::size_t>(length) < sizeof small)
        return std::string(small, static_cast<std::size_t>(length));
    std::vector<char> large(static_cast<std::size_t>(length) + 1);
    print(large.data(), large.size());
#pragma GCC diagnostic pop
    return std::string(large.data(), static_cast<std::size_t>(length));
}

}  // namespace gv
