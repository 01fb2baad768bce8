/*
 * Builds cairo paths and paints them as fills, outlines, gradients, stripes and glows. The path
 * helpers add a closed figure to the current path, the painting helpers consume it, and the shape
 * helpers chain both steps. Colour, line width, caps and joins set by the painting helpers stay on
 * the context afterwards, so a caller that needs its own settings back must save and restore.
 */
#include "artkit/Draw.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace artkit {

Colour ink() {
    return hex(0x161a33);
}

void setColour(cairo_t* cr, const Colour& colour) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// Zero degrees points down because y grows downwards: from (10, 10), 90 degrees and length 5 give
// (5, 10).
Point along(Point from, double degrees, double length) {
    const double a = radians(degrees);
    return {from.x - std::sin(a) * length, from.y + std::cos(a) * length};
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Corners larger than half a side would overlap, so the radius is capped: a 20 by 6 box asked
    // for 5 gets 3.
    const double r = std::min({radius, w / 2, h / 2});
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The matrix stretches a unit circle; a zero radius would make it non-invertible and put the
    // context into an error state, hence the floor of 0.01.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    // The path keeps its stretched shape after the restore, while a later stroke uses the caller's
    // matrix and so has an even line width.
    cairo_restore(cr);
}

void polygonPath(cairo_t* cr, const std::vector<Point>& points) {
    if (points.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDegrees) {
    std::vector<Point> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate at half steps: five points give ten corners, 36
        // degrees apart.
        const double a = radians(rotationDegrees + 180.0 * i / points);
        const double r = (i % 2 == 0) ? outer : inner;
        corners.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    polygonPath(cr, corners);
}

void fillStroke(cairo_t* cr, const Colour& fill, const Colour& line, double lineWidth) {
    setColour(cr, fill);
    // Filling first leaves the full line width visible; the reverse order would cover its inner
    // half.
    cairo_fill_preserve(cr);
    setColour(cr, line);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void fillOnly(cairo_t* cr, const Colour& fill) {
    setColour(cr, fill);
    cairo_fill(cr);
}

void strokeOnly(cairo_t* cr, const Colour& colour, double width) {
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void rimmedStroke(cairo_t* cr, const Colour& colour, double width, double rimWidth,
                  const Colour& rim) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, rim);
    cairo_set_line_width(cr, rimWidth);
    // The wider rim goes down first and keeps the path, so the narrower stroke on top leaves
    // (rimWidth - width) / 2 of it showing on each side.
    cairo_stroke_preserve(cr);
    strokeOnly(cr, colour, width);
}

void fillVertical(cairo_t* cr, const Colour& top, const Colour& bottom, double y0, double y1) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, const Colour& fill,
             double lineWidth) {
    ellipsePath(cr, cx, cy, rx, ry);
    fillStroke(cr, fill, ink(), lineWidth);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius,
                 const Colour& fill, double lineWidth) {
    roundedRectPath(cr, x, y, w, h, radius);
    fillStroke(cr, fill, ink(), lineWidth);
}

void limb(cairo_t* cr, Point a, Point b, double width, const Colour& fill, double lineWidth) {
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    rimmedStroke(cr, fill, width, width + 2 * lineWidth);
}

void bentLimb(cairo_t* cr, Point a, Point mid, Point b, double width, const Colour& fill,
              double lineWidth) {
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    // Both control points sit on mid, which pulls the curve towards it: halfway along, the curve
    // lies at a / 8 + mid * 3 / 4 + b / 8, short of mid at a real bend.
    cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, b.x, b.y);
    rimmedStroke(cr, fill, width, width + 2 * lineWidth);
}

void line(cairo_t* cr, Point a, Point b, double width, const Colour& colour) {
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeOnly(cr, colour, width);
}

void stripesInPath(cairo_t* cr, const Colour& first, const Colour& second, double y0, double y1,
                   double band) {
    cairo_save(cr);
    cairo_clip(cr);
    int i = 0;
    // band must be positive, or y never reaches y1.
    for (double y = y0; y < y1; y += band, ++i) {
        // The extra 0.01 overlaps the next band so that no antialiased seam shows; the clip trims
        // the oversized rectangle to the shape.
        cairo_rectangle(cr, -10000, y, 20000, band + 0.01);
        setColour(cr, (i % 2 == 0) ? first : second);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double radius, const Colour& colour) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(pattern, 0, colour.r, colour.g, colour.b, colour.a);
    // Only alpha changes between the two stops, so the hue stays the same out to the edge.
    cairo_pattern_add_color_stop_rgba(pattern, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, pattern);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

void rays(cairo_t* cr, double cx, double cy, double inner, double outer, int count,
          double startDegrees, double spanDegrees, double width, const Colour& colour) {
    for (int i = 0; i < count; ++i) {
        // A single ray sits in the middle of the span, which also avoids a division by zero; five
        // rays from 0 over 180 degrees land 45 degrees apart.
        const double t = count == 1 ? 0.5 : static_cast<double>(i) / (count - 1);
        const double a = radians(startDegrees + spanDegrees * t);
        line(cr, {cx + std::cos(a) * inner, cy + std::sin(a) * inner},
             {cx + std::cos(a) * outer, cy + std::sin(a) * outer}, width, colour);
    }
}

}  // namespace artkit
