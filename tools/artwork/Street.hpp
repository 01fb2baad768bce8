#pragma once

#include <cairo.h>

#include <cstdint>

// The night street that the game, the menu and the game-over pictures share: sky, house fronts
// with lit windows, street lamps and a paved square.
namespace art {

struct StreetLayout {
    double width = 512;
    double height = 384;
    double houseBottom = 125;  // where the house fronts meet the pavement
    double kerb = 330;         // where the pavement meets the road (beyond the bottom: no road)
    std::uint32_t seed = 7;
    int lamps = 4;
};

void drawStreet(cairo_t* cr, const StreetLayout& layout);

// Darkens everything towards the edges, for backgrounds that carry a panel or text.
void vignette(cairo_t* cr, double w, double h, double strength);

// Deterministic pseudo-random numbers for the scenery.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double real();  // [0, 1)
    double between(double lo, double hi) { return lo + (hi - lo) * real(); }

private:
    std::uint32_t state_;
};

}  // namespace art
