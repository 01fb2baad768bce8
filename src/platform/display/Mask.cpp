/*
 * Reads a picture's luminance as alpha once, at construction, to work out the shown box and the
 * opacity, while point tests look into the kept alpha bitmap.
 */
#include "platform/display/Mask.hpp"

#include <cmath>

namespace platform {

Mask::Mask(const Bitmap& picture)
    : alpha_(picture.luminanceAsAlpha()), width_(picture.width()), height_(picture.height()) {
    // A picture whose file could not be read again shows nothing.
    if (!alpha_) {
        opaque_ = false;
        return;
    }
    for (int y = 0; y < alpha_->height(); ++y) {
        for (int x = 0; x < alpha_->width(); ++x) {
            const std::uint8_t a = alpha_->pixel(x, y)[3];
            if (a < 255) opaque_ = false;
            if (a == 0) continue;
            shownBox_.include(Point{x - width_ / 2, y - height_ / 2});
            // The pixel's far corner: in a picture 4 wide, pixel 0 spans -2 to -1.
            shownBox_.include(Point{x + 1 - width_ / 2, y + 1 - height_ / 2});
        }
    }
}

bool Mask::shows(Point p) const {
    // Floor sends -0.5 to -1, which the range test rejects; a plain cast would give column 0.
    const double px = std::floor(p.x + width_ / 2);
    const double py = std::floor(p.y + height_ / 2);
    if (!alpha_ || px < 0 || py < 0 || px >= width_ || py >= height_) return false;
    return alpha_->pixel(static_cast<int>(px), static_cast<int>(py))[3] > 0;
}

}  // namespace platform
