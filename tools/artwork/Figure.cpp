/*
 * Draws cartoon people from a Human, which holds colours and proportions, and a Pose, which holds
 * joint angles and an expression. drawHuman works out the joints in figure units with y pointing
 * down, sets up a transform that puts the lowest foot on the ground, and paints from the far side
 * to the near side. It calls drawHead for the face and hat, and the optional behind and inFront
 * callbacks before and after the body. The joints it returns are converted to the caller's
 * coordinates, so that marks can be added around the finished figure. Figures face left, so facial
 * features and hat peaks sit at negative x offsets.
 */
#include "Figure.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

using namespace artkit;

// Fields not set here keep the defaults of Pose; armsUp builds on this pose.
Pose standing(Expression expression) {
    Pose pose;
    pose.frontLeg = 4;
    pose.backLeg = -4;
    pose.expression = expression;
    return pose;
}

Pose walking(int phase, Expression expression) {
    Pose pose;
    // Phase 0 swings the front leg to +26 and the back leg to -26, and any other phase swaps them.
    // Each arm takes the opposite sign to the leg on its side. The knee values follow the swing
    // too: the leg at +26 gets -8 and the one at -26 gets 18.
    const double s = phase == 0 ? 1.0 : -1.0;
    pose.frontLeg = 26 * s;
    pose.backLeg = -26 * s;
    pose.frontKnee = phase == 0 ? -8 : 18;
    pose.backKnee = phase == 0 ? 18 : -8;
    pose.frontArm = -24 * s;
    pose.backArm = 24 * s;
    pose.frontElbow = 22;
    pose.backElbow = 22;
    pose.lean = 4;
    pose.expression = expression;
    return pose;
}

Pose armsUp(Expression expression) {
    Pose pose = standing(expression);
    // The arms mirror each other. With the elbow added, the front forearm points at 150 - 20 = 130
    // degrees and the back one at -130.
    pose.frontArm = 150;
    pose.backArm = -150;
    pose.frontElbow = -20;
    pose.backElbow = 20;
    pose.frontLeg = 10;
    pose.backLeg = -10;
    return pose;
}

namespace {

// With y pointing down, a positive angle turns clockwise on screen, the same sense as
// cairo_rotate. drawHuman depends on this match: joints computed here have to land on the torso
// that cairo rotates by the same angle.
Point rotated(Point p, Point pivot, double degrees) {
    const double a = radians(degrees);
    const double dx = p.x - pivot.x;
    const double dy = p.y - pivot.y;
    return {pivot.x + dx * std::cos(a) - dy * std::sin(a),
            pivot.y + dx * std::sin(a) + dy * std::cos(a)};
}

// An alpha of zero stands for a colour that was not set.
Colour orSkin(const Colour& c, const Colour& skin) {
    return c.a > 0 ? c : skin;
}

void drawEye(cairo_t* cr, double x, double y, double rx, double ry, Expression e,
             const Colour& skin) {
    // For wide eyes the pupil is worked out again from the enlarged rx with a smaller factor, so
    // it shrinks while the white grows: an rx of 1 gives a pupil of 0.55 normally and 1.15 * 0.35,
    // about 0.40, when surprised or scared.
    double pupil = rx * 0.55;
    if (e == Expression::Surprised || e == Expression::Scared) {
        rx *= 1.15;
        ry *= 1.2;
        pupil = rx * 0.35;
    }
    ellipse(cr, x, y, rx, ry, hex(0xffffff), 0.12 * ry * 4);
    ellipsePath(cr, x - rx * 0.3, y + ry * 0.1, pupil, pupil * 1.15);
    fillOnly(cr, ink());
    if (e == Expression::Sneaky || e == Expression::Angry) {
        // Heavy lid over the upper half of the eye.
        cairo_save(cr);
        ellipsePath(cr, x, y, rx, ry);
        // The clip keeps the lid inside the eye. cairo_clip also consumes the path, so the ellipse
        // has to be built again for the outline.
        cairo_clip(cr);
        // The rectangle starts 2 ry above the centre. A height of 2.0 ry ends it at the centre,
        // covering the upper half for Sneaky; 1.6 ry ends it 0.4 ry higher, leaving the angry eye
        // more open.
        cairo_rectangle(cr, x - rx * 2, y - ry * 2, rx * 4,
                        ry * (e == Expression::Angry ? 1.6 : 2.0));
        fillOnly(cr, skin.shaded(0.85));
        cairo_restore(cr);
        // The lid has painted over the inner part of the outline, so it is stroked again once the
        // clip is gone.
        ellipsePath(cr, x, y, rx, ry);
        strokeOnly(cr, ink(), 0.5 * ry);
    }
}

void drawBrow(cairo_t* cr, double x, double y, double w, Expression e, double lineWidth) {
    double tilt = 0;  // positive: inner (left) end lower
    if (e == Expression::Angry || e == Expression::Shouting) tilt = 0.45;
    if (e == Expression::Scared || e == Expression::Surprised) tilt = -0.35;
    if (e == Expression::Sneaky) tilt = 0.2;
    const double lift = (e == Expression::Surprised || e == Expression::Scared) ? -w * 0.35 : 0;
    // Each end moves by half the tilt in opposite directions. A tilt of 0.45 on a brow 10 wide
    // puts the left end 2.25 lower and the right end 2.25 higher, which gives a frown.
    line(cr, {x - w / 2, y + lift + tilt * w * 0.5}, {x + w / 2, y + lift - tilt * w * 0.5},
         lineWidth, ink());
}

// x and y give the middle of the mouth and r is the head radius, so every shape scales with the
// head.
void drawMouth(cairo_t* cr, double x, double y, double r, Expression e, double lineWidth) {
    cairo_new_path(cr);
    switch (e) {
        case Expression::Neutral:
            line(cr, {x - r * 0.18, y}, {x + r * 0.14, y - r * 0.02}, lineWidth, ink());
            break;
        case Expression::Smile:
            // As y points down, 20 to 160 degrees is the lower part of the circle, so the corners
            // turn up. The raised centre keeps the arc near y, with its lowest point 0.1 r below.
            cairo_arc(cr, x, y - r * 0.12, r * 0.22, radians(20), radians(160));
            strokeOnly(cr, ink(), lineWidth);
            break;
        case Expression::Sneaky:
            cairo_move_to(cr, x - r * 0.22, y + r * 0.02);
            cairo_curve_to(cr, x - r * 0.05, y + r * 0.1, x + r * 0.1, y + r * 0.02, x + r * 0.2,
                           y - r * 0.12);
            strokeOnly(cr, ink(), lineWidth);
            break;
        case Expression::Surprised:
            ellipse(cr, x, y + r * 0.02, r * 0.12, r * 0.15, hex(0x5a1020), lineWidth * 0.8);
            break;
        case Expression::Angry:
            roundedRect(cr, x - r * 0.24, y - r * 0.08, r * 0.44, r * 0.18, r * 0.05, hex(0xffffff),
                        lineWidth * 0.8);
            line(cr, {x - r * 0.24, y + r * 0.01}, {x + r * 0.2, y + r * 0.01}, lineWidth * 0.5,
                 ink());
            break;
        case Expression::Scared:
            cairo_move_to(cr, x - r * 0.22, y);
            // Four steps of 0.11 r lead from -0.22 r to +0.22 r, and the odd points rise by 0.06 r
            // to make a trembling zigzag.
            for (int i = 1; i <= 4; ++i) {
                cairo_line_to(cr, x - r * 0.22 + i * r * 0.11, y + ((i % 2) ? -r * 0.06 : 0));
            }
            strokeOnly(cr, ink(), lineWidth);
            break;
        case Expression::Shouting:
            ellipse(cr, x, y + r * 0.05, r * 0.2, r * 0.2, hex(0x6a1424), lineWidth * 0.8);
            ellipsePath(cr, x + r * 0.03, y + r * 0.15, r * 0.11, r * 0.07);
            fillOnly(cr, hex(0xe0566a));
            break;
    }
}

// Draws the bun of hair that belongs to the lady's hat. It has to come before the head, which
// covers its inner part and leaves the rest showing behind.
void drawHatBehind(cairo_t* cr, const Human& h, double cx, double cy, double r, double lw) {
    if (h.hat == Hat::LadyHat)
        ellipse(cr, cx + r * 0.85, cy - r * 0.05, r * 0.38, r * 0.38, h.hair, lw);
}

void drawHair(cairo_t* cr, const Human& h, double cx, double cy, double r) {
    if (h.hair.a <= 0 || h.whiteFace) return;
    cairo_save(cr);
    // This is the same ellipse that drawHead uses for the skull. The larger hair shape below would
    // spill past the head without the clip.
    ellipsePath(cr, cx, cy, r, r * 1.02);
    cairo_clip(cr);
    // Hair over the crown and the back of the head.
    ellipsePath(cr, cx + r * 0.35, cy - r * 0.55, r * 1.05, r * 0.7);
    fillOnly(cr, h.hair);
    cairo_restore(cr);
}

// Positions and sizes are multiples of the head radius, and lw is the line width of the head.
// Within a case the parts are ordered so that later ones hide the edges of earlier ones.
void drawHat(cairo_t* cr, const Human& h, double cx, double cy, double r, double lw) {
    switch (h.hat) {
        case Hat::None:
            break;
        case Hat::PrisonerCap: {
            roundedRectPath(cr, cx - r * 0.92, cy - r * 1.22, r * 1.84, r * 0.7, r * 0.25);
            // The outline is kept because it is needed a second time, after the striping has used
            // the current path. The copy belongs to this code and must be released with
            // cairo_path_destroy.
            cairo_path_t* path = cairo_copy_path(cr);
            stripesInPath(cr, hex(0xf2f2ea), hex(0x22222e), cy - r * 1.22, cy - r * 0.5, r * 0.175);
            cairo_append_path(cr, path);
            cairo_path_destroy(path);
            strokeOnly(cr, ink(), lw);
            break;
        }
        case Hat::PoliceCap: {
            polygonPath(cr, {{cx - r * 1.1, cy - r * 1.4},
                             {cx + r * 1.0, cy - r * 1.35},
                             {cx + r * 0.85, cy - r * 0.62},
                             {cx - r * 0.85, cy - r * 0.62}});
            fillStroke(cr, h.hatColour, ink(), lw);
            roundedRect(cr, cx - r * 0.88, cy - r * 0.82, r * 1.74, r * 0.24, r * 0.05,
                        h.hatColour.shaded(0.6), lw * 0.8);
            // The peak is centred 1.0 r to the left, on the side the face looks to, and comes
            // after the band so that it overlaps it.
            ellipse(cr, cx - r * 1.0, cy - r * 0.58, r * 0.55, r * 0.14, hex(0x111522), lw * 0.8);
            starPath(cr, cx - r * 0.4, cy - r * 1.08, r * 0.24, r * 0.11, 5);
            fillStroke(cr, hex(0xf3c63b), ink(), lw * 0.5);
            break;
        }
        case Hat::LadyHat: {
            ellipse(cr, cx, cy - r * 0.62, r * 1.45, r * 0.24, h.hatColour, lw);
            cairo_save(cr);
            // The clip ends at -3 r + 2.4 r = -0.6 r, about the level of the brim. Without it the
            // dome would reach down to -0.08 r and cover the brows and eyes.
            cairo_rectangle(cr, cx - 2 * r, cy - 3 * r, 4 * r, r * 2.4);
            cairo_clip(cr);
            ellipse(cr, cx + r * 0.05, cy - r * 0.7, r * 0.78, r * 0.62, h.hatColour, lw);
            cairo_restore(cr);
            roundedRect(cr, cx - r * 0.73, cy - r * 0.86, r * 1.56, r * 0.2, r * 0.05,
                        hex(0x7a2a6a), lw * 0.6);
            starPath(cr, cx + r * 0.62, cy - r * 0.92, r * 0.32, r * 0.16, 6, 0);
            fillStroke(cr, hex(0xfff0a0), ink(), lw * 0.6);
            break;
        }
        case Hat::TopHat: {
            roundedRect(cr, cx - r * 0.72, cy - r * 2.25, r * 1.44, r * 1.6, r * 0.1, h.hatColour,
                        lw);
            cairo_rectangle(cr, cx - r * 0.72, cy - r * 0.98, r * 1.44, r * 0.26);
            fillStroke(cr, hex(0x8c1f2c), ink(), lw * 0.7);
            // The brim follows the crown and the band because it has to hide the lower edge of the
            // crown at -0.65 r.
            ellipse(cr, cx, cy - r * 0.66, r * 1.18, r * 0.18, h.hatColour, lw);
            line(cr, {cx - r * 0.45, cy - r * 2.1}, {cx - r * 0.45, cy - r * 1.1}, lw * 0.8,
                 h.hatColour.shaded(1.35));
            break;
        }
        case Hat::Beret: {
            ellipse(cr, cx + r * 0.15, cy - r * 0.72, r * 1.08, r * 0.42, h.hatColour, lw);
            limb(cr, {cx + r * 0.2, cy - r * 1.12}, {cx + r * 0.3, cy - r * 1.32}, lw * 1.2,
                 h.hatColour, lw * 0.6);
            break;
        }
        case Hat::HeadMirror: {
            line(cr, {cx - r * 0.95, cy - r * 0.5}, {cx + r * 0.95, cy - r * 0.72}, lw * 1.6,
                 hex(0x5b6270));
            ellipse(cr, cx - r * 0.55, cy - r * 0.68, r * 0.42, r * 0.42, hex(0xd7dde6), lw);
            ellipse(cr, cx - r * 0.55, cy - r * 0.68, r * 0.14, r * 0.14, hex(0x4b5260), lw * 0.4);
            ellipsePath(cr, cx - r * 0.7, cy - r * 0.82, r * 0.1, r * 0.07);
            fillOnly(cr, hex(0xffffff));
            break;
        }
        case Hat::HardHat: {
            cairo_save(cr);
            // The clip stops at -0.45 r, since the full dome would reach 0.5 r below the centre
            // and cover the face. The brim, from -0.55 r to -0.33 r, then hides the cut edge.
            cairo_rectangle(cr, cx - 2 * r, cy - 3 * r, 4 * r, r * 2.55);
            cairo_clip(cr);
            ellipse(cr, cx, cy - r * 0.4, r * 1.02, r * 0.9, h.hatColour, lw);
            cairo_restore(cr);
            roundedRect(cr, cx - r * 1.25, cy - r * 0.55, r * 2.3, r * 0.22, r * 0.1,
                        h.hatColour.shaded(0.8), lw * 0.8);
            line(cr, {cx, cy - r * 1.25}, {cx, cy - r * 0.6}, lw, h.hatColour.shaded(0.75));
            break;
        }
    }
}

}  // namespace

// (cx, cy) is the centre of the skull and r its radius, from which line widths and features are
// scaled. The order matters: hair and stubble tint the skull, the outline is restored over them,
// the features follow, and the hat comes last so that it covers the hair and forehead.
void drawHead(cairo_t* cr, const Human& h, Expression e, double cx, double cy, double r) {
    const double lw = r * 0.12;
    const Colour skin = h.whiteFace ? hex(0xf7f7f2) : h.skin;
    drawHatBehind(cr, h, cx, cy, r, lw);
    ellipse(cr, cx + r * 0.52, cy + r * 0.08, r * 0.2, r * 0.28, skin.shaded(0.94), lw * 0.8);
    ellipse(cr, cx, cy, r, r * 1.02, skin, lw);
    drawHair(cr, h, cx, cy, r);
    if (h.stubble) {
        // The stubble ellipse is larger than the jaw, so it is clipped to the skull; its alpha of
        // 0.28 lets the skin show through.
        cairo_save(cr);
        ellipsePath(cr, cx, cy, r, r * 1.02);
        cairo_clip(cr);
        ellipsePath(cr, cx - r * 0.45, cy + r * 0.72, r * 0.75, r * 0.42);
        fillOnly(cr, hex(0x3a4466, 0.28));
        cairo_restore(cr);
    }
    if (h.whiteFace) {
        // Mime make-up: dark diamonds under the eyes and red lips.
        starPath(cr, cx - r * 0.22, cy + r * 0.18, r * 0.16, r * 0.05, 2, 90);
        fillOnly(cr, hex(0x222233));
    }
    // Outline of the head drawn again over the hair and shading.
    ellipsePath(cr, cx, cy, r, r * 1.02);
    strokeOnly(cr, ink(), lw);

    // The eye on the left is smaller and nearer the edge than the other, which turns the face to a
    // three-quarter view.
    drawEye(cr, cx - r * 0.64, cy - r * 0.14, r * 0.15, r * 0.24, e, skin);
    drawEye(cr, cx - r * 0.2, cy - r * 0.12, r * 0.2, r * 0.27, e, skin);
    drawBrow(cr, cx - r * 0.64, cy - r * 0.46, r * 0.28, e, lw * 0.9);
    drawBrow(cr, cx - r * 0.18, cy - r * 0.48, r * 0.36, e, lw * 0.9);
    if (h.glasses) {
        ellipsePath(cr, cx - r * 0.2, cy - r * 0.12, r * 0.3, r * 0.3);
        ellipsePath(cr, cx - r * 0.7, cy - r * 0.14, r * 0.22, r * 0.28);
        strokeOnly(cr, hex(0x2a3040), lw * 0.7);
    }
    if (h.monocle) {
        ellipsePath(cr, cx - r * 0.2, cy - r * 0.12, r * 0.32, r * 0.32);
        strokeOnly(cr, hex(0xe9c04a), lw * 0.8);
        cairo_move_to(cr, cx + r * 0.1, cy - r * 0.05);
        cairo_curve_to(cr, cx + r * 0.3, cy + r * 0.5, cx + r * 0.1, cy + r * 0.8, cx + r * 0.3,
                       cy + r * 1.1);
        // No colour is set for the chain, so it is stroked with whatever source is current, at
        // half the width of the monocle's rim.
        cairo_set_line_width(cr, lw * 0.4);
        cairo_stroke(cr);
    }
    // The nose reaches to -1.12 r, beyond the skull, and is painted after the outline so that it
    // breaks the line of the face.
    ellipse(cr, cx - r * 0.92, cy + r * 0.14, r * 0.2, r * 0.17, skin.shaded(0.9), lw * 0.8);
    if (h.moustache) {
        ellipse(cr, cx - r * 0.82, cy + r * 0.36, r * 0.26, r * 0.1, h.hair.shaded(0.8), lw * 0.5);
        ellipse(cr, cx - r * 0.5, cy + r * 0.36, r * 0.22, r * 0.09, h.hair.shaded(0.8), lw * 0.5);
    }
    if (h.whiteFace) {
        ellipsePath(cr, cx - r * 0.52, cy + r * 0.55, r * 0.14, r * 0.07);
        fillOnly(cr, hex(0xd42a3a));
    }
    drawMouth(cr, cx - r * 0.52, cy + r * 0.55, r, e, lw * 0.8);
    drawHat(cr, h, cx, cy, r, lw);
}

// (footX, footY) is the ground point below the figure and unit is the number of caller units per
// figure unit. The cairo state is restored before returning, so the caller can go on drawing in
// its own coordinates with the returned joints.
Joints drawHuman(cairo_t* cr, const Human& h, const Pose& pose, double footX, double footY,
                 double unit) {
    const double lw = kFigureLine;
    Joints j;
    j.headRadius = h.headRadius;
    // The hip lies above the origin, hence the minus sign. Where the feet end up depends on the
    // pose, and drop corrects for that below.
    const Point hipRoot{0, -(h.legLength + 2)};
    const Point hipFront{hipRoot.x - 2, hipRoot.y};
    const Point hipBack{hipRoot.x + 3, hipRoot.y};

    // The knee value bends the two halves in opposite directions around the leg's angle. A leg at
    // -26 with a knee of 18 has its thigh at -8 and its shin at -26 - 10.8 = -36.8 degrees.
    auto legPoints = [&](Point hip, double angle, double knee, Point& kneeAt, Point& foot) {
        kneeAt = along(hip, angle + knee, h.legLength / 2);
        foot = along(kneeAt, angle - knee * 0.6, h.legLength / 2);
    };
    Point frontKnee, backKnee;
    legPoints(hipFront, pose.frontLeg, pose.frontKnee, frontKnee, j.frontFoot);
    legPoints(hipBack, pose.backLeg, pose.backKnee, backKnee, j.backFoot);
    // Stand the lowest foot on the ground, then lift.
    const double drop = -std::max(j.frontFoot.y, j.backFoot.y) - pose.lift;

    cairo_save(cr);
    cairo_translate(cr, footX, footY);
    cairo_scale(cr, unit, unit);
    // This shift comes after the scaling, so drop is measured in figure units. With no lift it
    // brings the lower foot to exactly footY; a positive lift raises the figure above it.
    cairo_translate(cr, 0, drop);

    // The arms and head are painted outside the rotated torso block, so their joints must be
    // leaned by hand, about the same hip and by the same angle. A positive lean moves the upper
    // body left, the way the figure faces. The legs do not lean.
    const Point torsoTop = rotated({hipRoot.x, hipRoot.y - h.torsoHeight}, hipRoot, -pose.lean);
    j.hip = hipRoot;
    j.neck = torsoTop;
    // A distance of 0.92 of the radius, rather than a full one, makes the head overlap the top of
    // the torso so that no gap opens at the neck.
    j.head = rotated({hipRoot.x - 1, hipRoot.y - h.torsoHeight - h.headRadius * 0.92}, hipRoot,
                     -pose.lean);
    j.frontShoulder = rotated({hipRoot.x - h.torsoWidth * 0.2, hipRoot.y - h.torsoHeight + 4},
                              hipRoot, -pose.lean);
    j.backShoulder = rotated({hipRoot.x + h.torsoWidth * 0.2, hipRoot.y - h.torsoHeight + 4},
                             hipRoot, -pose.lean);
    const Point frontElbow = along(j.frontShoulder, pose.frontArm, h.armLength / 2);
    // The elbow angle is relative to the upper arm, so raising the arm carries the forearm with
    // it.
    j.frontHand = along(frontElbow, pose.frontArm + pose.frontElbow, h.armLength / 2);
    const Point backElbow = along(j.backShoulder, pose.backArm, h.armLength / 2);
    j.backHand = along(backElbow, pose.backArm + pose.backElbow, h.armLength / 2);

    // Unset sleeves take the shirt colour, whereas unset hands take the skin colour.
    const Colour sleeves = h.sleeves.a > 0 ? h.sleeves : h.shirt;
    const Colour hands = orSkin(h.hands, h.skin);
    const Colour legs = h.skirt ? h.skin.shaded(0.9) : h.trousers;
    const double legWidth = h.skirt ? h.legWidth * 0.6 : h.legWidth;

    // The callback is optional, so it is tested first. It receives joints in figure units because
    // the transform is in force.
    if (h.behind) h.behind(cr, j);
    // Far side first, a little darker.
    bentLimb(cr, j.backShoulder, backElbow, j.backHand, h.armWidth, sleeves.shaded(0.82), lw);
    ellipse(cr, j.backHand.x, j.backHand.y, 3.6, 3.6, hands.shaded(0.9), lw * 0.8);
    bentLimb(cr, hipBack, backKnee, j.backFoot, legWidth, legs.shaded(0.82), lw);
    ellipse(cr, j.backFoot.x - 3, j.backFoot.y - 1, 6.2, 3.4, h.shoes.shaded(0.85), lw * 0.8);
    bentLimb(cr, hipFront, frontKnee, j.frontFoot, legWidth, legs, lw);
    ellipse(cr, j.frontFoot.x - 3, j.frontFoot.y - 1, 6.2, 3.4, h.shoes, lw * 0.8);

    // Hips, skirt or coat tails, then the torso, all leaning about the hip.
    cairo_save(cr);
    // From here to the restore, the origin is the hip and the axes lean with the body, so the
    // torso can be laid out upright: its top is at -torsoHeight and positive y runs down the legs.
    cairo_translate(cr, hipRoot.x, hipRoot.y);
    cairo_rotate(cr, radians(-pose.lean));
    const double tw = h.torsoWidth;
    // A skirt or long coat covers the hips itself, so the trouser piece is left out.
    if (!h.skirt && !h.longCoat) {
        roundedRect(cr, -tw / 2 + 1, -5, tw - 2, 10, 3, h.trousers, lw);
    }
    if (h.skirt) {
        polygonPath(cr, {{-tw / 2, -4},
                         {tw / 2, -4},
                         {tw * 0.78, h.legLength * 0.55},
                         {-tw * 0.82, h.legLength * 0.55}});
        fillStroke(cr, h.shirt.shaded(0.9), ink(), lw);
    }
    // A long coat ends halfway down the legs and widens to 0.62 of the torso width on each side. A
    // shirt ends just 1 unit below the hip.
    const double bottom = h.longCoat ? h.legLength * 0.5 : 1;
    const double bottomHalf = h.longCoat ? tw * 0.62 : tw / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, -tw * 0.42, -h.torsoHeight);
    cairo_line_to(cr, tw * 0.42, -h.torsoHeight);
    cairo_curve_to(cr, tw * 0.56, -h.torsoHeight * 0.6, tw * 0.52, -h.torsoHeight * 0.2, bottomHalf,
                   bottom);
    cairo_line_to(cr, -bottomHalf, bottom);
    cairo_curve_to(cr, -tw * 0.54, -h.torsoHeight * 0.2, -tw * 0.58, -h.torsoHeight * 0.6,
                   -tw * 0.42, -h.torsoHeight);
    cairo_close_path(cr);
    // Filling uses up the path, both when striping and when clipping, and the outline has to go on
    // top of the fill. The copy keeps the shape until then and must be destroyed afterwards.
    cairo_path_t* torso = cairo_copy_path(cr);
    if (h.shirtStripe.a > 0) {
        stripesInPath(cr, h.shirt, h.shirtStripe, -h.torsoHeight, bottom + 1, h.stripeBand);
    } else {
        cairo_save(cr);
        cairo_clip(cr);
        // The rectangle is deliberately bigger than the body, reaching a full torso width to each
        // side; the clip cuts it to the curved outline.
        cairo_rectangle(cr, -tw, -h.torsoHeight - 2, tw * 2, h.torsoHeight + bottom + 4);
        fillOnly(cr, h.shirt);
        // Shade on the back side gives the body some volume.
        cairo_rectangle(cr, tw * 0.22, -h.torsoHeight - 2, tw, h.torsoHeight + bottom + 4);
        fillOnly(cr, hex(0x000000, 0.12));
        cairo_restore(cr);
    }
    // Starts from an empty path so that nothing but the saved torso is stroked. cairo_append_path
    // copies the data, so the saved path can be freed before the stroke.
    cairo_new_path(cr);
    cairo_append_path(cr, torso);
    cairo_path_destroy(torso);
    strokeOnly(cr, ink(), lw);
    cairo_restore(cr);

    // The near arm lies over the torso, and the head goes over the arm, so a raised arm passes
    // behind the face.
    bentLimb(cr, j.frontShoulder, frontElbow, j.frontHand, h.armWidth, sleeves, lw);
    ellipse(cr, j.frontHand.x, j.frontHand.y, 3.8, 3.8, hands, lw * 0.8);
    drawHead(cr, h, pose.expression, j.head.x, j.head.y, h.headRadius);
    // Comes before the restore because the callback draws in figure units; it is given j, not the
    // converted joints.
    if (h.inFront) h.inFront(cr, j);
    cairo_restore(cr);

    // Joints in the caller's coordinates.
    auto out = [&](Point p) { return Point{footX + p.x * unit, footY + (p.y + drop) * unit}; };
    // The conversion repeats the transform set up above: add drop, scale by unit, then move to the
    // foot point. With a footY of 81.5 and a unit of 0.5, a joint 60 units above the ground lands
    // at 81.5 - 30 = 51.5. Any change to the cairo calls has to be made in out as well.
    Joints world = j;
    world.hip = out(j.hip);
    world.neck = out(j.neck);
    world.head = out(j.head);
    world.frontShoulder = out(j.frontShoulder);
    world.backShoulder = out(j.backShoulder);
    world.frontHand = out(j.frontHand);
    world.backHand = out(j.backHand);
    world.frontFoot = out(j.frontFoot);
    world.backFoot = out(j.backFoot);
    // The radius is a length, not a position, so it is scaled but not moved.
    world.headRadius = j.headRadius * unit;
    return world;
}

}  // namespace art
