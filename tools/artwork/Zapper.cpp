/*
 * Draws a lamp, switched off or throwing sparks, as three trimmed frames of one 170 x 178 picture.
 * lamp paints the body, sparks puts bolts and sparkles over a lit one, and zapperFrames gives the
 * trimmed sizes and offsets. The three share one coordinate system, so the lamp stays in place
 * from frame to frame. The zigzags come from a fixed formula and not from random numbers, so
 * repeated runs draw the same bolts.
 */
#include <cmath>

#include "Frames.hpp"

namespace art {

using namespace artkit;

namespace {

// Drawn in the coordinates of the 170 x 178 untrimmed picture; the lamp itself fills
// (36, 17)-(136, 162), the switched-off frame's rectangle.
void lamp(cairo_t* cr, bool on) {
    const Colour metal = hex(0x4b5262);
    const Colour tube = on ? hex(0xb9a4ff) : hex(0x4a4468);
    // Hanger.
    ellipsePath(cr, 86, 25, 7, 6);
    rimmedStroke(cr, hex(0x9aa3b5), 2.5, 4.5);
    if (on) glow(cr, 86, 96, 62, hex(0x8f7bff, 0.55));
    // Roof and base caps.
    polygonPath(cr, {{60, 34}, {112, 34}, {130, 50}, {42, 50}});
    fillStroke(cr, metal, ink(), 2);
    roundedRect(cr, 42, 143, 88, 14, 5, metal, 2);
    ellipse(cr, 86, 158, 9, 3.5, metal.shaded(0.8), 1.5);
    // The glowing tube inside the grid.
    roundedRect(cr, 70, 54, 32, 86, 14, tube, 1.6);
    if (on) {
        roundedRectPath(cr, 77, 58, 8, 76, 4);
        fillOnly(cr, hex(0xffffff, 0.75));
    }
    // Grid bars in front.
    for (int i = 0; i <= 8; ++i) {
        const double x = 48 + i * 9.5;
        // Nine bars from x = 48 to 124. The wide dark line goes first and the narrow light one
        // over it, which leaves a dark edge on both sides.
        line(cr, {x, 50}, {x, 143}, 3.4, ink());
        line(cr, {x, 50}, {x, 143}, 1.6, on ? hex(0xd8d0ff) : hex(0x8a93a5));
    }
    for (double y : {74.0, 98.0, 122.0}) {
        line(cr, {46, y}, {126, y}, 3.0, ink());
        line(cr, {46, y}, {126, y}, 1.4, on ? hex(0xd8d0ff) : hex(0x8a93a5));
    }
}

void bolt(cairo_t* cr, Point from, double degrees, double length, int seed) {
    std::vector<Point> points{from};
    Point p = from;
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
        // For a seed of 0 or more, the remainder less 4 runs from -4 to 4, so a point strays by up
        // to 8.8 degrees. Seed 0 gives 0, 8.8, -2.2, 6.6 and -4.4. A negative seed could give
        // larger swings.
        const double jitter = ((seed * 7 + i * 13) % 9 - 4) * 2.2;
        // Measured from the start and not from the previous point, so the deviations don't add up
        // and the bolt keeps its direction and length.
        p = along(from, degrees + jitter, length * i / steps);
        points.push_back(p);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, hex(0x7a5cff, 0.7));
    cairo_set_line_width(cr, 5);
    // Keeps the path, which the white core stroked next needs.
    cairo_stroke_preserve(cr);
    strokeOnly(cr, hex(0xffffff), 2);
}

void sparks(cairo_t* cr, bool large) {
    lamp(cr, true);
    const Point centre{86, 96};
    const int count = large ? 8 : 6;
    for (int i = 0; i < count; ++i) {
        // Spreads the bolts evenly round the lamp: 20, 65, 110 degrees and so on for the large
        // burst, 45, 105, 165 for the small one.
        const double a = (large ? 20.0 : 45.0) + i * 360.0 / count;
        const Point start = along(centre, a, 36);
        // The offset of 3 gives the small burst other seeds, 3 to 8 against 0 to 7, so the zigzags
        // differ between the frames.
        bolt(cr, start, a, large ? 48 : 30, i + (large ? 0 : 3));
    }
    for (int i = 0; i < 4; ++i) {
        const Point s = along(centre, i * 90.0 + (large ? 45 : 0), large ? 76 : 58);
        sparkle(cr, s.x, s.y, large ? 7 : 5, hex(0xf2eaff));
    }
}

}  // namespace

// A frame's size and offset belong together: 36 + 100 = 136 and 17 + 145 = 162 are the lamp's own
// bounds. If the bolts reach further, the rectangles of the lit frames need checking.
std::vector<FrameArt> zapperFrames() {
    return {trimmedFrame("buzapper_00", 100, 145, {36, 17, 170, 178},
                         [](cairo_t* cr) { lamp(cr, false); }),
            trimmedFrame("buzapper_01", 170, 178, {0, 0, 170, 178},
                         [](cairo_t* cr) { sparks(cr, true); }),
            trimmedFrame("buzapper_02", 148, 152, {14, 13, 170, 178},
                         [](cairo_t* cr) { sparks(cr, false); })};
}

}  // namespace art
