#pragma once

#include <cmath>
#include <limits>

namespace gv {

// The whole number a double stands for, cut toward zero and held within Int's range: a number
// beyond it takes the nearest bound and NaN gives 0. Numbers read from outside (documents,
// answers) convert through this, since a plain cast of an out-of-range double is undefined.
template <class Int>
constexpr Int clampedWhole(double value) {
    using Limits = std::numeric_limits<Int>;
    if (std::isnan(value)) return 0;
    // The largest bound may round up when it is made a double (2^63 for 64 bits): >= keeps the
    // cast below inside the range.
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    return static_cast<Int>(value);
}

}  // namespace gv
