/*
 * Derives colours by linear blending of each component and unpacks RGB integers into doubles.
 */
#include "artkit/Colour.hpp"

#include <algorithm>

namespace artkit {

Colour Colour::shaded(double factor) const {
    if (factor <= 1.0) return {r * factor, g * factor, b * factor, a};
    // A factor of 1.5 gives t = 0.5 and lifts 0.4 to 0.7; from 2 upwards the result is plain
    // white.
    const double t = std::min(factor - 1.0, 1.0);
    return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
}

Colour Colour::mixed(const Colour& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
            a + (other.a - a) * t};
}

Colour hex(std::uint32_t rgb, double alpha) {
    return {static_cast<double>((rgb >> 16) & 0xff) / 255.0,
            static_cast<double>((rgb >> 8) & 0xff) / 255.0, static_cast<double>(rgb & 0xff) / 255.0,
            alpha};
}

}  // namespace artkit
