#pragma once

namespace platform {

// An object whose fill colour can be set: shapes, images (as a tint) and texts. The colour tween
// writes through it; channels are 0-255 values.
class FillColourTarget {
  public:
    virtual ~FillColourTarget() = default;
    virtual void setFillColour(double r, double g, double b, double a) = 0;
};

}  // namespace platform
