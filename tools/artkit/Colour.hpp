#pragma once

#include <cstdint>

namespace artkit {

// A straight (not premultiplied) colour, components 0..1.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    // Each component multiplied towards black (factor < 1) or towards white (factor > 1).
    [[nodiscard]] Colour shaded(double factor) const;
    [[nodiscard]] Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    [[nodiscard]] Colour mixed(const Colour& other, double t) const;
};

// 0xRRGGBB.
Colour hex(std::uint32_t rgb, double alpha = 1.0);

}  // namespace artkit
