/*
 * Draws the fixed objects of the street with cairo: a trash can and a manhole, empty or with
 * somebody in them, and the target marker. staticFrames pairs names and pixel sizes with
 * callbacks, which run trashCan, manhole or mark; peek, look and caught choose the variant. Shapes
 * are painted from back to front, so the order of calls decides what hides what. Clips cut heads
 * and bodies off at the rim, and a save and restore pair keeps them away from later shapes.
 */
#include <cmath>

#include "Frames.hpp"

namespace art {

using namespace artkit;

namespace {

// Body, ridges, lid and inside are all shades of this one colour, so changing it recolours the
// whole can.
const Colour kCan = hex(0x8d9aa0);
const Colour kCover = hex(0x596070);

// Sets just the fields that differ from Human's defaults. Both the peeping and the caught worker
// come from here, so they stay the same person.
Human worker() {
    Human h;
    h.skin = hex(0xd9a07a);
    h.shirt = hex(0xf08a24);
    h.hair = hex(0x3a2a1c);
    h.hat = Hat::HardHat;
    h.hatColour = hex(0xf5c518);
    h.moustache = true;
    return h;
}

// Peek: 0 nobody, 1 prisoner, 2 cat; look: which way the eyes turn (frame 00 left, 01 right).
void trashCan(cairo_t* cr, int peek, int look) {
    const double rimY = 25;
    // Inside of the can behind whoever peeks out.
    ellipse(cr, 30.5, rimY, 22.5, 4.5, kCan.shaded(0.45), 1.3);
    if (peek != 0) {
        cairo_save(cr);
        // Cuts the head off one unit below the rim line; the can's body is painted afterwards and
        // covers that cut edge.
        cairo_rectangle(cr, 0, 0, 61, rimY + 1);
        cairo_clip(cr);
        if (peek == 1) {
            drawHead(cr, prisoner(), look == 0 ? Expression::Sneaky : Expression::Neutral,
                     29 + look * 3, 17 - look, 10.5);
        } else {
            drawCatHead(cr, 28 + look * 3, 18 - look, 10.5, false);
        }
        cairo_restore(cr);
    }
    // Body with ridges and the front half of the rim.
    polygonPath(cr, {{9, rimY}, {52, rimY}, {48, 61}, {13, 61}});
    fillStroke(cr, kCan, ink(), 1.4);
    for (double x : {18.0, 26.0, 34.0, 42.0}) {
        // The ridges lean with the tapering sides: the one at 18 runs from 17.4 at the top to 18.6
        // at the bottom, the one at 42 from 42.6 to 41.4.
        line(cr, {x + (x - 30) * 0.05, rimY + 4}, {x - (x - 30) * 0.05, 58}, 2.0,
             kCan.shaded(0.78));
    }
    line(cr, {14, 43}, {47, 43}, 1.6, kCan.shaded(0.7));
    cairo_save(cr);
    // Lets through just the lower half of the rim ellipse. Its back half was painted with the
    // inside of the can and has to stay behind the head.
    cairo_rectangle(cr, 0, rimY, 61, 10);
    cairo_clip(cr);
    ellipsePath(cr, 30.5, rimY, 22.5, 4.5);
    strokeOnly(cr, ink(), 2.2);
    cairo_restore(cr);
    if (peek == 1) {
        // Hands holding the rim.
        ellipse(cr, 15, rimY, 3.6, 3.2, prisoner().skin, 1.1);
        ellipse(cr, 44, rimY, 3.6, 3.2, prisoner().skin, 1.1);
    }
    // The lid: shut, or tipped up on its right edge, resting on the head below it.
    cairo_save(cr);
    if (peek == 0) {
        ellipse(cr, 30.5, rimY - 2, 24, 5.5, kCan.shaded(1.15), 1.4);
        roundedRect(cr, 25, rimY - 11, 11, 5, 2, kCan.shaded(0.8), 1.2);
        ellipse(cr, 45, rimY - 1, 3, 2, hex(0xf2d24a), 0.8);  // a banana skin over the edge
    } else {
        // The origin moves to the lid's right end, since the ellipse below spans -42 to 0, so the
        // rotation turns the lid and its handle about that point.
        cairo_translate(cr, 53, rimY - 1);
        cairo_rotate(cr, radians(look == 0 ? -30 : -36));
        ellipse(cr, -21, -1, 21, 4.2, kCan.shaded(1.15), 1.4);
        roundedRect(cr, -26, -9, 10, 5, 2, kCan.shaded(0.8), 1.2);
    }
    cairo_restore(cr);
}

// Peek: 0 nobody, 1 prisoner, 2 worker; look: frame 00 or 01.
void manhole(cairo_t* cr, int peek, int look, double height, bool caught) {
    // The hole's centre stays 9 units above the bottom edge in both picture sizes: 13 for a height
    // of 22, 34 for 43. Extra height therefore becomes room above the hole.
    const double cy = height - 9;
    // The closed cover is a complete picture, so look and caught have no effect here.
    if (peek == 0) {
        ellipse(cr, 27.5, cy, 25, 7.5, kCover, 1.4);
        ellipse(cr, 27.5, cy, 19, 5.5, kCover.shaded(1.12), 1.0);
        for (int i = -2; i <= 2; ++i)
            line(cr, {27.5 + i * 6.0 - 3, cy - 4}, {27.5 + i * 6.0 + 3, cy + 4}, 1.1,
                 kCover.shaded(0.7));
        return;
    }
    // Cover pushed aside, the hole open.
    ellipse(cr, 27.5, cy, 22, 6.5, hex(0x0c0e16), 1.4);
    const double headR = caught ? 10 : 8;
    // A peeping head rises by 1.5 in the second frame, from y 10 to 8.5 in the low picture. The
    // caught worker's head is at 12 in the tall one, which leaves room for its radius of 10.
    const double headY = caught ? cy - 22 : cy - 3 - look * 1.5;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 55, cy);
    // Drops the current point, because cairo would otherwise join an arc to the rectangle's corner
    // with a line.
    cairo_new_sub_path(cr);
    ellipsePath(cr, 27.5, cy, 22, 6.5);
    cairo_clip(cr);
    // caught is tested before peek, so it draws the worker for any peek other than 0.
    if (caught) {
        const Human w = worker();
        roundedRect(cr, 14, cy - 14, 26, 20, 6, w.shirt, 1.3);
        limb(cr, {16, cy - 10}, {9, cy - 20}, 4.5, w.shirt, 1.1);
        ellipse(cr, 9, cy - 22, 3.5, 3.5, w.skin, 1.0);
        drawHead(cr, w, Expression::Shouting, 28, headY, headR);
    } else if (peek == 1) {
        drawHead(cr, prisoner(), Expression::Sneaky, 24 + look * 3, headY, headR);
    } else {
        drawHead(cr, worker(), Expression::Neutral, 25 + look * 3, headY, headR);
    }
    cairo_restore(cr);
    // Front lip of the hole over the neck, then the cover leaning on the right.
    cairo_save(cr);
    // Strokes the near half of the rim again, over whatever stands in the hole; the clip starts at
    // the centre line and leaves the far half behind the figure.
    cairo_rectangle(cr, 0, cy, 55, 20);
    cairo_clip(cr);
    ellipsePath(cr, 27.5, cy, 22, 6.5);
    strokeOnly(cr, ink(), 1.4);
    cairo_restore(cr);
    ellipse(cr, 46, cy + 2.5, 8, 4.5, kCover, 1.2);
    if (caught) angerMark(cr, 44, cy - 30, 7);
}

void mark(cairo_t* cr) {
    // Target brackets round the marked prisoner, bright enough to find him in the dark.
    const Colour red = hex(0xff3b3b);
    glow(cr, 30.5, 36, 34, hex(0xff5a3a, 0.25));
    const double x0 = 4, y0 = 10, x1 = 57, y1 = 66, len = 12;
    // dx and dy are signs that point from the corner into the picture. For the top right corner,
    // -1 and 1 give a path from (45, 10) through (57, 10) to (57, 22).
    auto bracket = [&](Point corner, double dx, double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, corner.x + dx * len, corner.y);
        cairo_line_to(cr, corner.x, corner.y);
        cairo_line_to(cr, corner.x, corner.y + dy * len);
        rimmedStroke(cr, red, 3.0, 5.2);
    };
    bracket({x0, y0}, 1, 1);
    bracket({x1, y0}, -1, 1);
    bracket({x0, y1}, 1, -1);
    bracket({x1, y1}, -1, -1);
    polygonPath(cr, {{22, 0.8}, {39, 0.8}, {30.5, 9}});
    fillStroke(cr, hex(0xffd23a), ink(), 1.2);
}

}  // namespace

std::vector<FrameArt> staticFrames() {
    std::vector<FrameArt> frames;
    frames.push_back(frame("trashcan", 61, 63, [](cairo_t* cr) { trashCan(cr, 0, 0); }));
    // The lambdas capture look by value, so a callback keeps its own frame number even after the
    // loop has moved on.
    for (int look = 0; look < 2; ++look) {
        const std::string n = "0" + std::to_string(look);
        frames.push_back(
            frame("trashcan_prisoner" + n, 61, 63, [look](cairo_t* cr) { trashCan(cr, 1, look); }));
        frames.push_back(
            frame("trashcan_cat" + n, 61, 63, [look](cairo_t* cr) { trashCan(cr, 2, look); }));
        frames.push_back(frame("manhole_prisoner" + n, 55, 22,
                               [look](cairo_t* cr) { manhole(cr, 1, look, 22, false); }));
        frames.push_back(frame("manhole_worker" + n, 55, 22,
                               [look](cairo_t* cr) { manhole(cr, 2, look, 22, false); }));
    }
    frames.push_back(frame("manhole", 55, 22, [](cairo_t* cr) { manhole(cr, 0, 0, 22, false); }));
    frames.push_back(
        frame("manhole_worker_caught", 55, 43, [](cairo_t* cr) { manhole(cr, 2, 0, 43, true); }));
    frames.push_back(frame("marker", 61, 69, mark));
    return frames;
}

}  // namespace art
