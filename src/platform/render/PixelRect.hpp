#pragma once

#include <algorithm>

namespace platform {

// A rectangle of whole output pixels: columns x .. x + width - 1, rows y .. y + height - 1.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool contains(const PixelRect& o) const {
        return o.empty() ||
               (o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom());
    }
    // The pixels in both; an empty rectangle when they do not meet.
    PixelRect intersect(const PixelRect& o) const {
        const int left = std::max(x, o.x), top = std::max(y, o.y);
        const int w = std::min(right(), o.right()) - left;
        const int h = std::min(bottom(), o.bottom()) - top;
        if (w <= 0 || h <= 0) return PixelRect{};
        return PixelRect{left, top, w, h};
    }
    bool operator==(const PixelRect&) const = default;
};

}  // namespace platform
