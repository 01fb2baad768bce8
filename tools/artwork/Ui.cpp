/*
 * Draws the controls and panels of the interface straight onto a cairo context, with no state kept
 * between calls. The button functions first work out a geometry that depends on pressed, then
 * paint the lower edge, the face over it, and last the icon and label. Icons are plain functions
 * that take a centre and a size and express their points as fractions of that size, so they fit
 * the Icon callback of ButtonLook and drawRoundButton. A caller picks a colour function for the
 * body and an icon function for the picture.
 */
#include "Ui.hpp"

#include <cmath>
#include <numbers>

namespace art {

using namespace artkit;

Colour green() {
    return hex(0x35b956);
}
Colour orange() {
    return hex(0xf59a23);
}
Colour red() {
    return hex(0xe2383a);
}
Colour blue() {
    return hex(0x3a7be0);
}
Colour purple() {
    return hex(0x8a4fd0);
}
// The gear's hub and the house's door repeat this value as a literal, so they don't follow a
// change made here.
Colour grey() {
    return hex(0x8a93a5);
}

void drawButton(cairo_t* cr, double x, double y, double w, double h, const ButtonLook& look,
                bool pressed) {
    const double lw = 2.2;
    // Pressing thins the edge and moves the face down, while the lower outline stays in place. For
    // h = 60 the face starts at 1.1 and is 52.4 high over an edge of 5.4; pressed, it starts at
    // 3.5 and is 53.9 high over 1.5. Both end at 58.9, and half the line width makes 60. The
    // height has to exceed the line width plus these offsets, or bodyH is not positive.
    const double edge = pressed ? 1.5 : std::max(3.0, h * 0.09);
    const double top = y + lw / 2 + (pressed ? edge * 1.6 : 0);
    const double bodyH = h - lw - edge - (pressed ? edge * 1.6 : 0);
    const double left = x + lw / 2;
    const double bodyW = w - lw;
    const double r = look.radius < 0 ? bodyH / 2 : look.radius;
    const Colour body = pressed ? look.body.shaded(0.82) : look.body;
    // Raised lower edge, then the face with a soft highlight.
    roundedRectPath(cr, left, top + edge, bodyW, bodyH, r);
    fillStroke(cr, body.shaded(0.6), ink(), lw);
    roundedRectPath(cr, left, top, bodyW, bodyH, r);
    fillVertical(cr, body.shaded(1.25), body, top, top + bodyH);
    roundedRectPath(cr, left, top, bodyW, bodyH, r);
    strokeOnly(cr, ink(), lw);
    roundedRectPath(cr, left + bodyW * 0.08, top + bodyH * 0.1, bodyW * 0.84, bodyH * 0.3, r * 0.5);
    fillOnly(cr, hex(0xffffff, 0.22));

    const double cy = top + bodyH / 2;
    double textX = x + w / 2;
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (look.icon) {
        const double size = bodyH * 0.62;
        const double iconX = look.label.empty() ? x + w / 2 : left + bodyH * 0.55;
        look.icon(cr, iconX, cy, size);
        // Centres the label in the space between the icon's right side and a small right margin.
        // For a raised button 200 x 60 at x = 0, that is between 46.2 and 189.5, so at about
        // 117.8.
        if (!look.label.empty()) textX = (iconX + size * 0.5 + x + w - bodyH * 0.2) / 2;
    }
    if (!look.label.empty()) {
        TextStyle style;
        style.size = look.labelSize;
        style.fill = pressed ? look.labelColour.shaded(0.85) : look.labelColour;
        style.outline = ink();
        style.outlineWidth = std::max(1.5, look.labelSize * 0.09);
        // The text is centred on textX, so its limit is twice the distance from there to the right
        // edge, less a margin; in the 200 x 60 example that is about 148.6.
        style.maxWidth = look.icon ? (x + w - textX) * 2 - bodyH * 0.3 : bodyW - bodyH * 0.5;
        drawText(cr, look.label, textX, cy, style);
    }
}

void drawRoundButton(cairo_t* cr, double cx, double cy, double r, const Colour& body,
                     const Icon& icon, bool pressed) {
    const double lw = std::max(1.6, r * 0.1);
    const double edge = pressed ? r * 0.04 : r * 0.12;
    // The pressed button moves down as a whole and reaches a tenth of r below the circle, 3 units
    // for r = 30. Callers need to leave that room.
    const double shift = pressed ? r * 0.1 : 0;
    // Takes off half the outline and half the edge, so a raised button just fills its radius: for
    // r = 30, 26.7 + 1.8 + 1.5 = 30.
    const double rr = r - lw / 2 - edge / 2;
    ellipse(cr, cx, cy + edge / 2 + shift, rr, rr, (pressed ? body.shaded(0.8) : body).shaded(0.6),
            lw);
    ellipsePath(cr, cx, cy - edge / 2 + shift, rr, rr);
    const Colour face = pressed ? body.shaded(0.82) : body;
    fillVertical(cr, face.shaded(1.25), face, cy - rr, cy + rr);
    ellipsePath(cr, cx, cy - edge / 2 + shift, rr, rr);
    strokeOnly(cr, ink(), lw);
    if (icon) icon(cr, cx, cy - edge / 2 + shift, rr * 1.1);
}

void drawPanel(cairo_t* cr, double x, double y, double w, double h, double radius) {
    roundedRectPath(cr, x + 1.5, y + 1.5, w - 3, h - 3, radius);
    fillVertical(cr, hex(0x2a3a78, 0.92), hex(0x141c44, 0.92), y, y + h);
    roundedRectPath(cr, x + 1.5, y + 1.5, w - 3, h - 3, radius);
    strokeOnly(cr, ink(), 3);
    // This rim lies 3 units further in than the dark outline, and its corner radius is 3 smaller
    // so that the two curves run parallel. That calls for a radius of at least 3.
    roundedRectPath(cr, x + 4.5, y + 4.5, w - 9, h - 9, radius - 3);
    strokeOnly(cr, hex(0x8fb4ff, 0.8), 1.5);
}

void drawTitle(cairo_t* cr, const std::string& text, double cx, double cy, double size,
               const Colour& fill, double maxWidth) {
    TextStyle style;
    style.size = size;
    style.fill = fill;
    style.outline = ink();
    // Outline and shadow grow with the letters: size 40 gives 4 and 3.2.
    style.outlineWidth = size * 0.1;
    style.shadow = hex(0x000000, 0.45);
    style.shadowOffset = size * 0.08;
    style.maxWidth = maxWidth;
    drawText(cr, text, cx, cy, style);
}

namespace {

// Strokes the path its caller has just built, in white with a dark rim that adds 2.2 to the width
// at any icon size.
void strokeIcon(cairo_t* cr, double width) {
    rimmedStroke(cr, hex(0xffffff), width, width + 2.2);
}

}  // namespace

void arrowIcon(cairo_t* cr, double cx, double cy, double s) {
    // Runs clockwise from the tip on the left. The head is 0.84 of the size high and the shaft
    // 0.34.
    polygonPath(cr, {{cx - s * 0.5, cy},
                     {cx - s * 0.05, cy - s * 0.42},
                     {cx - s * 0.05, cy - s * 0.17},
                     {cx + s * 0.48, cy - s * 0.17},
                     {cx + s * 0.48, cy + s * 0.17},
                     {cx - s * 0.05, cy + s * 0.17},
                     {cx - s * 0.05, cy + s * 0.42}});
    // Below a size of 15 the outline stops shrinking, so small icons keep a visible edge.
    fillStroke(cr, hex(0xffffff), ink(), std::max(1.2, s * 0.08));
}

void pauseIcon(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.3, cy - s * 0.32, s * 0.2, s * 0.64, s * 0.05, hex(0xffffff),
                s * 0.07);
    roundedRect(cr, cx + s * 0.1, cy - s * 0.32, s * 0.2, s * 0.64, s * 0.05, hex(0xffffff),
                s * 0.07);
}

void playIcon(cairo_t* cr, double cx, double cy, double s) {
    // The triangle reaches further right than left, because its visual weight lies near the
    // upright side; this puts its centroid close to cx.
    polygonPath(
        cr, {{cx - s * 0.25, cy - s * 0.36}, {cx + s * 0.38, cy}, {cx - s * 0.25, cy + s * 0.36}});
    fillStroke(cr, hex(0xffffff), ink(), std::max(1.2, s * 0.08));
}

void shareIcon(cairo_t* cr, double cx, double cy, double s) {
    const Point a{cx + s * 0.28, cy - s * 0.3}, b{cx - s * 0.3, cy}, c{cx + s * 0.28, cy + s * 0.3};
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    // The links go down before the dots, which then cover the line's ends and its bend.
    strokeIcon(cr, s * 0.1);
    for (const Point& p : {a, b, c})
        ellipse(cr, p.x, p.y, s * 0.15, s * 0.15, hex(0xffffff), s * 0.07);
}

void gearIcon(cairo_t* cr, double cx, double cy, double s) {
    starPath(cr, cx, cy, s * 0.48, s * 0.36, 8, 0);
    fillStroke(cr, hex(0xffffff), ink(), std::max(1.2, s * 0.07));
    // The hub is a painted grey disc and not a hole, so the button's colour doesn't show through.
    ellipse(cr, cx, cy, s * 0.16, s * 0.16, hex(0x8a93a5), s * 0.06);
}

void closeIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.28);
    cairo_line_to(cr, cx + s * 0.28, cy + s * 0.28);
    // Starts a second subpath; a line_to here would join the two bars.
    cairo_move_to(cr, cx + s * 0.28, cy - s * 0.28);
    cairo_line_to(cr, cx - s * 0.28, cy + s * 0.28);
    strokeIcon(cr, s * 0.14);
}

void restartIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    // With y pointing down, the arc runs clockwise from the upper right round to the upper left,
    // 280 degrees, and leaves an 80 degree gap across the top.
    cairo_arc(cr, cx, cy, s * 0.3, radians(-60), radians(220));
    strokeIcon(cr, s * 0.12);
    // Has to match the arc's start angle, as the arrowhead sits on that end. Its long corner
    // points left, into the gap.
    const double a = radians(-60);
    const Point tip{cx + std::cos(a) * s * 0.3, cy + std::sin(a) * s * 0.3};
    polygonPath(cr, {{tip.x - s * 0.2, tip.y - s * 0.05},
                     {tip.x + s * 0.12, tip.y - s * 0.18},
                     {tip.x + s * 0.06, tip.y + s * 0.18}});
    fillStroke(cr, hex(0xffffff), ink(), s * 0.06);
}

void homeIcon(cairo_t* cr, double cx, double cy, double s) {
    polygonPath(cr, {{cx - s * 0.42, cy - s * 0.02},
                     {cx, cy - s * 0.42},
                     {cx + s * 0.42, cy - s * 0.02},
                     {cx + s * 0.3, cy - s * 0.02},
                     {cx + s * 0.3, cy + s * 0.38},
                     {cx - s * 0.3, cy + s * 0.38},
                     {cx - s * 0.3, cy - s * 0.02}});
    fillStroke(cr, hex(0xffffff), ink(), std::max(1.2, s * 0.07));
    // The door ends at cy + 0.38 of the size, level with the foot of the walls.
    roundedRect(cr, cx - s * 0.09, cy + s * 0.1, s * 0.18, s * 0.28, s * 0.03, hex(0x8a93a5),
                s * 0.05);
}

}  // namespace art
