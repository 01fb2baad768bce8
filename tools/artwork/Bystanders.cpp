/*
 * Describes the human bystanders and turns each one into a caught frame, an idle frame and two
 * walking frames. A preset function supplies the look of a Human, and the table in bystanderFrames
 * joins it to an id, frame sizes and a rig height. humanFrames then builds callbacks that pick a
 * pose by id and hand look and pose to figureInFrame. The id strings tie the parts together, since
 * the pose functions and decorateCaught compare against them. The cat and dog frames are appended
 * after the humans.
 */
#include <cmath>

#include "Frames.hpp"

namespace art {

using namespace artkit;

namespace {

Human cop() {
    Human h;
    h.skin = hex(0xe9b48a);
    h.shirt = hex(0x2f56b0);
    h.trousers = hex(0x1f3470);
    h.shoes = hex(0x15151c);
    h.hair = hex(0x4a2f1f);
    h.hat = Hat::PoliceCap;
    h.hatColour = hex(0x233d86);
    h.moustache = true;
    h.torsoWidth = 28;
    // drawHuman calls inFront last, after the head, while its own scale is still active. Offsets
    // from the joints are therefore in figure units, not frame pixels, and what is drawn here
    // covers the body.
    h.inFront = [](cairo_t* cr, const Joints& j) {
        starPath(cr, j.neck.x - 6, j.neck.y + 9, 4.2, 2.0, 5);
        fillStroke(cr, hex(0xf3c63b), ink(), 0.9);
        // The truncheon in the front hand.
        limb(cr, {j.frontHand.x + 2, j.frontHand.y - 3}, {j.frontHand.x - 1, j.frontHand.y + 15},
             3.6, hex(0x2a2a33), 1.1);
    };
    return h;
}

Human lady() {
    Human h;
    h.skin = hex(0xf6cfb0);
    h.shirt = hex(0xd9558c);
    h.trousers = hex(0xd9558c);
    h.shoes = hex(0xb01c3c);
    h.hair = hex(0xc9762b);
    h.hat = Hat::LadyHat;
    h.hatColour = hex(0xf59cc0);
    // With a skirt, drawHuman shades the legs from the skin colour, narrows them to 0.6 of
    // legWidth and paints the skirt in a darker tone of the shirt.
    h.skirt = true;
    h.torsoWidth = 22;
    h.armWidth = 5.5;
    h.inFront = [](cairo_t* cr, const Joints& j) {
        for (int i = 0; i < 5; ++i) {
            // The beads sag in the middle: the vertical offsets run -1.2, -0.6, 0, -0.6, -1.2, and
            // a smaller y is higher up.
            ellipse(cr, j.neck.x - 6 + i * 3, j.neck.y + 2 + std::abs(i - 2) * -0.6, 1.3, 1.3,
                    hex(0xfdf7ef), 0.5);
        }
        // Handbag hanging from the front hand.
        cairo_new_path(cr);
        // As y points down, the sweep from 180 to 360 degrees is the upper half of the circle,
        // which makes an arched handle.
        cairo_arc(cr, j.frontHand.x, j.frontHand.y + 6, 5, radians(180), radians(360));
        strokeOnly(cr, ink(), 1.4);
        roundedRect(cr, j.frontHand.x - 8, j.frontHand.y + 5, 16, 12, 3, hex(0x7b2fa0), 1.4);
        ellipse(cr, j.frontHand.x, j.frontHand.y + 9, 1.6, 1.6, hex(0xf3c63b), 0.6);
    };
    return h;
}

Human aristocrat() {
    Human h;
    h.skin = hex(0xf3d6bd);
    h.shirt = hex(0x3a2f52);
    h.trousers = hex(0x70748a);
    h.shoes = hex(0x15151c);
    h.hair = hex(0xd5d5d5);
    h.hat = Hat::TopHat;
    h.hatColour = hex(0x1e1b26);
    h.monocle = true;
    h.moustache = true;
    h.longCoat = true;
    h.inFront = [](cairo_t* cr, const Joints& j) {
        // The white shirt front comes first so that the two red triangles, which meet at neck +
        // (-2, 4), lie over it as a bow tie.
        polygonPath(cr, {{j.neck.x - 7, j.neck.y + 1},
                         {j.neck.x + 3, j.neck.y + 1},
                         {j.neck.x - 2, j.neck.y + 16}});
        fillStroke(cr, hex(0xf7f7f7), ink(), 0.9);
        polygonPath(cr, {{j.neck.x - 7, j.neck.y + 1},
                         {j.neck.x - 2, j.neck.y + 4},
                         {j.neck.x - 7, j.neck.y + 7}});
        fillStroke(cr, hex(0xc02434), ink(), 0.7);
        polygonPath(cr, {{j.neck.x + 3, j.neck.y + 1},
                         {j.neck.x - 2, j.neck.y + 4},
                         {j.neck.x + 3, j.neck.y + 7}});
        fillStroke(cr, hex(0xc02434), ink(), 0.7);
        // Walking cane down to the ground.
        const Point top{j.frontHand.x - 1, j.frontHand.y - 2};
        // The lower end is taken from the front foot instead of a fixed length, so the cane still
        // reaches the ground when a pose moves the hand.
        limb(cr, top, {top.x - 4, j.frontFoot.y + 1}, 2.4, hex(0x6b3b1f), 0.9);
        ellipse(cr, top.x, top.y, 2.6, 2.4, hex(0xf3c63b), 0.8);
    };
    return h;
}

Human doctor() {
    Human h;
    h.skin = hex(0xd8a07a);
    h.shirt = hex(0xf4f7fa);
    h.trousers = hex(0x3b5a8a);
    h.shoes = hex(0x5a3420);
    h.hair = hex(0x9a9aa2);
    h.hat = Hat::HeadMirror;
    h.glasses = true;
    h.longCoat = true;
    h.torsoWidth = 38;
    h.torsoHeight = 30;
    h.armWidth = 8;
    h.legWidth = 9;
    // drawHuman calls behind before it paints any limb, so the arm, legs and coat can overlap the
    // bag.
    h.behind = [](cairo_t* cr, const Joints& j) {
        // Doctor's bag in the far hand.
        roundedRect(cr, j.backHand.x - 7, j.backHand.y, 16, 12, 3, hex(0x6b3b1f), 1.4);
        cairo_new_path(cr);
        cairo_arc(cr, j.backHand.x + 1, j.backHand.y + 1, 3.5, radians(180), radians(360));
        strokeOnly(cr, ink(), 1.4);
    };
    h.inFront = [](cairo_t* cr, const Joints& j) {
        // Stethoscope round the neck, a red cross on the pocket.
        cairo_new_path(cr);
        cairo_move_to(cr, j.neck.x - 9, j.neck.y + 1);
        cairo_curve_to(cr, j.neck.x - 10, j.neck.y + 14, j.neck.x - 2, j.neck.y + 16, j.neck.x - 3,
                       j.neck.y + 20);
        strokeOnly(cr, hex(0x30343f), 1.6);
        ellipse(cr, j.neck.x - 3, j.neck.y + 21, 2.6, 2.6, hex(0xc8ced8), 0.9);
        // The two bars share the centre neck + (7, 11) and are filled together as one cross.
        cairo_rectangle(cr, j.neck.x + 4, j.neck.y + 10, 6, 2);
        cairo_rectangle(cr, j.neck.x + 6, j.neck.y + 8, 2, 6);
        fillOnly(cr, hex(0xe02a3a));
        for (int i = 0; i < 3; ++i)
            ellipse(cr, j.neck.x - 1, j.neck.y + 26 + i * 7, 1, 1, ink(), 0.4);
    };
    return h;
}

Human mime() {
    Human h;
    h.skin = hex(0xf7f7f2);
    // A white face replaces the skin colour on the head and also stops drawHair from painting. The
    // hands are not affected by it, which is why they get a colour of their own below.
    h.whiteFace = true;
    h.shirt = hex(0xf5f5f5);
    h.shirtStripe = hex(0x1d2442);
    h.stripeBand = 3.2;
    // Without this colour the sleeves would fall back to that of the shirt. The stripes are
    // painted on the torso alone.
    h.sleeves = hex(0x1d2442);
    h.trousers = hex(0x1b1b24);
    h.shoes = hex(0x1b1b24);
    h.hands = hex(0xffffff);
    h.hair = hex(0x1b1b24);
    h.hat = Hat::Beret;
    h.hatColour = hex(0x1b1b24);
    h.torsoWidth = 24;
    h.inFront = [](cairo_t* cr, const Joints& j) {
        roundedRect(cr, j.neck.x - 9, j.neck.y - 1, 16, 5, 2, hex(0xd42a3a), 1.0);
        limb(cr, {j.neck.x + 4, j.neck.y + 2}, {j.neck.x + 8, j.neck.y + 12}, 3.2, hex(0xd42a3a),
             0.9);
    };
    return h;
}

// One row of the bystander table. Walking frames share height with the idle frame but have their
// own width, while the caught frame has both dimensions to itself. rig is the number of figure
// units fitted into the frame height, so a larger rig makes a smaller figure: npc1 gets (83 - 2.5)
// / 104, about 0.77 pixels per unit. idleFace serves the walking frames too.
struct Bystander {
    std::string id;
    Human look;
    int width;
    int height;
    int caughtWidth;
    int caughtHeight;
    int walkWidth;
    double rig;
    Expression idleFace;
};

// Ids without a branch here fall through to raised arms and a shout, so a renamed id changes its
// pose without any error. The choice of face should stay in step with the mark that decorateCaught
// adds.
Pose caughtPose(const std::string& id) {
    if (id == "npc2") return armsUp(Expression::Scared);
    if (id == "npc3") {
        Pose p = standing(Expression::Angry);
        p.frontArm = 70;
        // The elbow angle is added to that of the upper arm, so the forearm points at 70 + 60 =
        // 130 degrees.
        p.frontElbow = 60;
        return p;
    }
    if (id == "npc4") {
        Pose p = armsUp(Expression::Surprised);
        // Lifts the feet off the ground line; the caught frame of npc4 is 8 pixels taller than its
        // idle frame, which gives the jump some room.
        p.lift = 9;
        p.frontLeg = 25;
        p.backLeg = -25;
        p.frontKnee = 30;
        p.backKnee = 30;
        return p;
    }
    if (id == "npc7") {
        Pose p = armsUp(Expression::Scared);
        p.frontArm = 110;
        p.backArm = -110;
        p.frontElbow = 30;
        p.backElbow = -30;
        return p;
    }
    return armsUp(Expression::Shouting);
}

// Starts from the plain standing pose and changes only the arms of npc1 and npc7; other ids keep
// the pose as it is.
Pose idlePose(const std::string& id, Expression face) {
    Pose p = standing(face);
    if (id == "npc7") {
        // The mime feels for an invisible wall.
        p.frontArm = 85;
        p.frontElbow = 80;
        p.backArm = 70;
        p.backElbow = 95;
    }
    if (id == "npc1") {
        p.backArm = -25;
        p.backElbow = 60;
    }
    return p;
}

Pose walkPose(const std::string& id, int phase, Expression face) {
    Pose p = walking(phase, face);
    if (id == "npc2") {
        // Scaling keeps the sign that walking set for the phase and shortens the stride from 26 to
        // 14.3 degrees.
        p.frontLeg *= 0.55;
        p.backLeg *= 0.55;
    }
    if (id == "npc7") {
        // Walking against the wind.
        p.lean = 14;
        // These angles replace the normal arm swing: both arms stay on the negative side and trade
        // -40 and -20 between the phases.
        p.frontArm = phase == 0 ? -40 : -20;
        p.backArm = phase == 0 ? -20 : -40;
        p.frontElbow = 40;
        p.backElbow = 40;
    }
    return p;
}

// The joints must be those returned by figureInFrame, already in frame coordinates, because the
// figure's scaling has been undone by now. Sizes follow the scaled head radius. The ids listed
// here are the ones whose caught face is scared or surprised; the rest look angry or shout and get
// the anger mark.
void decorateCaught(cairo_t* cr, const std::string& id, const Joints& j) {
    const double r = j.headRadius;
    if (id == "npc2" || id == "npc4" || id == "npc7") {
        exclamation(cr, j.head.x + r * 1.2, j.head.y - r * 0.9, r * 1.1, hex(0xffd23a));
    } else {
        angerMark(cr, j.head.x + r * 1.05, j.head.y - r * 0.85, r * 0.75);
    }
}

std::vector<FrameArt> humanFrames(const Bystander& b) {
    std::vector<FrameArt> frames;
    // Capturing b by value copies the whole row, since the callback can outlive the table in
    // bystanderFrames that b refers to.
    frames.push_back(frame(b.id + "_caught", b.caughtWidth, b.caughtHeight, [b](cairo_t* cr) {
        // The rig grows with the extra height so that a taller caught frame adds space rather than
        // a bigger figure. For npc4 it becomes 118 + 8 * 0.9 = 125.2, a scale of about 0.82
        // against 0.80 when idle; with 118 it would be 0.87.
        const Joints j = figureInFrame(cr, b.look, caughtPose(b.id), b.caughtWidth, b.caughtHeight,
                                       b.rig + (b.caughtHeight - b.height) * 0.9);
        decorateCaught(cr, b.id, j);
    }));
    frames.push_back(frame(b.id + "_idle", b.width, b.height, [b](cairo_t* cr) {
        figureInFrame(cr, b.look, idlePose(b.id, b.idleFace), b.width, b.height, b.rig, 2);
    }));
    for (int phase = 0; phase < 2; ++phase) {
        frames.push_back(frame(b.id + (phase == 0 ? "_walk00" : "_walk01"), b.walkWidth, b.height,
                               [b, phase](cairo_t* cr) {
                                   // One more rig unit than in the idle frame makes the walking
                                   // figure very slightly smaller.
                                   figureInFrame(cr, b.look, walkPose(b.id, phase, b.idleFace),
                                                 b.walkWidth, b.height, b.rig + 1, 2);
                               }));
    }
    return frames;
}

}  // namespace

std::vector<FrameArt> bystanderFrames() {
    // The numbers after the look are width, height, caughtWidth, caughtHeight, walkWidth and rig,
    // matched by position alone, so reordering the fields of Bystander would silently shift them.
    const std::vector<Bystander> humans = {
        {"npc1", cop(), 51, 83, 51, 83, 51, 104, Expression::Neutral},
        {"npc2", lady(), 42, 67, 42, 67, 42, 102, Expression::Smile},
        {"npc3", aristocrat(), 49, 76, 49, 76, 49, 116, Expression::Neutral},
        {"npc4", doctor(), 69, 97, 69, 105, 69, 118, Expression::Smile},
        {"npc7", mime(), 64, 78, 77, 78, 66, 100, Expression::Smile},
    };
    std::vector<FrameArt> frames;
    for (const Bystander& b : humans) frames = joined(frames, humanFrames(b));
    return joined(frames, catFrames(), dogFrames());
}

}  // namespace art
