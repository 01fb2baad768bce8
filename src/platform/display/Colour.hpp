#pragma once

#include <optional>
#include <variant>

#include "platform/core/Table.hpp"

namespace platform {

// A colour as four 0-255 channels.
struct Colour {
    double r = 255, g = 255, b = 255, a = 255;

    static Colour grey(double v, double alpha = 255) { return Colour{v, v, v, alpha}; }
    // Reads {r, g, b[, a]} from a list table; a missing alpha is 255, a single value is a grey.
    static std::optional<Colour> fromList(const gv::TablePtr& list);
    bool operator==(const Colour&) const = default;
};

// A linear gradient between two colours, from the side named by its direction ("down" runs from
// the top edge to the bottom edge, "up", "left" and "right" likewise).
struct Gradient {
    enum class Direction { Down, Up, Left, Right };
    Colour from;
    Colour to;
    Direction direction = Direction::Down;

    static std::optional<Direction> directionNamed(const std::string& name);
    // The colour at a point of the unit box (u, v in 0..1 from the top-left corner).
    Colour at(double u, double v) const;
};

// What a shape is filled with.
using Paint = std::variant<Colour, Gradient>;

}  // namespace platform
