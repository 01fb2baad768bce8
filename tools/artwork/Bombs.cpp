/*
 * Paints the bomb artwork: three countdown frames, a two-stage explosion and the bubble shown
 * while a bomb is held. bombFrames pairs a name and a size with a callback for each picture;
 * nothing is painted until a callback gets a cairo context. The coordinates inside the painters
 * are fixed to those frame sizes, so a size and its painter have to change together. Within a
 * painter, later calls cover earlier ones, which makes the order of calls part of the picture.
 */
#include <cmath>
#include <numbers>

#include "Frames.hpp"

namespace art {

using namespace artkit;

namespace {

// The curve ends at (x0 + length, y0 + 2), and the glow and the star are centred on that same
// point, so the spark stays on the tip as the fuse shortens. A length of 30 puts it at x = 58, a
// length of 8 at x = 36.
void fuseAndSpark(cairo_t* cr, double length) {
    // The fuse curls from the bomb's cap to the right; `length` of it is left.
    const double x0 = 28, y0 = 8;
    const double x1 = x0 + length;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + length * 0.3, y0 - 6, x0 + length * 0.6, y0 + 8, x1, y0 + 2);
    rimmedStroke(cr, hex(0xd9b36a), 2.4, 4.2);
    glow(cr, x1, y0 + 2, 9, hex(0xffb02e, 0.8));
    starPath(cr, x1, y0 + 2, 6.5, 2.6, 8, 0);
    fillStroke(cr, hex(0xffe14a), hex(0xff6a1a), 1.0);
}

void countdownBomb(cairo_t* cr, int frameIndex) {
    // frameIndex has to be 0, 1 or 2, as it indexes this array unchecked. The digit counts the
    // other way: index 0 shows 3, index 2 shows 1 in red.
    const double fuse[] = {30, 19, 8};
    fuseAndSpark(cr, fuse[frameIndex]);
    // Painted after the fuse so that the bomb's cap covers the point where the fuse starts.
    drawRoundBomb(cr, 17, 18, 13);
    TextStyle digit;
    digit.size = 15;
    digit.fill = frameIndex == 2 ? hex(0xff4a4a) : hex(0xffffff);
    digit.outline = ink();
    digit.outlineWidth = 1.2;
    drawText(cr, std::to_string(3 - frameIndex), 16.5, 19.5, digit);
}

void explosion(cairo_t* cr, int stage) {
    // Half of the 326 by 238 frame that bombFrames gives the explosion.
    const double cx = 163, cy = 119;
    const double grow = stage == 0 ? 0.82 : 1.0;
    // Smoke puffs behind the flash.
    const Colour smoke = hex(0x8a8f9e);
    for (int i = 0; i < 9; ++i) {
        const double a = radians(i * 40.0 + stage * 17);
        // The modulo terms make the ring uneven without random numbers, so the picture is the same
        // on every run. In stage 0 the distances cycle through 82, 90 and 98 while the radii
        // alternate between 20 and 26.
        const double d = (stage == 0 ? 82 : 100) + (i % 3) * 8;
        const double r = (stage == 0 ? 20 : 28) + (i % 2) * 6;
        ellipse(cr, cx + std::cos(a) * d * 1.25, cy + std::sin(a) * d * 0.85, r, r * 0.85,
                smoke.shaded(0.85 + 0.1 * (i % 3)), 2.2);
    }
    std::vector<Point> spikes;
    for (int i = 0; i < 28; ++i) {
        const double a = radians(i * (360.0 / 28) + stage * 6);
        // Odd points are the notches at 66. For even points i % 4 is 0 or 2, so long tips of 112
        // alternate with shorter ones of 94, before grow scales them.
        const double r = (i % 2 == 0 ? 112 - (i % 4) * 9 : 66) * grow;
        spikes.push_back({cx + std::cos(a) * r * 1.3, cy + std::sin(a) * r * 0.92});
    }
    polygonPath(cr, spikes);
    fillStroke(cr, hex(0xffd23a), hex(0xd2321f), 4);
    starPath(cr, cx, cy, 70 * grow, 44 * grow, 12, stage * 15.0);
    fillStroke(cr, hex(0xff8a1f), hex(0xff6a1a), 2);
    glow(cr, cx, cy, 60 * grow, hex(0xffffff, 0.85));
    TextStyle boom;
    boom.size = stage == 0 ? 56 : 66;
    boom.fill = hex(0xe8283c);
    boom.outline = hex(0xffffff);
    boom.outlineWidth = 5;
    boom.shadow = ink().withAlpha(0.8);
    boom.shadowOffset = 4;
    cairo_save(cr);
    // Moving the origin to the centre first makes the text turn about its own middle rather than
    // about the frame's corner.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, radians(stage == 0 ? -6 : -10));
    drawText(cr, "BOOM!", 0, 0, boom);
    cairo_restore(cr);
}

// The hold display above a held bomb: a bubble with a progress ring and the wire cutters, with a
// pointer down to the bomb.
void holdBubble(cairo_t* cr, double w, double progress, double openDegrees, bool fast, bool done) {
    const double cx = w / 2, cy = 25, r = 22;
    // The pointer goes down before the disc, which then hides its upper edge. Its tip is at 25 +
    // 22 + 24 = 71, the full height of the shorter hold frames.
    polygonPath(cr, {{cx - 8, cy + r - 4}, {cx + 8, cy + r - 4}, {cx, cy + r + 24}});
    fillStroke(cr, fast ? hex(0xffd23a) : hex(0xffffff), ink(), 1.6);
    ellipse(cr, cx, cy, r, r, fast ? hex(0xffd23a) : hex(0xffffff), 1.8);
    ellipse(cr, cx, cy, r - 5, r - 5, fast ? hex(0xfff2b0) : hex(0xe4ecf7), 1.0);
    if (progress > 0) {
        cairo_new_path(cr);
        // Angle -pi/2 is twelve o'clock and angles grow clockwise because y points down, so a
        // progress of 0.5 ends at the bottom. The radius of 19.5 lies midway between the rim at 22
        // and the inner disc at 17.
        cairo_arc(cr, cx, cy, r - 2.5, -std::numbers::pi / 2,
                  -std::numbers::pi / 2 + 2 * std::numbers::pi * progress);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        strokeOnly(cr, done ? hex(0x2ec46a) : hex(0x3aa0ff), 4.5);
    }
    drawWireCutters(cr, cx, cy + 1, 26, openDegrees);
    if (fast) {
        polygonPath(cr, {{cx + 12, cy - 20},
                         {cx + 6, cy - 9},
                         {cx + 11, cy - 9},
                         {cx + 5, cy + 1},
                         {cx + 17, cy - 12},
                         {cx + 12, cy - 12},
                         {cx + 17, cy - 20}});
        fillStroke(cr, hex(0xff8a1f), ink(), 1.0);
    }
    if (done) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 9, cy + 2);
        cairo_line_to(cr, cx - 3, cy + 9);
        cairo_line_to(cr, cx + 11, cy - 8);
        rimmedStroke(cr, hex(0x2ec46a), 4, 6.5);
    }
}

}  // namespace

void drawRoundBomb(cairo_t* cr, double cx, double cy, double r) {
    roundedRect(cr, cx + r * 0.45, cy - r * 1.05, r * 0.55, r * 0.42, r * 0.08, hex(0x5a6070),
                r * 0.1);
    ellipse(cr, cx, cy, r, r, hex(0x2a2e3e), r * 0.11);
    ellipsePath(cr, cx - r * 0.38, cy - r * 0.4, r * 0.28, r * 0.18);
    fillOnly(cr, hex(0xffffff, 0.55));
}

void drawWireCutters(cairo_t* cr, double cx, double cy, double size, double openDegrees) {
    // The shape is laid out for a size of 26, where s is 1; other sizes scale its points and line
    // widths alike.
    const double s = size / 26;
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Each half turns by half the opening in its own direction: 50 degrees gives -25 and +25,
        // and 0 brings the jaws together.
        cairo_rotate(cr, radians(side * openDegrees / 2));
        // Jaw above the pivot, handle below it (the halves cross at the pivot).
        polygonPath(cr,
                    {{0, 0}, {side * 2.5 * s, -3 * s}, {side * 0.8 * s, -12 * s}, {0, -12 * s}});
        fillStroke(cr, hex(0xb9c2cf), ink(), 1.0 * s);
        limb(cr, {-side * 1.5 * s, 1 * s}, {-side * 5 * s, 11 * s}, 3.6 * s, hex(0xd8283a),
             0.9 * s);
        cairo_restore(cr);
    }
    // The pivot comes last to cover the place where the halves cross.
    ellipse(cr, cx, cy, 1.8 * s, 1.8 * s, hex(0xf3c63b), 0.7 * s);
}

std::vector<FrameArt> bombFrames() {
    std::vector<FrameArt> frames;
    // The callbacks capture the index by value because they are stored in the frames and can run
    // after the loop has ended.
    for (int i = 0; i < 3; ++i) {
        frames.push_back(
            frame("bomb0" + std::to_string(i), 63, 32, [i](cairo_t* cr) { countdownBomb(cr, i); }));
    }
    frames.push_back(frame("bomb03", 326, 238, [](cairo_t* cr) { explosion(cr, 0); }));
    frames.push_back(frame("bomb04", 326, 238, [](cairo_t* cr) { explosion(cr, 1); }));
    frames.push_back(
        frame("bomb_tap", 50, 71, [](cairo_t* cr) { holdBubble(cr, 50, 0.5, 50, true, false); }));
    frames.push_back(frame("bomb_tap_down", 50, 71,
                           [](cairo_t* cr) { holdBubble(cr, 50, 1.0, 0, true, true); }));
    // The ring fills while the cutters close: k = 2 gives a progress of 0.25 and an opening of
    // 37.5 degrees, and k = 8 gives a full green ring, closed cutters and the tick.
    for (int k = 0; k <= 8; ++k) {
        frames.push_back(frame("bombhold0" + std::to_string(k), 52, 75, [k](cairo_t* cr) {
            holdBubble(cr, 52, k / 8.0, 50.0 * (8 - k) / 8.0, false, k == 8);
        }));
    }
    return frames;
}

}  // namespace art
