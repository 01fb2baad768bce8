/*
 * Turns list tables into colours and computes gradient colours by linear interpolation.
 */
#include "platform/display/Colour.hpp"

namespace platform {

// Without both a second and third number the list is a grey, and its second entry is then the
// alpha: {128, 64} gives grey 128 with alpha 64.
std::optional<Colour> Colour::fromList(const gv::TablePtr& list) {
    if (!list) return std::nullopt;
    const auto r = list->number(1);
    if (!r) return std::nullopt;
    const auto g = list->number(2);
    const auto b = list->number(3);
    if (!g || !b) return Colour{*r, *r, *r, list->numberOr(2, 255)};
    return Colour{*r, *g, *b, list->numberOr(4, 255)};
}

std::optional<Gradient::Direction> Gradient::directionNamed(const std::string& name) {
    if (name == "down") return Direction::Down;
    if (name == "up") return Direction::Up;
    if (name == "left") return Direction::Left;
    if (name == "right") return Direction::Right;
    return std::nullopt;
}

// With a channel running from 0 to 200 and v = 0.25, Down gives 50 and Up gives 150. The position
// is not clamped, so points outside the unit box extrapolate.
Colour Gradient::at(double u, double v) const {
    double t = 0;
    switch (direction) {
        case Direction::Down:
            t = v;
            break;
        case Direction::Up:
            t = 1 - v;
            break;
        case Direction::Right:
            t = u;
            break;
        case Direction::Left:
            t = 1 - u;
            break;
    }
    auto mix = [t](double p, double q) { return p + (q - p) * t; };
    return Colour{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

}  // namespace platform
