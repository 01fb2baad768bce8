/*
 * Builds the outlines of rectangles, rounded rectangles and circles and draws them along one
 * shared path: the base asks the subclass for its points at the output's pixel scale, fills them,
 * then strokes them closed. Curves are made of quarter arcs whose fineness follows that scale, so
 * the outline is computed anew on each draw. The polyline goes its own way, keeping its points and
 * stroking them open, without a fill.
 */
#include "platform/display/Shape.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/DrawContext.hpp"

namespace platform {

namespace {

// Segments for a quarter circle of the radius, about two output pixels each.
int quarterSegments(double radius, double pixelScale) {
    // Radius 10 at scale 2 gives an arc of 31.4 pixels and so 15 segments; the clamp keeps tiny
    // curves at 2 and large ones at 64.
    const double arc = radius * pixelScale * M_PI / 2;
    return std::clamp(static_cast<int>(arc / 2), 2, 64);
}

void appendArc(std::vector<Point>& out, Point centre, double radius, double fromDeg, int segments) {
    // Both ends are included, so n segments give n + 1 points; angles run from +x towards +y.
    for (int i = 0; i <= segments; ++i) {
        const double a = (fromDeg + 90.0 * i / segments) * M_PI / 180.0;
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
}

}  // namespace

std::optional<double> Shape::animatableProperty(std::string_view name) const {
    if (name == "strokeWidth") return strokeWidth_;
    return DisplayObject::animatableProperty(name);
}

bool Shape::setAnimatableProperty(std::string_view name, double value) {
    // The comma runs the setter, then yields true to report the name as handled.
    if (name == "strokeWidth") return setStrokeWidth(value), true;
    return DisplayObject::setAnimatableProperty(name, value);
}

void Shape::drawContent(DrawContext& context, const Affine& toPixels, double alpha) const {
    const auto points = outline(context.pixelScale());
    context.fillConvex(toPixels, points, fill_, localBounds(), alpha);
    if (strokeWidth_ > 0) context.strokePath(toPixels, points, true, strokeWidth_, stroke_, alpha);
}

std::shared_ptr<Rect> Rect::create(double width, double height) {
    auto rect = std::shared_ptr<Rect>(new Rect());
    rect->width_ = width;
    rect->height_ = height;
    return rect;
}

std::vector<Point> Rect::outline(double) const {
    const double w = width_ / 2, h = height_ / 2;
    return {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
}

std::shared_ptr<RoundedRect> RoundedRect::create(double width, double height, double cornerRadius) {
    auto rect = std::shared_ptr<RoundedRect>(new RoundedRect());
    rect->setWidth(width);
    rect->setHeight(height);
    rect->radius_ = cornerRadius;
    return rect;
}

std::vector<Point> RoundedRect::outline(double pixelScale) const {
    const double w = width() / 2, h = height() / 2;
    // Limited here and not in the setter, so the requested radius comes back when the shape grows:
    // 30 on a 40 x 20 box draws as 10.
    const double r = std::clamp(radius_, 0.0, std::min(w, h));
    if (r <= 0) return Rect::outline(pixelScale);
    const int n = quarterSegments(r, pixelScale);
    std::vector<Point> out;
    // The arcs go round from the top right corner to the top left; the straight sides are the gaps
    // between one arc's end and the next one's start.
    appendArc(out, {w - r, -h + r}, r, 270, n);
    appendArc(out, {w - r, h - r}, r, 0, n);
    appendArc(out, {-w + r, h - r}, r, 90, n);
    appendArc(out, {-w + r, -h + r}, r, 180, n);
    return out;
}

std::shared_ptr<Circle> Circle::create(double radius) {
    auto circle = std::shared_ptr<Circle>(new Circle());
    circle->radius_ = radius;
    return circle;
}

std::vector<Point> Circle::outline(double pixelScale) const {
    std::vector<Point> out;
    if (radius_ <= 0) return out;
    const int n = quarterSegments(radius_, pixelScale);
    for (int q = 0; q < 4; ++q) {
        appendArc(out, {0, 0}, radius_, 90.0 * q, n);
        out.pop_back();  // the next quarter starts there
    }
    return out;
}

std::shared_ptr<Line> Line::create(Point from, Point to) {
    auto line = std::shared_ptr<Line>(new Line());
    line->origin_ = from;
    line->setPosition(from.x, from.y);
    // From (10, 20) to (30, 50) the stored points are (0, 0) and (20, 30), with the position
    // carrying the offset.
    line->points_ = {{0, 0}, {to.x - from.x, to.y - from.y}};
    return line;
}

void Line::append(Point p) {
    // Subtracts the starting point, not the current position, so a line that has since moved still
    // takes points in its creation coordinates.
    points_.push_back({p.x - origin_.x, p.y - origin_.y});
}

Bounds Line::localBounds() const {
    Bounds box;
    // Covers the points alone; the stroke's width adds nothing.
    for (const auto& p : points_) box.include(p);
    return box;
}

void Line::drawContent(DrawContext& context, const Affine& toPixels, double alpha) const {
    context.strokePath(toPixels, points_, false, width_, colour_, alpha);
}

}  // namespace platform
