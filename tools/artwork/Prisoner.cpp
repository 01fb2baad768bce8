#include <cmath>

#include "Frames.hpp"

namespace art {

using namespace artkit;

namespace {

constexpr double kRig = 100;  // rig units over the 70-pixel walking frame

const Colour kRope = hex(0xc8a060);

// The rope that hauls a caught prisoner up: from the top of the frame down to a loop whose back
// half passes behind the body (drawn by the caller first) and whose front half in front of it.
void ropeLine(cairo_t* cr, double topX, Point to) {
    limb(cr, {topX, -2}, to, 2.6, kRope, 0.9);
}

void ropeLoopHalf(cairo_t* cr, double cx, double cy, double rx, double ry, bool front) {
    cairo_new_path(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_save(cr);
    cairo_rectangle(cr, cx - rx - 4, front ? cy : cy - ry - 4, 2 * rx + 8, ry + 4);
    cairo_clip(cr);
    ellipsePath(cr, cx, cy, rx, ry);
    rimmedStroke(cr, kRope, 2.6, 4.4);
    cairo_restore(cr);
    cairo_new_path(cr);
}

// One caught frame: a 95 x 145 box; the prisoner's feet stand near the bottom while he is still on
// the ground, so the picture starts where the walking frame was.
void caught(cairo_t* cr, int step) {
    const double w = 95;
    const double h = 145;
    const double unit = 0.69;
    const double footX = w / 2 + 4;
    const Human p = prisoner();
    Pose pose = standing(Expression::Surprised);
    double lift = 0;
    switch (step) {
        case 0:
            pose = armsUp(Expression::Surprised);
            pose.lift = 8;
            break;
        case 1:
            pose = armsUp(Expression::Scared);
            break;
        case 2:
            pose.expression = Expression::Scared;
            pose.frontArm = 20;
            pose.backArm = -20;
            break;
        default:
            pose.expression = Expression::Scared;
            pose.frontArm = 12;
            pose.backArm = -12;
            pose.frontLeg = (step % 2 == 0) ? 28 : -14;
            pose.backLeg = (step % 2 == 0) ? -14 : 28;
            pose.frontKnee = 30;
            pose.backKnee = 30;
            lift = (step - 2) * 12.0;
            break;
    }
    const double footY = h - 3 - lift;
    // Where the loop sits: falling from above, over the head, then tight round the waist.
    const double headY = footY - 92 * unit - 8 * (step == 0);
    double loopY = step == 0 ? 16 : (step == 1 ? headY + 4 : footY - 56 * unit);
    const double loopX = footX + 1;
    const double loopRx = step >= 2 ? 10 : 14;
    const double loopRy = step >= 2 ? 3.2 : 4.5;
    const double topX = footX + 12;
    ropeLoopHalf(cr, loopX, loopY, loopRx, loopRy, false);
    const Joints j = drawHuman(cr, p, pose, footX, footY, unit);
    ropeLine(cr, topX, {loopX + loopRx - 1, loopY});
    ropeLoopHalf(cr, loopX, loopY, loopRx, loopRy, true);
    if (step >= 2) ellipse(cr, loopX + loopRx - 1, loopY, 2.6, 2.2, kRope.shaded(0.85), 0.9);
    if (step == 0) exclamation(cr, j.head.x - 22, j.head.y - 22, 18, hex(0xffd23a));
    if (step >= 3) {
        // Kicking lines under the dangling feet.
        const Point f = j.frontFoot;
        rays(cr, f.x + 4, f.y + 2, 6, 11, 3, 60, 60, 1.4, hex(0xffffff, 0.8));
    }
    if (step >= 4) sparkle(cr, j.head.x - 20, j.head.y + 4, 5, hex(0xffe680));
}

void flying(cairo_t* cr) {
    // Bundled up in rope, hauled away: a narrow picture, head up, speed lines below.
    const double w = 30;
    limb(cr, {w / 2, -2}, {w / 2, 22}, 2.6, kRope, 0.9);
    roundedRect(cr, w / 2 - 9, 36, 18, 46, 8, hex(0xf2f0e4), 1.3);
    cairo_save(cr);
    roundedRectPath(cr, w / 2 - 9, 36, 18, 46, 8);
    stripesInPath(cr, hex(0xf2f0e4), hex(0x262838), 36, 82, 4.2);
    cairo_restore(cr);
    roundedRectPath(cr, w / 2 - 9, 36, 18, 46, 8);
    strokeOnly(cr, ink(), 1.3);
    for (double y : {44.0, 58.0, 72.0})
        limb(cr, {w / 2 - 10, y}, {w / 2 + 10, y + 2}, 2.2, kRope, 0.8);
    drawHead(cr, prisoner(), Expression::Scared, w / 2, 28, 10);
    for (double x : {w / 2 - 7, w / 2, w / 2 + 7}) {
        line(cr, {x, 88}, {x, 118 - std::abs(x - w / 2)}, 1.6, hex(0xffffff, 0.75));
    }
}

}  // namespace

std::vector<FrameArt> prisonerFrames() {
    std::vector<FrameArt> frames;
    const Human p = prisoner();
    frames.push_back(frame("prisoneridle", 44, 70, [p](cairo_t* cr) {
        Pose pose = standing(Expression::Sneaky);
        pose.frontArm = 30;
        pose.frontElbow = 60;
        figureInFrame(cr, p, pose, 44, 70, kRig, 1);
    }));
    for (int phase = 0; phase < 2; ++phase) {
        frames.push_back(frame(
            phase == 0 ? "prisonerwalk00" : "prisonerwalk01", 44, 70, [p, phase](cairo_t* cr) {
                figureInFrame(cr, p, walking(phase, Expression::Sneaky), 44, 70, kRig + 2, 2);
            }));
    }
    for (int step = 0; step < 7; ++step) {
        frames.push_back(frame("prisonercaught0" + std::to_string(step), 95, 145,
                               [step](cairo_t* cr) { caught(cr, step); }));
    }
    frames.push_back(frame("prisonerfly", 30, 120, flying));
    return frames;
}

}  // namespace art
