#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Colour.hpp"
#include "platform/render/Bitmap.hpp"

namespace platform {

// A whole-pixel rectangle.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    PixelRect intersection(const PixelRect& other) const;
};

// The picture a page is painted into, in memory: RGBA pixels with straight alpha, each paint laid
// over what is there ("source over"), limited to the clip rectangle on top of the clip stack.
class PageCanvas {
public:
    PageCanvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Every pixel becomes the colour, the clip aside.
    void clear(const Colour& colour);
    void fillRect(const PixelRect& rect, const Colour& colour);
    // A picture stretched (smoothly) over the rectangle.
    void drawBitmap(const Bitmap& bitmap, const PixelRect& place);
    // The picture's alpha as coverage of the colour (a text drawn in white, say).
    void drawCoverage(const Bitmap& coverage, int x, int y, const Colour& colour);

    void pushClip(const PixelRect& rect);
    void popClip();

    Bitmap::Pixel pixel(int x, int y) const;
    std::shared_ptr<Bitmap> toBitmap() const;

private:
    void blend(std::size_t index, double r, double g, double b, double a);
    PixelRect clip() const;

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::vector<PixelRect> clips_;
};

}  // namespace platform
