#pragma once

#include <memory>

#include "platform/core/Object.hpp"
#include "platform/display/Geometry.hpp"
#include "platform/render/Bitmap.hpp"

namespace platform {

// A bitmap mask: where the picture is white the masked object shows, where it is black (or
// transparent) it is hidden; outside the picture everything is hidden. Its size in content units
// is the picture's size in pixels.
class Mask : public gv::Object {
public:
    explicit Mask(const Bitmap& picture);

    double width() const { return width_; }
    double height() const { return height_; }
    // White with the picture's luminance as alpha, as the renderer draws it.
    const BitmapPtr& alphaBitmap() const { return alpha_; }
    // Whether the mask shows a point given in its own units from its centre.
    bool shows(Point p) const;
    // The box of the pixels that show anything, in the mask's own units from its centre (its
    // pixels are its units); empty when none does.
    const Bounds& shownBox() const { return shownBox_; }
    // Whether every pixel shows fully.
    bool opaque() const { return opaque_; }

private:
    BitmapPtr alpha_;
    double width_;
    double height_;
    Bounds shownBox_;
    bool opaque_ = true;
};

using MaskPtr = std::shared_ptr<Mask>;

}  // namespace platform
