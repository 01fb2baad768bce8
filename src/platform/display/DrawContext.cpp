#include "platform/display/DrawContext.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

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

Colour paintAt(const Paint& paint, const Bounds& box, Point p) {
    if (const auto* colour = std::get_if<Colour>(&paint)) return *colour;
    const auto& gradient = std::get<Gradient>(paint);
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
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Point a = points[i], b = points[(i + 1) % points.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length <= 0) continue;
        // Half the width on each side, and half a width past each end so corners close.
        const double nx = -dy / length * width / 2, ny = dx / length * width / 2;
        const double ex = dx / length * width / 2, ey = dy / length * width / 2;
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

}  // namespace platform
