/*
 * Draws the small pictures shown during play: the handcuffs, the mistake crosses, the pause and
 * marker buttons, and the clock in thirteen stages. hudFrames ties each drawing to a frame name
 * and size. Most coordinates are fixed pixels within that frame, so a new frame size needs new
 * numbers in the drawing as well. drawClockFace instead scales from a centre and radius, since the
 * end-of-play artwork uses it too.
 */
#include <cmath>
#include <numbers>

#include "Frames.hpp"
#include "Ui.hpp"

namespace art {

using namespace artkit;

namespace {

void handcuffs(cairo_t* cr) {
    const Colour steel = hex(0xc9d2de);
    for (double cx : {17.0, 44.0}) {
        ellipsePath(cr, cx, 22, 12, 12);
        rimmedStroke(cr, steel, 4.5, 7.5);
        roundedRect(cr, cx - 5, 7, 10, 7, 2, steel.shaded(0.85), 1.4);
    }
    // The links bridge the gap between the cuffs: the middle one sits at x 30.5, halfway between
    // 17 and 44.
    for (int i = 0; i < 3; ++i) {
        ellipsePath(cr, 26.5 + i * 4, 11, 2.6, 1.8);
        rimmedStroke(cr, steel, 1.2, 2.6);
    }
    ellipsePath(cr, 13, 17, 3, 1.6);
    fillOnly(cr, hex(0xffffff, 0.7));
}

// Both states trace the same cross, so swapping the frames changes the colour and the highlight
// without moving the mark.
void errorMark(cairo_t* cr, bool lost) {
    const double cx = 12.5, cy = 14.5;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 7.5, cy - 9);
    cairo_line_to(cr, cx + 7.5, cy + 9);
    cairo_move_to(cr, cx + 7.5, cy - 9);
    cairo_line_to(cr, cx - 7.5, cy + 9);
    rimmedStroke(cr, lost ? hex(0xff3040) : hex(0xffffff, 0.3), 5, 8.5,
                 lost ? ink() : ink().withAlpha(0.45));
    if (lost) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 6, cy - 8);
        cairo_line_to(cr, cx - 2, cy - 3);
        strokeOnly(cr, hex(0xffffff, 0.55), 1.6);
    }
}

void markerButton(cairo_t* cr, bool pressed) {
    ButtonLook look;
    look.body = orange();
    look.radius = 10;
    drawButton(cr, 0, 0, 46, 53, look, pressed);
    // The pen drops by the full 4 pixels when pressed, the patch for the count by half of that.
    const double shift = pressed ? 4 : 0;
    drawMarkerPen(cr, 16, 21 + shift, 26, 10, 35, true);
    // Where the count goes (the label sits 10 right and 8 below the centre).
    ellipse(cr, 33, 34 + shift * 0.5, 9.5, 8.5, hex(0x000000, 0.35), 0.01);
}

}  // namespace

// `fraction` runs from 0 to 1 and is the part of the dial that is filled, clockwise from twelve.
// The hand points straight up at both 0 and 1; the filled sector tells them apart.
void drawClockFace(cairo_t* cr, double cx, double cy, double r, double fraction) {
    roundedRect(cr, cx - 4, cy - r - 6, 8, 6, 1.5, hex(0xc9d2de), 1.4);
    line(cr, {cx + r * 0.72, cy - r * 0.72}, {cx + r * 0.9, cy - r * 0.9}, 4.5, ink());
    ellipse(cr, cx, cy, r, r, hex(0xc9d2de), 2);
    ellipse(cr, cx, cy, r - 3.5, r - 3.5, hex(0xfdf8ec), 1.2);
    if (fraction > 0) {
        // The limits are strict: of the twelve steps, 7 and up are green, 4 to 6 yellow and 1 to 3
        // red, as 6/12 is not above 0.5 nor 3/12 above 0.25.
        const Colour fill =
            fraction > 0.5 ? hex(0x42c868) : (fraction > 0.25 ? hex(0xf5c518) : hex(0xf04848));
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        // Cairo joins the current point, the centre, to the start of the arc, which makes this a
        // pie slice. Angles grow clockwise here, and minus a quarter turn is twelve o'clock.
        cairo_arc(cr, cx, cy, r - 4.5, -std::numbers::pi / 2,
                  -std::numbers::pi / 2 + 2 * std::numbers::pi * fraction);
        cairo_close_path(cr);
        fillOnly(cr, fill);
    }
    for (int i = 0; i < 12; ++i) {
        const double a = radians(i * 30.0);
        line(cr, {cx + std::sin(a) * (r - 4.5), cy - std::cos(a) * (r - 4.5)},
             {cx + std::sin(a) * (r - 7.5), cy - std::cos(a) * (r - 7.5)}, 1.3, ink());
    }
    // Sine for x and minus cosine for y measure the angle from twelve, so the hand lies on the
    // sector's leading edge: 0.25 points to three.
    const double a = 2 * std::numbers::pi * fraction;
    line(cr, {cx, cy}, {cx + std::sin(a) * (r - 6), cy - std::cos(a) * (r - 6)}, 2.2, ink());
    ellipse(cr, cx, cy, 2.2, 2.2, ink(), 0.5);
}

std::vector<FrameArt> hudFrames() {
    std::vector<FrameArt> frames;
    addPressablePair(frames, "bt_pause_notpressed", "bt_pause_pressed", 37, 37,
                     [](cairo_t* cr, bool pressed) {
                         drawRoundButton(cr, 18.5, 18.5, 18, blue(), pauseIcon, pressed);
                     });
    addPressablePair(frames, "button_marker", "button_marker_down", 46, 53, markerButton);
    frames.push_back(frame("error_off", 25, 29, [](cairo_t* cr) { errorMark(cr, false); }));
    frames.push_back(frame("error_on", 25, 29, [](cairo_t* cr) { errorMark(cr, true); }));
    frames.push_back(frame("catches", 61, 41, handcuffs));
    for (int k = 0; k <= 12; ++k) {
        // Names are padded to two digits, timer00 to timer12. The centre is at y 27 because the
        // crown adds 6 above the rim: 27 - 19.5 - 6 leaves 1.5 at the top, the same as below.
        frames.push_back(frame((k < 10 ? "timer0" : "timer") + std::to_string(k), 48, 48,
                               [k](cairo_t* cr) { drawClockFace(cr, 24, 27, 19.5, k / 12.0); }));
    }
    return frames;
}

}  // namespace art
