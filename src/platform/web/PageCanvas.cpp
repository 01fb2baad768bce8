/*
 * Paints into an RGBA byte buffer in main memory, stored row by row from the top with four bytes
 * to a pixel. Fills, stretched pictures and coverage masks first cut their target to the current
 * clip, which never reaches outside the canvas, and then hand each remaining pixel to one blending
 * routine. That cut is what keeps the buffer indexes in range, since the blending itself checks
 * nothing. Clearing skips both clip and blending. The finished pixels leave as a bitmap.
 */
#include "platform/web/PageCanvas.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Rounds to the nearest whole number and limits it before the cast, because a plain cast would
// wrap: 256 would become 0 instead of 255.
std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// Rectangles that do not meet give a size of 0, not a negative one: x 0 width 10 against x 20
// width 5 has left 20 and right 10, so the width is 0.
PixelRect PixelRect::intersection(const PixelRect& other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int right = std::min(x + width, other.x + other.width);
    const int bottom = std::min(y + height, other.y + other.height);
    return PixelRect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Negative sizes count as 0 and give an empty buffer. The buffer is sized from the members, so
// they must stay declared before it. It starts as zeros, which is fully transparent.
PageCanvas::PageCanvas(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

PixelRect PageCanvas::clip() const {
    const PixelRect whole{0, 0, width_, height_};
    return clips_.empty() ? whole : clips_.back().intersection(whole);
}

// The rectangle is cut by the clip in force before it is stored, so a nested clip can only narrow
// the outer one, and looking at the top entry alone is enough.
void PageCanvas::pushClip(const PixelRect& rect) {
    clips_.push_back(rect.intersection(clip()));
}

// Brings back the clip from before the matching push; with nothing pushed it does nothing.
void PageCanvas::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// The colour is copied over, not blended, so a translucent colour also replaces the alpha that was
// there.
void PageCanvas::clear(const Colour& colour) {
    const std::uint8_t rgba[4] = {channel(colour.r), channel(colour.g), channel(colour.b),
                                  channel(colour.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(rgba, rgba + 4, &pixels_[i]);
}

// Lays a colour of coverage a (0..1) over the pixel.
void PageCanvas::blend(std::size_t index, double r, double g, double b, double a) {
    std::uint8_t* p = &pixels_[index];
    if (a >= 1) {
        p[0] = channel(r);
        p[1] = channel(g);
        p[2] = channel(b);
        p[3] = 255;
        return;
    }
    // Leaving here keeps outA above 0, which the division in mix relies on.
    if (a <= 0) return;
    const double da = p[3] / 255.0;
    // The paint covers a, and what lies below shows through the rest. Half-covering red over an
    // empty pixel gives outA 0.5 and red (255 * 0.5 + 0) / 0.5 = 255, stored with alpha 128: the
    // empty pixel does not darken it.
    const double outA = a + da * (1 - a);
    const auto mix = [&](double source, std::uint8_t dest) {
        return (source * a + dest * da * (1 - a)) / outA;
    };
    p[0] = channel(mix(r, p[0]));
    p[1] = channel(mix(g, p[1]));
    p[2] = channel(mix(b, p[2]));
    p[3] = channel(outA * 255);
}

void PageCanvas::fillRect(const PixelRect& rect, const Colour& colour) {
    const PixelRect area = rect.intersection(clip());
    if (area.empty() || colour.a <= 0) return;
    const double a = colour.a / 255.0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(area.x)) *
                            4;
        for (int x = 0; x < area.width; ++x, index += 4) {
            blend(index, colour.r, colour.g, colour.b, a);
        }
    }
}

void PageCanvas::drawBitmap(const Bitmap& bitmap, const PixelRect& place) {
    const PixelRect area = place.intersection(clip());
    if (area.empty() || bitmap.width() <= 0 || bitmap.height() <= 0) return;
    // Source pixels per target pixel. A non-empty area means place has a positive size, so neither
    // division is by zero. The scale comes from place, not from the clipped area, so clipping cuts
    // the picture without squeezing it.
    const double sx = static_cast<double>(bitmap.width()) / place.width;
    const double sy = static_cast<double>(bitmap.height()) / place.height;
    const std::uint8_t* source = bitmap.data();
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, bitmap.width() - 1);
        y = std::clamp(y, 0, bitmap.height() - 1);
        return source + (static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width()) +
                         static_cast<std::size_t>(x)) *
                            4;
    };
    for (int y = area.y; y < area.y + area.height; ++y) {
        // Pixel centres are matched, hence the two halves. With 2 source rows over 4 target rows,
        // sy is 0.5 and the first row gives v = -0.25, so y0 is -1 and fy 0.75; the clamp in at()
        // then reads row 0 for both neighbours.
        const double v = (y - place.y + 0.5) * sy - 0.5;
        const int y0 = static_cast<int>(std::floor(v));
        const double fy = v - y0;
        std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(area.x)) *
                            4;
        for (int x = area.x; x < area.x + area.width; ++x, index += 4) {
            const double u = (x - place.x + 0.5) * sx - 0.5;
            const int x0 = static_cast<int>(std::floor(u));
            const double fx = u - x0;
            // Bilinear over premultiplied samples, so transparent neighbours add no colour.
            const std::uint8_t* corners[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1),
                                              at(x0 + 1, y0 + 1)};
            const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            double r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < 4; ++k) {
                const double w = weights[k] * corners[k][3] / 255.0;
                r += corners[k][0] * w;
                g += corners[k][1] * w;
                b += corners[k][2] * w;
                a += w;
            }
            // The sums are weighted by alpha, so dividing by a returns to the straight colour
            // blend expects; a sample with no alpha has nothing to divide by and is skipped.
            if (a <= 0) continue;
            blend(index, r / a, g / a, b / a, a);
        }
    }
}

void PageCanvas::drawCoverage(const Bitmap& coverage, int x, int y, const Colour& colour) {
    const PixelRect place{x, y, coverage.width(), coverage.height()};
    const PixelRect area = place.intersection(clip());
    if (area.empty()) return;
    const double alpha = colour.a / 255.0;
    for (int row = area.y; row < area.y + area.height; ++row) {
        // Starts at the first visible sample: with x = -3 and the area beginning at column 0,
        // three columns of the mask are passed over. Samples map one to one to pixels, and only
        // their alpha byte is read.
        const std::uint8_t* source =
            coverage.data() +
            (static_cast<std::size_t>(row - y) * static_cast<std::size_t>(coverage.width()) +
             static_cast<std::size_t>(area.x - x)) *
                4;
        std::size_t index = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(area.x)) *
                            4;
        for (int column = 0; column < area.width; ++column, index += 4, source += 4) {
            if (source[3] == 0) continue;
            blend(index, colour.r, colour.g, colour.b, alpha * source[3] / 255.0);
        }
    }
}

// Outside the canvas the answer is transparent black, so callers need no range check.
Bitmap::Pixel PageCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(x)) *
                              4;
    return {pixels_[index], pixels_[index + 1], pixels_[index + 2], pixels_[index + 3]};
}

std::shared_ptr<Bitmap> PageCanvas::toBitmap() const {
    return Bitmap::fromPixels(width_, height_, pixels_);
}

}  // namespace platform
