/*
 * Draws a moth with cairo and offers it as three named atlas frames: two wing positions and a dead
 * pose. drawMothShape sets up local coordinates at the given centre and scale, then paints from
 * back to front, so the body hides the wing roots. The left and right halves come from running the
 * same numbers with a sign of -1 and 1.
 */
#include <cmath>

#include "Frames.hpp"

namespace art {

using namespace artkit;

namespace {

const Colour kWing = hex(0xd2ad72);
const Colour kWingDark = hex(0x8f6a3a);
const Colour kBody = hex(0xeadbb5);

// The x values are multiplied by side, so one set of numbers serves both wings. Y grows downwards:
// a tipY of -40 raises the tip, one of 30 lets it hang.
void wing(cairo_t* cr, double side, double tipX, double tipY, double rootY, double span,
          double width, bool fore) {
    cairo_new_path(cr);
    cairo_move_to(cr, side * 4, rootY);
    cairo_curve_to(cr, side * span * 0.3, rootY - width, side * tipX, tipY - width * 0.3,
                   side * tipX, tipY);
    cairo_curve_to(cr, side * (tipX + 4), tipY + width * 0.8, side * span * 0.5,
                   rootY + width * 0.6, side * 4, rootY + (fore ? 10 : 6));
    cairo_close_path(cr);
    // The outline is needed again for the clip and the dark edge, and cairo_clip clears the
    // current path, so a copy is kept and appended each time.
    cairo_path_t* path = cairo_copy_path(cr);
    fillStroke(cr, fore ? kWing : kWing.shaded(0.9), ink(), 1.6);
    // Eye spot and a dark edge.
    cairo_save(cr);
    cairo_append_path(cr, path);
    cairo_clip(cr);
    const double sx = side * tipX * 0.6;
    const double sy = (tipY + rootY) / 2;
    ellipse(cr, sx, sy, width * 0.28, width * 0.28, fore ? hex(0x4f79b8) : hex(0x8a4a6a), 1.0);
    ellipse(cr, sx, sy, width * 0.12, width * 0.12, hex(0xf7f1dd), 0.6);
    cairo_append_path(cr, path);
    // The stroke is centred on the outline and the clip hides its outer half, so a width of 5
    // leaves a band of 2.5 inside the wing.
    strokeOnly(cr, kWingDark, 5);
    // Drops the clip, which would otherwise cut off the other wings and the body.
    cairo_restore(cr);
    cairo_path_destroy(path);
    cairo_new_path(cr);
}

}  // namespace

void drawMothShape(cairo_t* cr, double cx, double cy, double scale, int wingPhase, bool dead) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    // Antennae.
    for (double s : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, s * 3, -26);
        cairo_curve_to(cr, s * 8, -40, s * 16, -46, s * 22, (dead ? -38 : -50));
        strokeOnly(cr, ink(), 1.6);
        ellipse(cr, s * 22, dead ? -38 : -50, 3.4, 2.6, kWingDark, 1.0);
    }
    for (double s : {-1.0, 1.0}) {
        // The dead pose is tested first, so wingPhase has no effect on it. Each hind wing is
        // painted before its fore wing, which overlaps it.
        if (dead) {
            wing(cr, s, 40, 36, -8, 40, 18, false);
            wing(cr, s, 46, 22, -16, 46, 22, true);
        } else if (wingPhase == 0) {
            wing(cr, s, 44, 30, -2, 44, 18, false);
            wing(cr, s, 54, -40, -14, 54, 24, true);
        } else {
            wing(cr, s, 40, 34, -2, 40, 16, false);
            wing(cr, s, 56, 8, -14, 56, 20, true);
        }
    }
    // Fuzzy body: thorax, segmented abdomen, head with big eyes.
    ellipse(cr, 0, 8, 8, 22, kBody.shaded(0.92), 1.6);
    for (int i = 0; i < 4; ++i) line(cr, {-6, 4.0 + i * 6}, {6, 4.0 + i * 6}, 1.2, kWingDark);
    ellipse(cr, 0, -12, 10, 10, kBody, 1.6);
    ellipse(cr, 0, -24, 9, 8, kBody, 1.6);
    for (double s : {-1.0, 1.0}) {
        if (dead) {
            line(cr, {s * 5 - 2.5, -27}, {s * 5 + 2.5, -22}, 1.6, ink());
            line(cr, {s * 5 + 2.5, -27}, {s * 5 - 2.5, -22}, 1.6, ink());
        } else {
            ellipse(cr, s * 4.8, -25, 3.8, 4.4, hex(0xffffff), 1.0);
            ellipse(cr, s * 4.8 - 0.8, -24.2, 2.0, 2.4, ink(), 0.2);
        }
    }
    if (dead) {
        ellipse(cr, 2, -18.5, 2.2, 3, hex(0xe0566a), 0.8);
        for (int i = 0; i < 3; ++i) sparkle(cr, -14 + i * 14, -44 - (i % 2) * 6, 4, hex(0xffe680));
    }
    cairo_restore(cr);
}

std::vector<FrameArt> mothFrames() {
    return {
        frame("moth00", 114, 120, [](cairo_t* cr) { drawMothShape(cr, 57, 64, 1, 0, false); }),
        frame("moth01", 114, 120, [](cairo_t* cr) { drawMothShape(cr, 57, 64, 1, 1, false); }),
        frame("mothdead", 114, 120, [](cairo_t* cr) { drawMothShape(cr, 57, 60, 1, 0, true); })};
}

}  // namespace art
