/*
 * Draws three walking helpers, a clock, a badge and a marker pen, and lists their idle, walking,
 * caught and flying frames. The helpers share limbs and eyes, while each has its own body function
 * that takes the pose as numbers. A phase of 0 stands and 1 or 2 are opposite strides; a step
 * counts through the caught animation. The pen and the badge are also offered on their own for
 * other pictures. Painting order gives depth: the right arm goes behind the walking body, the left
 * arm in front.
 */
#include <cmath>
#include <numbers>

#include "Frames.hpp"

namespace art {

using namespace artkit;

namespace {

const Colour kGlove = hex(0xffffff);
const Colour kClockRed = hex(0xe2383a);
const Colour kGold = hex(0xf3c63b);
const Colour kMarkerYellow = hex(0xf7e84a);

// Legs and arms of the living objects: thin black limbs, white gloves, big shoes.
void objectLegs(cairo_t* cr, Point hipL, Point hipR, double length, int phase) {
    // Phase 1 swings the left leg by 22 degrees and the right by -22, and phase 2 swaps them, so
    // alternating the two makes a walk.
    const double s = phase == 0 ? 0 : (phase == 1 ? 1 : -1);
    const Point footL = along(hipL, 22 * s, length);
    const Point footR = along(hipR, -22 * s, length);
    limb(cr, hipR, footR, 2.6, ink(), 0.5);
    // Both shoes are shifted 3 units to the left of the ankle in every phase, so the figure faces
    // left. The right leg is painted first and passes behind the left.
    ellipse(cr, footR.x - 3, footR.y, 5.5, 3, hex(0x3a2a20), 1.0);
    limb(cr, hipL, footL, 2.6, ink(), 0.5);
    ellipse(cr, footL.x - 3, footL.y, 5.5, 3, hex(0x4a3428), 1.0);
}

void objectArm(cairo_t* cr, Point shoulder, double degrees, double length) {
    const Point hand = along(shoulder, degrees, length);
    limb(cr, shoulder, hand, 2.4, ink(), 0.5);
    ellipse(cr, hand.x, hand.y, 3.4, 3.4, kGlove, 1.0);
}

void eyes(cairo_t* cr, double x, double y, double r, bool wide) {
    // The pair is not centred on x: for r = 10 the eyes lie at -11 and 3, so their middle is 4 to
    // the left. The pupils are shifted left as well, which matches the direction of the shoes.
    for (double dx : {-r * 1.1, r * 0.3}) {
        ellipse(cr, x + dx, y, r * 0.75, r * (wide ? 1.15 : 0.95), hex(0xffffff), r * 0.22);
        ellipsePath(cr, x + dx - r * 0.28, y + r * 0.1, r * 0.34, r * 0.4);
        fillOnly(cr, ink());
    }
}

// --- Clock man: a walking alarm clock.

void clockBody(cairo_t* cr, double cx, double cy, double r, double tilt, bool ringing) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, radians(tilt));
    // Each bell is drawn at the top and turned 38 degrees to its side. The inner save and restore
    // keep the second turn from adding to the first. With y pointing down, the arc from pi to 2 pi
    // is the upper half, and closing it gives the flat base.
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_rotate(cr, radians(side * 38));
        cairo_new_path(cr);
        cairo_arc(cr, 0, -r - 2, r * 0.42, std::numbers::pi, 2 * std::numbers::pi);
        cairo_close_path(cr);
        fillStroke(cr, kGold, ink(), 1.4);
        cairo_restore(cr);
    }
    line(cr, {0, -r - 1}, {0, -r - 6}, 2.2, ink());
    ellipse(cr, 0, -r - 7, 2.6, 2.2, kGold, 1.0);
    ellipse(cr, 0, 0, r, r, kClockRed, 1.6);
    ellipse(cr, 0, 0, r * 0.78, r * 0.78, hex(0xfdf8ec), 1.2);
    for (int i = 0; i < 12; ++i) {
        // Angles start at the top and run clockwise: i = 0 gives (0, -0.66r) and i = 3 gives
        // (0.66r, 0), where a clock has 12 and 3.
        const double a = radians(i * 30.0);
        line(cr, {std::sin(a) * r * 0.66, -std::cos(a) * r * 0.66},
             {std::sin(a) * r * 0.72, -std::cos(a) * r * 0.72}, 1.0, ink());
    }
    eyes(cr, -r * 0.15, -r * 0.28, r * 0.2, ringing);
    line(cr, {0, r * 0.15}, {-r * 0.45, r * 0.35}, 1.6, ink());  // hands as a grin
    line(cr, {0, r * 0.15}, {r * 0.3, r * 0.45}, 1.6, ink());
    cairo_restore(cr);
    // Drawn after the restore, so the rays stay upright above the clock while its body tilts.
    if (ringing) rays(cr, cx, cy - r, r * 0.9, r * 1.35, 5, -160, 140, 1.8, hex(0xffe680));
}

void clockMan(cairo_t* cr, int phase) {
    const double cx = 28, cy = 27, r = 17;
    // The right arm comes before the body, which hides its shoulder; the left arm comes last and
    // lies on top.
    objectArm(cr, {cx + r - 2, cy + 2}, phase == 0 ? -20 : (phase == 1 ? 20 : -30), 14);
    objectLegs(cr, {cx - 6, cy + r - 2}, {cx + 6, cy + r - 2}, 19, phase);
    clockBody(cr, cx, cy, r, phase == 0 ? 0 : (phase == 1 ? -5 : 5), false);
    objectArm(cr, {cx - r + 2, cy + 2}, phase == 0 ? 20 : (phase == 1 ? -25 : 30), 14);
}

void bonusText(cairo_t* cr, const std::string& text, double x, double y, double size,
               const Colour& fill) {
    TextStyle style;
    style.size = size;
    style.fill = fill;
    style.outline = ink();
    style.outlineWidth = size * 0.12;
    drawText(cr, text, x, y, style);
}

// Steps 0 and 1 show the ringing clock in the air, step 2 a small clock on the flash, and steps 3
// and 4 the bonus text. The star grows from 30 to 40 to 44 and turns half-transparent at step 4.
void clockCaught(cairo_t* cr, int step) {
    const double cx = 44, cy = 46;
    if (step < 2) {
        // Jumps and rings.
        const double lift = step == 0 ? 6 : 10;
        // The steps 0 and 1 become phases 1 and 2, so the legs kick in opposite directions. Legs,
        // body and arms all subtract the same lift; leaving one out would tear the figure apart.
        objectLegs(cr, {cx - 6, cy - lift + 15}, {cx + 6, cy - lift + 15}, 17, step + 1);
        clockBody(cr, cx, cy - lift, 18, step == 0 ? -10 : 10, true);
        objectArm(cr, {cx - 16, cy - lift}, 150, 14);
        objectArm(cr, {cx + 16, cy - lift}, -150, 14);
        return;
    }
    // A flash, then the bonus floats out of it.
    const double size = step == 2 ? 30 : (step == 3 ? 40 : 44);
    starPath(cr, cx, cy, size, size * 0.55, 10, step * 9.0);
    fillStroke(cr, hex(0xfff3a0, step == 4 ? 0.5 : 0.95), hex(0xffb02e, step == 4 ? 0.5 : 1), 1.6);
    if (step == 2) clockBody(cr, cx, cy, 12, 0, true);
    if (step >= 3) bonusText(cr, "+10s", cx, cy, step == 3 ? 24 : 27, hex(0x5cf08a));
    for (int i = 0; i < 5; ++i) {
        // Five sparkles, 72 degrees apart, turn by 20 degrees with each step while their distance
        // grows by 6: 30, 36 and 42 for steps 2 to 4.
        const double a = radians(i * 72.0 + step * 20);
        const double d = 18.0 + step * 6;
        sparkle(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 4.5, hex(0xffe680));
    }
}

// --- Badge man: a walking police badge, who gives a life back.

void shieldPath(cairo_t* cr, double cx, double cy, double w, double h) {
    // Only builds the path, and the caller paints it. The top point rises above the nominal box by
    // 0.08 of the height, so a shield with h = 40 reaches 3.2 higher than cy - 20.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, cy - h / 2 + h * 0.1);
    cairo_curve_to(cr, cx - w * 0.2, cy - h / 2, cx - w * 0.1, cy - h / 2 - h * 0.05, cx,
                   cy - h / 2 - h * 0.08);
    cairo_curve_to(cr, cx + w * 0.1, cy - h / 2 - h * 0.05, cx + w * 0.2, cy - h / 2, cx + w / 2,
                   cy - h / 2 + h * 0.1);
    cairo_curve_to(cr, cx + w / 2, cy + h * 0.1, cx + w * 0.3, cy + h * 0.38, cx, cy + h / 2);
    cairo_curve_to(cr, cx - w * 0.3, cy + h * 0.38, cx - w / 2, cy + h * 0.1, cx - w / 2,
                   cy - h / 2 + h * 0.1);
    cairo_close_path(cr);
}

void badgeBody(cairo_t* cr, double cx, double cy, double w, double h, bool wide) {
    shieldPath(cr, cx, cy, w, h);
    fillStroke(cr, kGold, ink(), 1.6);
    shieldPath(cr, cx, cy, w * 0.72, h * 0.72);
    fillStroke(cr, kGold.shaded(1.25), kGold.shaded(0.7), 1.0);
    // A very narrow badge is meant to look edge-on, so it gets no star or eyes. Of the widths used
    // here only 8 falls below the limit; the flying badge at 12 keeps its face.
    if (w > 10) {
        starPath(cr, cx, cy + h * 0.12, w * 0.2, w * 0.09, 5);
        fillStroke(cr, hex(0x3a64c8), ink(), 0.9);
        eyes(cr, cx - w * 0.05, cy - h * 0.18, w * 0.09, wide);
    }
}

// Here w is the width of the frame, not of the badge: 37 puts the centre at 18.5, and 57 puts it
// at 30.5 because walking shifts it by 2. Any phase but 0 walks, with a larger body and longer
// limbs.
void badgeMan(cairo_t* cr, double w, int phase) {
    const bool walk = phase != 0;
    const double cx = w / 2 + (walk ? 2 : 0);
    const double bodyH = walk ? 36 : 32;
    const double cy = walk ? 24 : 20;
    const double swing = phase == 1 ? 45 : -45;
    objectArm(cr, {cx + 11, cy}, walk ? swing : -15, walk ? 16 : 12);
    objectLegs(cr, {cx - 5, cy + bodyH * 0.42}, {cx + 5, cy + bodyH * 0.42}, walk ? 22 : 17,
               walk ? phase : 0);
    badgeBody(cr, cx, cy, walk ? 30 : 26, bodyH, false);
    objectArm(cr, {cx - 11, cy}, walk ? -swing : 15, walk ? 16 : 12);
}

void badgeCaught(cairo_t* cr, int step) {
    const double cx = 17;
    if (step == 0) {
        objectArm(cr, {cx - 9, 40}, 160, 13);
        objectArm(cr, {cx + 9, 40}, -160, 13);
        objectLegs(cr, {cx - 3, 56}, {cx + 3, 56}, 18, 0);
        badgeBody(cr, cx, 42, 24, 40, true);
        return;
    }
    // Indexed by step, so step must not exceed 3. Step 0 has already returned, and its entry only
    // keeps the others in place. Going from 8 to 16 to 26 makes the badge seem to turn from its
    // edge to its front.
    const double widths[] = {24, 8, 16, 26};
    badgeBody(cr, cx, 44, widths[step], 36, true);
    if (step >= 2) bonusText(cr, "+1", cx, 14, step == 2 ? 14 : 18, hex(0x5cf08a));
    // The sparkles move towards each other: their heights are 33 and 55 at step 1, 39 and 49 at
    // step 3.
    sparkle(cr, cx - 11, 30 + step * 3, 3.5, hex(0xffe680));
    sparkle(cr, cx + 11, 58 - step * 3, 3.5, hex(0xffe680));
}

void badgeFly(cairo_t* cr) {
    badgeBody(cr, 9, 14, 12, 24, false);
    // The middle streak ends at 60 and the outer two at 50, which gives the trail a pointed end.
    for (double x : {4.0, 9.0, 14.0})
        line(cr, {x, 30}, {x, 60 - std::abs(x - 9) * 2}, 1.6, hex(0xffe680, 0.85));
}

// --- Marker man: a walking highlighter.

void markerMan(cairo_t* cr, int phase, double squash) {
    const double cx = 27;
    // Squash lowers the top and shortens the body by the same amount, so the lower end stays at 66
    // and the legs keep their place. A squash of 1 gives 9 + 57, none gives 8 + 58.
    const double top = 8 + squash;
    const double bodyH = 58 - squash;
    objectArm(cr, {cx + 9, top + 30}, phase == 0 ? -15 : (phase == 1 ? 35 : -35), 15);
    objectLegs(cr, {cx - 5, top + bodyH}, {cx + 5, top + bodyH}, 22, phase);
    drawMarkerPen(cr, cx, top + bodyH / 2, bodyH, 22, 0, true);
    eyes(cr, cx - 3, top + 24, 3.2, false);
    objectArm(cr, {cx - 9, top + 30}, phase == 0 ? 15 : (phase == 1 ? -35 : 35), 15);
}

void markerCaught(cairo_t* cr, int step) {
    const double cx = 32;
    if (step == 0) {
        objectLegs(cr, {cx - 5, 138}, {cx + 5, 138}, 12, 0);
        drawMarkerPen(cr, cx, 114, 48, 26, 0, true);
        eyes(cr, cx - 3, 104, 3.4, true);
        return;
    }
    // The cap pops off and flies up; the pen is left uncapped, ready to mark.
    const double capY = step == 1 ? 52 : (step == 2 ? 26 : 14);
    roundedRect(cr, cx - 11, capY - 10, 22, 20, 5, hex(0x24262e), 1.4);
    line(cr, {cx + 8, capY - 8}, {cx + 8, capY + 8}, 2.2, hex(0x585c6a));
    if (step == 1) rays(cr, cx, capY + 16, 8, 15, 5, 200, 140, 1.8, hex(0xffffff, 0.9));
    const double tilt = step == 3 ? -18 : 0;
    objectLegs(cr, {cx - 5, 138}, {cx + 5, 138}, 12, 0);
    drawMarkerPen(cr, cx, 106, 60, 22, tilt, false);
    // Eyes and glow are drawn outside the pen's rotated coordinates, so they are shifted by hand
    // to follow it: a tilt of -18 moves the eyes 3.6 and the glow 9 to the left.
    eyes(cr, cx - 3 + tilt * 0.2, 104, 3.4, true);
    if (step >= 2) glow(cr, cx + tilt * 0.5, 72, 12, hex(0xf7f04a, 0.8));
    if (step == 3) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 24, 58);
        cairo_curve_to(cr, cx - 10, 48, cx + 10, 64, cx + 26, 50);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeOnly(cr, kMarkerYellow.withAlpha(0.85), 6);
    }
}

void markerFlying(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 13, 92);
    cairo_line_to(cr, 13, 40);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeOnly(cr, kMarkerYellow.withAlpha(0.7), 9);
    // Turned by 180 degrees, the tip points down and ends at 26 + 23 + 6 = 55. The streak is
    // painted first and starts at 40, so the pen covers its upper end.
    drawMarkerPen(cr, 13, 26, 46, 16, 180, false);
}

}  // namespace

// The point (x, y) is the middle of the body, and length counts the body alone. At 0 degrees the
// tip reaches 6 units beyond its upper end and a cap 8, so callers need to leave that much room.
void drawMarkerPen(cairo_t* cr, double x, double y, double length, double width, double degrees,
                   bool capped) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, radians(degrees));
    const double half = length / 2;
    // Felt tip at the top, body, end plug.
    polygonPath(cr, {{-width * 0.3, -half + 2},
                     {width * 0.3, -half + 2},
                     {width * 0.12, -half - 6},
                     {-width * 0.12, -half - 6}});
    fillStroke(cr, kMarkerYellow.shaded(0.9), ink(), 1.2);
    // Painted after the tip, whose base reaches 2 units into the body, so no gap shows between
    // them.
    roundedRect(cr, -width / 2, -half, width, length, width * 0.3, kMarkerYellow, 1.6);
    roundedRect(cr, -width / 2 + 2, -half + length * 0.45, width - 4, length * 0.22, 2,
                hex(0x2b2f3c), 1.0);
    line(cr, {-width * 0.28, -half + 4}, {-width * 0.28, half - 4}, width * 0.12,
         hex(0xffffff, 0.55));
    // The cap starts 8 above the body and the tip ends 6 above it, so the cap covers the tip
    // completely.
    if (capped) {
        roundedRect(cr, -width / 2 - 1, -half - 8, width + 2, length * 0.3, width * 0.3,
                    hex(0x24262e), 1.6);
        line(cr, {width * 0.35, -half - 5}, {width * 0.35, -half + length * 0.18}, 2.2,
             hex(0x585c6a));
    }
    cairo_restore(cr);
}

// Gives a badge 1.6r wide and 2r high, so a radius of 10 makes 16 by 20. The star and eyes appear
// only when r is above 6.25.
void drawBadge(cairo_t* cr, double cx, double cy, double r) {
    badgeBody(cr, cx, cy, r * 1.6, r * 2, false);
}

std::vector<FrameArt> powerUpFrames() {
    std::vector<FrameArt> frames;
    frames.push_back(frame("clockman_idle", 53, 65, [](cairo_t* cr) { clockMan(cr, 0); }));
    frames.push_back(frame("clockman_walk00", 53, 65, [](cairo_t* cr) { clockMan(cr, 1); }));
    frames.push_back(frame("clockman_walk01", 53, 65, [](cairo_t* cr) { clockMan(cr, 2); }));
    for (int i = 0; i < 5; ++i) {
        // The step is captured by value, because the stored function runs after the loop variable
        // is gone. The loop's limit has to match the steps that the drawing function handles.
        frames.push_back(frame("clockman_get0" + std::to_string(i), 88, 88,
                               [i](cairo_t* cr) { clockCaught(cr, i); }));
    }
    frames.push_back(frame("badgeman_idle", 37, 55, [](cairo_t* cr) { badgeMan(cr, 37, 0); }));
    frames.push_back(frame("badgeman_walk00", 57, 67, [](cairo_t* cr) { badgeMan(cr, 57, 1); }));
    frames.push_back(frame("badgeman_walk01", 57, 67, [](cairo_t* cr) { badgeMan(cr, 57, 2); }));
    for (int i = 0; i < 4; ++i) {
        frames.push_back(frame("badgeman_get0" + std::to_string(i), 34, 77,
                               [i](cairo_t* cr) { badgeCaught(cr, i); }));
    }
    frames.push_back(frame("badgeman_fly", 18, 62, badgeFly));
    frames.push_back(frame("markerman_idle", 54, 91, [](cairo_t* cr) { markerMan(cr, 0, 0); }));
    frames.push_back(frame("markerman_walk00", 54, 91, [](cairo_t* cr) { markerMan(cr, 1, 1); }));
    frames.push_back(frame("markerman_walk01", 54, 91, [](cairo_t* cr) { markerMan(cr, 2, 1); }));
    for (int i = 0; i < 4; ++i) {
        frames.push_back(frame("markerman_get0" + std::to_string(i), 63, 152,
                               [i](cairo_t* cr) { markerCaught(cr, i); }));
    }
    frames.push_back(frame("markerman_marking", 26, 96, markerFlying));
    return frames;
}

}  // namespace art
