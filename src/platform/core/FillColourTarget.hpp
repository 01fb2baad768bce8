#pragma once

namespace platform {

// An object whose fill colour can be set (shapes, texts). Channels run from 0 to 255; the colour
// tween writes unrounded values.
class FillColourTarget {
public:
    virtual ~FillColourTarget() = default;
    virtual void setFillColour(double red, double green, double blue, double alpha) = 0;
};

}  // namespace platform
