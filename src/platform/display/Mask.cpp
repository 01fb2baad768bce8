#include "platform/display/Mask.hpp"

#include <cmath>

namespace platform {

Mask::Mask(const Bitmap& picture)
    : alpha_(picture.luminanceAsAlpha()), width_(picture.width()), height_(picture.height()) {}

bool Mask::shows(Point p) const {
    const double px = std::floor(p.x + width_ / 2);
    const double py = std::floor(p.y + height_ / 2);
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return false;
    return alpha_->pixel(static_cast<int>(px), static_cast<int>(py))[3] > 0;
}

}  // namespace platform
