#pragma once

namespace platform {

// An object with its own move-by and rotate-by operations. Tweens that move or turn such an
// object go through them, so an object that redefines a move (a group that shifts its children)
// sees every step; other animatable objects get x, y and rotation assigned.
class Translatable {
public:
    virtual ~Translatable() = default;
    virtual void translate(double dx, double dy) = 0;
    virtual void rotate(double deltaDegrees) = 0;
};

}  // namespace platform
