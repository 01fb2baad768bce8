/*
 * Turns outlines, lines, bitmaps and masks into vertices and layer calls for the renderer. Each
 * point passes through the caller's transform to pixels, and its colour is fixed per vertex. Fills
 * and strokes share one pair of vertex and index buffers, cleared at the start of each call and
 * handed over at its end. Masked drawing runs the caller's content inside a layer as small as the
 * mask allows, then picks the cheapest way to apply the mask that still reaches every pixel of
 * that layer.
 */
#include "platform/display/DrawContext.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace platform {

namespace {

std::uint8_t channel(double v) {
    // Clamped before narrowing, since a bare cast would wrap 256 to 0. 127.6 becomes 128, 300
    // becomes 255 and -3 becomes 0.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// Opacity scales the alpha channel alone, so the colour is not premultiplied here: a colour alpha
// of 200 at opacity 0.5 is sent as 100, with red, green and blue unchanged.
RenderVertex vertex(const Affine& t, Point p, const Colour& c, double alpha, double u = 0,
                    double v = 0) {
    const Point q = t.apply(p);
    return RenderVertex{static_cast<float>(q.x),
                        static_cast<float>(q.y),
                        channel(c.r),
                        channel(c.g),
                        channel(c.b),
                        channel(c.a * alpha),
                        static_cast<float>(u),
                        static_cast<float>(v)};
}

// The output pixels around a box of pixel coordinates, a pixel more on every side for the
// rasteriser's rounding, cut to the clip; the whole clip when the box is not finite.
PixelRect pixelsAround(const Bounds& box, const PixelRect& clip) {
    // NaN would pass through the clamp below, and casting it to int is undefined. The whole clip
    // costs more pixels but leaves none out.
    if (!std::isfinite(box.xMin) || !std::isfinite(box.yMin) || !std::isfinite(box.xMax) ||
        !std::isfinite(box.yMax)) {
        return clip;
    }
    // Limits the value while it is still a double, so a huge coordinate never reaches the int
    // cast.
    const auto cut = [](double v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    };
    const int left = cut(std::floor(box.xMin) - 1, clip.x, clip.right());
    const int top = cut(std::floor(box.yMin) - 1, clip.y, clip.bottom());
    const int right = cut(std::ceil(box.xMax) + 1, clip.x, clip.right());
    const int bottom = cut(std::ceil(box.yMax) + 1, clip.y, clip.bottom());
    // A box from 10.2 to 19.5 in a clip of 0 to 100 spans 9 to 21. A box from 120 to 130 has both
    // edges cut to 100, giving width 0, which the caller detects with empty().
    return PixelRect{left, top, right - left, bottom - top};
}

// The quad's corners as the renderer receives them.
std::array<Point, 4> cornersInPixels(const Affine& toPixels, const Bounds& box) {
    std::array<Point, 4> out;
    const Point corners[4] = {
        {box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
    for (int i = 0; i < 4; ++i) {
        const Point p = toPixels.apply(corners[i]);
        // Rounded to float as in vertex(), so the exact comparisons made on these corners hold for
        // the coordinates that are really drawn. The order is top left, top right, bottom right,
        // bottom left, before any turn or flip.
        out[static_cast<std::size_t>(i)] = {static_cast<float>(p.x), static_cast<float>(p.y)};
    }
    return out;
}

// Whether the quad has whole-pixel corners and unturned edges: it then covers exactly the
// pixels of its box.
std::optional<PixelRect> wholePixelRect(const std::array<Point, 4>& q) {
    // The size limit keeps the int casts below in range and rejects infinity, which equals its own
    // floor.
    const auto whole = [](double v) { return v == std::floor(v) && std::abs(v) < 1e7; };
    // Needs each side to be exactly vertical or horizontal in its original role, so a quarter turn
    // is refused too and takes the general route. NaN corners also fail here, as NaN differs from
    // itself.
    if (q[0].x != q[3].x || q[1].x != q[2].x || q[0].y != q[1].y || q[3].y != q[2].y) {
        return std::nullopt;
    }
    if (!whole(q[0].x) || !whole(q[1].x) || !whole(q[0].y) || !whole(q[3].y)) return std::nullopt;
    // A negative scale swaps the corners: x running from 110 to 10 still gives x0 = 10 and a width
    // of 100.
    const auto x0 = static_cast<int>(std::min(q[0].x, q[1].x));
    const auto x1 = static_cast<int>(std::max(q[0].x, q[1].x));
    const auto y0 = static_cast<int>(std::min(q[0].y, q[3].y));
    const auto y1 = static_cast<int>(std::max(q[0].y, q[3].y));
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// Whether every pixel of the rectangle lies inside the convex quad, clear of its edges by more
// than the rasteriser's rounding.
bool quadCovers(const std::array<Point, 4>& q, const PixelRect& rect) {
    constexpr double kMargin = 1.0 / 16;
    double area = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Point a = q[i], b = q[(i + 1) % 4];
        // Sums to twice the signed area. Its sign tells which way round the corners run, so
        // mirrored quads pass the same inside test; a flat or NaN quad is refused below.
        area += a.x * b.y - b.x * a.y;
    }
    if (!(std::abs(area) > 0)) return false;
    const double winding = area > 0 ? 1 : -1;
    const Point points[4] = {
        {static_cast<double>(rect.x), static_cast<double>(rect.y)},
        {static_cast<double>(rect.right()), static_cast<double>(rect.y)},
        {static_cast<double>(rect.right()), static_cast<double>(rect.bottom())},
        {static_cast<double>(rect.x), static_cast<double>(rect.bottom())}};
    for (std::size_t i = 0; i < 4; ++i) {
        const Point a = q[i], b = q[(i + 1) % 4];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (!(length > 0)) return false;
        for (const Point& p : points) {
            // The cross product over the edge length is the distance in pixels, positive on the
            // inner side. Checking four corners is enough, as the rectangle and the quad are both
            // convex. A rectangle of 0 to 100 passes in a quad of -1 to 101 (distance 1), but
            // fails in one of exactly 0 to 100 (distance 0).
            const double distance =
                winding * ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
            if (!(distance > kMargin)) return false;
        }
    }
    return true;
}

Colour paintAt(const Paint& paint, const Bounds& box, Point p) {
    if (const auto* colour = std::get_if<Colour>(&paint)) return *colour;
    const auto& gradient = std::get<Gradient>(paint);
    // Gradients are placed by fractions of the box: x = 25 in a box from 10 to 30 gives 0.75. A
    // box without width or height uses 0, avoiding a division by zero, and points outside the box
    // take the colour at its edge.
    const double u = box.width() > 0 ? (p.x - box.xMin) / box.width() : 0;
    const double v = box.height() > 0 ? (p.y - box.yMin) / box.height() : 0;
    return gradient.at(std::clamp(u, 0.0, 1.0), std::clamp(v, 0.0, 1.0));
}

}  // namespace

void DrawContext::fillConvex(const Affine& toPixels, const std::vector<Point>& outline,
                             const Paint& paint, const Bounds& paintBox, double alpha) {
    if (outline.size() < 3) return;
    vertices_.clear();
    indices_.clear();
    // The mean of the points lies inside a convex outline, so triangles fanned from it do not
    // overlap. It also gives a gradient one sample in the interior besides those on the rim.
    Point centre{};
    for (const auto& p : outline) {
        centre.x += p.x;
        centre.y += p.y;
    }
    centre.x /= static_cast<double>(outline.size());
    centre.y /= static_cast<double>(outline.size());
    vertices_.push_back(vertex(toPixels, centre, paintAt(paint, paintBox, centre), alpha));
    for (const auto& p : outline) {
        vertices_.push_back(vertex(toPixels, p, paintAt(paint, paintBox, p), alpha));
    }
    const int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) {
        // Vertex 0 is the centre and the rim starts at 1. For four points the triangles are
        // (0,1,2), (0,2,3), (0,3,4) and (0,4,1), the remainder closing the last one.
        indices_.insert(indices_.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    renderer_.drawTriangles(nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                            indices_.data(), static_cast<int>(indices_.size()));
}

void DrawContext::strokePath(const Affine& toPixels, const std::vector<Point>& points, bool closed,
                             double width, const Colour& colour, double alpha) {
    if (points.size() < 2 || width <= 0) return;
    vertices_.clear();
    indices_.clear();
    // A closed path has one more segment, from the last point back to the first.
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Point a = points[i], b = points[(i + 1) % points.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // Repeated points give a segment with no direction, and the divisions below would be by
        // zero.
        if (length <= 0) continue;
        // Half the width on each side, and half a width past each end so corners close.
        const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
        const double ex = dx / length * width / 2, ey = dy / length * width / 2;
        // Each segment adds its own four corners, in the path's units before the transform, so
        // scaling the object scales the line width. From (0, 0) to (10, 0) at width 4 the
        // rectangle spans x from -2 to 12 and y from -2 to 2.
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(vertex(toPixels, {a.x - ex + nx, a.y - ey + ny}, colour, alpha));
        vertices_.push_back(vertex(toPixels, {b.x + ex + nx, b.y + ey + ny}, colour, alpha));
        vertices_.push_back(vertex(toPixels, {b.x + ex - nx, b.y + ey - ny}, colour, alpha));
        vertices_.push_back(vertex(toPixels, {a.x - ex - nx, a.y - ey - ny}, colour, alpha));
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    renderer_.drawTriangles(nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                            indices_.data(), static_cast<int>(indices_.size()));
}

void DrawContext::drawBitmap(const Affine& toPixels, const BitmapPtr& bitmap, const Bounds& box,
                             const TextureRegion& region, const Colour& tint, double alpha,
                             Blend blend) {
    if (!bitmap || box.empty()) return;
    const RenderVertex quad[4] = {
        vertex(toPixels, {box.xMin, box.yMin}, tint, alpha, region.u0, region.v0),
        vertex(toPixels, {box.xMax, box.yMin}, tint, alpha, region.u1, region.v0),
        vertex(toPixels, {box.xMax, box.yMax}, tint, alpha, region.u1, region.v1),
        vertex(toPixels, {box.xMin, box.yMax}, tint, alpha, region.u0, region.v1)};
    renderer_.drawQuad(bitmap, quad, blend);
}

void DrawContext::drawMasked(const Mask& mask, const Affine& maskToPixels,
                             const std::function<void()>& content) {
    const Bounds maskBox = Bounds::centred(mask.width(), mask.height());
    const auto corners = cornersInPixels(maskToPixels, maskBox);
    const PixelRect clip = renderer_.clip();

    // A wholly opaque mask on whole pixels multiplies by one wherever it lies: a clip is enough.
    if (mask.opaque()) {
        // The layer's bounds do the masking here. A turned mask or one on fractional pixels has
        // edges a pixel rectangle cannot express, so it goes on to the general route.
        if (const auto rect = wholePixelRect(corners)) {
            const PixelRect bounds = rect->intersect(clip);
            if (bounds.empty()) return;
            renderer_.pushLayer(bounds);
            content();
            renderer_.popLayer();
            return;
        }
    }

    // Linear filtering spreads a mask pixel half a pixel of the mask further; the mask shows
    // nothing beyond that, and nothing outside its own box.
    Bounds shown = mask.shownBox();
    if (shown.empty()) return;
    shown = Bounds::of(
        std::max(shown.xMin - 0.5, maskBox.xMin), std::max(shown.yMin - 0.5, maskBox.yMin),
        std::min(shown.xMax + 0.5, maskBox.xMax), std::min(shown.yMax + 0.5, maskBox.yMax));
    const PixelRect bounds = pixelsAround(maskToPixels.apply(shown), clip);
    // The content callback is not run at all when nothing could show, so it must not carry work
    // that is needed regardless.
    if (bounds.empty()) return;

    renderer_.pushLayer(bounds);
    content();
    // Multiplying changes only pixels under the mask's quad; any others in the layer would keep
    // their content unmasked. Drawn unscaled at the origin and not cut by the clip, a 100-pixel
    // mask showing only -20 to 20 needs a layer from -22 to 22, well inside its edges at 50. One
    // showing its full width needs -51 to 51, which the quad does not reach, so it takes the
    // separate mask layer.
    if (quadCovers(corners, bounds)) {
        // The mask's own quad reaches every pixel of the layer: it multiplies the layer at once.
        drawBitmap(maskToPixels, mask.alphaBitmap(), maskBox, TextureRegion{}, Colour{}, 1.0,
                   Blend::MultiplyAlpha);
    } else {
        renderer_.beginMaskLayer();
        drawBitmap(maskToPixels, mask.alphaBitmap(), maskBox, TextureRegion{}, Colour{}, 1.0,
                   Blend::Copy);
        renderer_.applyMaskLayer();
    }
    renderer_.popLayer();
}

}  // namespace platform
