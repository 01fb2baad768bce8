#pragma once

#include <optional>
#include <string_view>

namespace platform {

// Numeric properties that tweens read and write by name ("x", "y", "width", "height", "xScale",
// "yScale", "alpha", "rotation", "maskX", "maskY", "maskScaleX", "maskScaleY", "maskRotation",
// "vx", "vy", colour channels ...). Display objects and the colour proxy implement it; tweens hold
// their targets weakly and skip a target that has gone or reports isRemoved().
class Animatable {
public:
    virtual ~Animatable() = default;
    // The property's value, nothing when the object has no such property.
    virtual std::optional<double> animatableProperty(std::string_view name) const = 0;
    // Sets the property; false when the object has no such property.
    virtual bool setAnimatableProperty(std::string_view name, double value) = 0;
    // True once the object has been removed from the display (or otherwise destroyed).
    virtual bool isRemoved() const { return false; }
};

}  // namespace platform
