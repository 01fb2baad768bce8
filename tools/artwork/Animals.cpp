/*
 * Draws the poses of a cat and a dog as layered vector shapes and returns them as named frames
 * with a box size. Later shapes cover earlier ones, so the order of calls within a pose decides
 * what lies in front. Both animals face left, with the tail at larger x. catFrames and dogFrames
 * wrap each pose as a drawing that takes only a cairo context; small lambdas bind the walk phase
 * or pose number.
 */
#include <cmath>

#include "Frames.hpp"

namespace art {

using namespace artkit;

namespace {

const Colour kCatFur = hex(0xf39a3c);
const Colour kCatStripe = hex(0xc0622a);
const Colour kCatBelly = hex(0xfbe6c6);
const Colour kDogFur = hex(0xb9783f);
const Colour kDogDark = hex(0x6e4322);
const Colour kDogMuzzle = hex(0xf3e6d2);

void catTail(cairo_t* cr, Point from, Point c1, Point c2, Point to, double width) {
    cairo_new_path(cr);
    cairo_move_to(cr, from.x, from.y);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, to.x, to.y);
    rimmedStroke(cr, kCatFur, width, width + 2.4);
}

void whiskers(cairo_t* cr, double x, double y, double r) {
    for (int i = -1; i <= 1; ++i) {
        // i fans out the three hairs: for r = 12 they start 1.44 apart and end 3 apart.
        line(cr, {x - r * 0.2, y + i * r * 0.12}, {x - r * 1.05, y + i * r * 0.25}, r * 0.05,
             hex(0xffffff, 0.85));
    }
}

// The first two limbs are the far legs, in a darker tone and overlapped by the near pair. Call
// this before painting the body, which then hides the tops of the legs.
void catLegs(cairo_t* cr, double x, double top, double bottom, double spread, int phase) {
    // The sign mirrors the stride: with x 25 and spread 5, the foremost near leg runs from 13 to 8
    // in phase 0 and from 13 to 18 otherwise.
    const double s = phase == 0 ? 1 : -1;
    limb(cr, {x + 14, top}, {x + 14 - spread * s, bottom}, 4.2, kCatFur.shaded(0.85), 1.1);
    limb(cr, {x - 8, top}, {x - 8 + spread * s, bottom}, 4.2, kCatFur.shaded(0.85), 1.1);
    limb(cr, {x + 10, top}, {x + 10 + spread * s, bottom}, 4.2, kCatFur, 1.1);
    limb(cr, {x - 12, top}, {x - 12 - spread * s, bottom}, 4.2, kCatFur, 1.1);
}

void stripedBody(cairo_t* cr, double cx, double cy, double rx, double ry) {
    ellipse(cr, cx, cy, rx, ry, kCatFur, 1.3);
    // The clip keeps stripes and belly inside the body. It must be lifted before the outline is
    // redrawn, or the outer half of that line would be cut off.
    cairo_save(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_clip(cr);
    // The stripes are 0.35 rx apart and shifted towards the tail: for cx 26 and rx 14 they start
    // at about 21, 26, 31 and 36.
    for (int i = -1; i <= 2; ++i) {
        line(cr, {cx + i * rx * 0.35, cy - ry}, {cx + i * rx * 0.35 + 2, cy - ry * 0.2}, 2.2,
             kCatStripe);
    }
    ellipsePath(cr, cx - rx * 0.2, cy + ry * 0.7, rx * 0.7, ry * 0.45);
    fillOnly(cr, kCatBelly);
    cairo_restore(cr);
    // Stripes and belly have covered the inner half of the first outline, so it is stroked again.
    ellipsePath(cr, cx, cy, rx, ry);
    strokeOnly(cr, ink(), 1.3);
}

void catIdle(cairo_t* cr) {
    catTail(cr, {34, 52}, {46, 54}, {46, 38}, {40, 30}, 4.5);
    stripedBody(cr, 26, 40, 14, 16);
    limb(cr, {20, 44}, {19, 56}, 4.4, kCatFur, 1.1);
    limb(cr, {14, 44}, {13, 56}, 4.4, kCatFur, 1.1);
    ellipse(cr, 18, 56.5, 4, 2.2, kCatBelly, 1.0);
    ellipse(cr, 12, 56.5, 4, 2.2, kCatBelly, 1.0);
    drawCatHead(cr, 18, 20, 12, false);
}

// Only the legs depend on phase, so head, body and tail stay still between the two walk frames.
void catWalk(cairo_t* cr, int phase) {
    catTail(cr, {38, 34}, {46, 26}, {44, 12}, {38, 8}, 4.2);
    catLegs(cr, 25, 40, 57, 5, phase);
    stripedBody(cr, 26, 36, 16, 9);
    drawCatHead(cr, 12, 25, 11, false);
}

void catCaught(cairo_t* cr) {
    // Back arched, fur and tail standing on end, hissing.
    catTail(cr, {50, 34}, {54, 24}, {56, 12}, {54, 4}, 5.5);
    for (int i = 0; i < 6; ++i) {
        // Even hairs point left and odd ones right: hair 0 runs from (52, 6) to (49, 5), hair 1
        // from (56, 10) to (59, 9).
        line(cr, {54.0 + (i % 2 ? 2 : -2), 6 + i * 4.0}, {54.0 + (i % 2 ? 5 : -5), 5 + i * 4.0},
             1.4, kCatFur.shaded(0.7));
    }
    limb(cr, {46, 36}, {50, 62}, 4.4, kCatFur.shaded(0.85), 1.1);
    limb(cr, {22, 36}, {18, 62}, 4.4, kCatFur.shaded(0.85), 1.1);
    cairo_new_path(cr);
    cairo_move_to(cr, 16, 40);
    // The control points at y 14 pull the back up to a crest at y 20.5, not to 14 itself.
    cairo_curve_to(cr, 18, 14, 50, 14, 52, 40);
    cairo_curve_to(cr, 46, 46, 22, 46, 16, 40);
    cairo_close_path(cr);
    fillStroke(cr, kCatFur, ink(), 1.3);
    for (int i = 0; i < 7; ++i) {
        // Angles from 200 to 332 degrees cover the upper side because y grows downwards; each hair
        // runs 5 units outwards from an ellipse close to the back.
        const double a = radians(200 + i * 22.0);
        const Point c{34 + std::cos(a) * 14, 38 + std::sin(a) * 18};
        line(cr, c, {c.x + std::cos(a) * 5, c.y + std::sin(a) * 5}, 1.8, kCatFur.shaded(0.75));
    }
    limb(cr, {42, 40}, {44, 62}, 4.4, kCatFur, 1.1);
    limb(cr, {26, 40}, {24, 62}, 4.4, kCatFur, 1.1);
    drawCatHead(cr, 13, 28, 12, true);
}

void dogHead(cairo_t* cr, double cx, double cy, double r, bool barking) {
    ellipse(cr, cx + r * 0.55, cy - r * 0.05, r * 0.32, r * 0.62, kDogDark, 1.1);  // far ear
    ellipse(cr, cx, cy, r, r * 0.92, kDogFur, 1.3);
    // Snout pointing left.
    ellipse(cr, cx - r * 0.78, cy + r * 0.28, r * 0.62, r * (barking ? 0.3 : 0.42), kDogMuzzle,
            1.2);
    // The snout above is already flattened from 0.42 r to 0.3 r when barking, which makes room for
    // the open jaw.
    if (barking) {
        polygonPath(cr, {{cx - r * 0.5, cy + r * 0.5},
                         {cx - r * 1.35, cy + r * 0.65},
                         {cx - r * 0.5, cy + r * 0.95}});
        fillStroke(cr, hex(0x7a1a26), ink(), 1.0);
        ellipse(cr, cx - r * 0.85, cy + r * 0.82, r * 0.3, r * 0.18, kDogMuzzle, 1.0);
    }
    ellipse(cr, cx - r * 1.32, cy + r * 0.12, r * 0.2, r * 0.16, ink(), 0.6);
    ellipse(cr, cx - r * 0.3, cy - r * 0.3, r * 0.2, r * 0.24, hex(0xffffff), 0.9);
    ellipse(cr, cx - r * 0.36, cy - r * 0.27, r * 0.1, r * 0.12, ink(), 0.1);
    ellipse(cr, cx + r * 0.25, cy - r * 0.25, r * 0.35, r * 0.65, kDogDark, 1.2);  // near ear
}

// Pose 0 is a separate figure and returns early; the other poses share one standing body and vary
// its legs, head and mouth.
void dogBody(cairo_t* cr, int pose) {
    // pose 0 idle (sitting), 1 and 2 walking, 3 barking.
    if (pose == 0) {
        catTail(cr, {30, 54}, {40, 52}, {38, 44}, {37, 40}, 3.5);
        ellipse(cr, 24, 44, 11, 14, kDogFur, 1.3);
        ellipse(cr, 20, 47, 5, 8, kDogMuzzle, 0.9);
        limb(cr, {19, 48}, {18, 59}, 4.4, kDogFur, 1.1);
        limb(cr, {25, 48}, {25, 59}, 4.4, kDogFur, 1.1);
        ellipse(cr, 30, 55, 7, 5, kDogFur.shaded(0.9), 1.2);
        roundedRect(cr, 14, 31, 17, 4, 2, hex(0xd0283a), 0.9);
        dogHead(cr, 19, 22, 11, false);
        return;
    }
    // Only pose 2 mirrors the legs, so the barking dog stands exactly as in pose 1.
    const double s = pose == 2 ? -1 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, 33, 36);
    cairo_curve_to(cr, 38, 30, 40, 24, 39, 18);
    rimmedStroke(cr, kDogFur, 3.2, 5.5);
    limb(cr, {30, 44}, {30 - 4 * s, 59}, 4.2, kDogFur.shaded(0.8), 1.1);
    limb(cr, {13, 44}, {13 + 4 * s, 59}, 4.2, kDogFur.shaded(0.8), 1.1);
    limb(cr, {28, 44}, {28 + 4 * s, 59}, 4.2, kDogFur, 1.1);
    limb(cr, {11, 44}, {11 - 4 * s, 59}, 4.2, kDogFur, 1.1);
    ellipse(cr, 21, 40, 14, 8, kDogFur, 1.3);
    ellipse(cr, 17, 44, 7, 3.4, kDogMuzzle, 0.8);
    roundedRect(cr, 6, 30, 6, 10, 2, hex(0xd0283a), 0.9);
    dogHead(cr, 12, 22 - (pose == 3 ? 2 : 0), 10.5, pose == 3);
    if (pose == 3) rays(cr, 2, 30, 2, 7, 3, 140, 80, 1.4, hex(0xffffff, 0.85));
}

}  // namespace

// Offsets, radii and line widths all scale with r, so the head keeps its look at any size. The
// ears come first because the skull has to cover their bases.
void drawCatHead(cairo_t* cr, double cx, double cy, double r, bool hissing) {
    polygonPath(cr, {{cx - r * 0.85, cy - r * 0.35},
                     {cx - r * 0.7, cy - r * 1.25},
                     {cx - r * 0.15, cy - r * 0.75}});
    fillStroke(cr, kCatFur, ink(), r * 0.1);
    polygonPath(cr, {{cx + r * 0.1, cy - r * 0.8},
                     {cx + r * 0.6, cy - r * 1.3},
                     {cx + r * 0.85, cy - r * 0.4}});
    fillStroke(cr, kCatFur.shaded(0.9), ink(), r * 0.1);
    ellipse(cr, cx, cy, r, r * 0.9, kCatFur, r * 0.11);
    line(cr, {cx + r * 0.1, cy - r * 0.88}, {cx + r * 0.15, cy - r * 0.55}, r * 0.12, kCatStripe);
    line(cr, {cx + r * 0.45, cy - r * 0.75}, {cx + r * 0.45, cy - r * 0.45}, r * 0.12, kCatStripe);
    ellipse(cr, cx - r * 0.45, cy + r * 0.35, r * 0.5, r * 0.35, kCatBelly, r * 0.06);
    const double eyeH = hissing ? r * 0.18 : r * 0.26;
    ellipse(cr, cx - r * 0.55, cy - r * 0.15, r * 0.18, eyeH, hex(0xb8e04a), r * 0.08);
    ellipse(cr, cx - r * 0.05, cy - r * 0.15, r * 0.2, eyeH, hex(0xb8e04a), r * 0.08);
    // The pupils take their height from eyeH, so they shrink together with the narrowed eyes of a
    // hissing cat.
    ellipsePath(cr, cx - r * 0.6, cy - r * 0.15, r * 0.05, eyeH * 0.8);
    ellipsePath(cr, cx - r * 0.1, cy - r * 0.15, r * 0.05, eyeH * 0.8);
    fillOnly(cr, ink());
    if (hissing) {
        line(cr, {cx - r * 0.8, cy - r * 0.48}, {cx - r * 0.35, cy - r * 0.32}, r * 0.1, ink());
        line(cr, {cx - r * 0.28, cy - r * 0.48}, {cx + r * 0.15, cy - r * 0.34}, r * 0.1, ink());
        ellipse(cr, cx - r * 0.5, cy + r * 0.5, r * 0.28, r * 0.22, hex(0x7a1a26), r * 0.07);
        // Both fangs share one fill and must follow the mouth ellipse, which would otherwise cover
        // them.
        polygonPath(cr, {{cx - r * 0.7, cy + r * 0.3},
                         {cx - r * 0.62, cy + r * 0.52},
                         {cx - r * 0.55, cy + r * 0.3}});
        polygonPath(cr, {{cx - r * 0.45, cy + r * 0.3},
                         {cx - r * 0.38, cy + r * 0.52},
                         {cx - r * 0.3, cy + r * 0.3}});
        fillOnly(cr, hex(0xffffff));
    } else {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.65, cy + r * 0.42);
        cairo_curve_to(cr, cx - r * 0.55, cy + r * 0.55, cx - r * 0.45, cy + r * 0.5, cx - r * 0.42,
                       cy + r * 0.38);
        strokeOnly(cr, ink(), r * 0.07);
    }
    ellipse(cr, cx - r * 0.45, cy + r * 0.2, r * 0.12, r * 0.08, hex(0xf08aa0), r * 0.05);
    whiskers(cr, cx - r * 0.45, cy + r * 0.3, r);
}

std::vector<FrameArt> catFrames() {
    // The caught pose needs a larger box: its legs reach down to y 62 and its tail out to x 56,
    // beyond the 46 by 59 of the other frames.
    return {frame("npc5_caught", 62, 64, catCaught), frame("npc5_idle", 46, 59, catIdle),
            frame("npc5_walk00", 46, 59, [](cairo_t* cr) { catWalk(cr, 0); }),
            frame("npc5_walk01", 46, 59, [](cairo_t* cr) { catWalk(cr, 1); })};
}

std::vector<FrameArt> dogFrames() {
    // The caught frame uses the barking pose, and the four frames share one box size.
    return {frame("npc6_caught", 41, 61, [](cairo_t* cr) { dogBody(cr, 3); }),
            frame("npc6_idle", 41, 61, [](cairo_t* cr) { dogBody(cr, 0); }),
            frame("npc6_walk00", 41, 61, [](cairo_t* cr) { dogBody(cr, 1); }),
            frame("npc6_walk01", 41, 61, [](cairo_t* cr) { dogBody(cr, 2); })};
}

}  // namespace art
