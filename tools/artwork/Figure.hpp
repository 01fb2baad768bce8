#pragma once

#include <cairo.h>

#include <functional>

#include "artkit/Draw.hpp"

// A cartoon person, facing left, built from simple parts so that every bystander, the prisoner and
// the peeking heads share one look. Rig units: the feet stand at y 0, the head's top near y -96.
namespace art {

using artkit::Colour;
using artkit::Point;

enum class Expression { Neutral, Smile, Sneaky, Surprised, Angry, Scared, Shouting };

enum class Hat { None, PrisonerCap, PoliceCap, LadyHat, TopHat, Beret, HeadMirror, HardHat };

// Where the parts of a posed figure ended up, in rig units, for accessories drawn on top.
struct Joints {
    Point hip, neck, head;
    Point frontShoulder, backShoulder, frontHand, backHand, frontFoot, backFoot;
    double headRadius = 15;
};

struct Human {
    Colour skin;
    Colour shirt;
    Colour shirtStripe{0, 0, 0, 0};  // transparent: plain shirt
    double stripeBand = 5;
    Colour trousers;
    Colour shoes;
    Colour hair;
    Colour sleeves{0, 0, 0, 0};  // transparent: the shirt's colour
    Colour hands{0, 0, 0, 0};    // transparent: skin
    Hat hat = Hat::None;
    Colour hatColour;
    double torsoWidth = 26;
    double torsoHeight = 28;
    double legLength = 36;
    double legWidth = 8;
    double armWidth = 7;
    double armLength = 26;
    double headRadius = 15;
    bool skirt = false;     // a dress from the waist to the knees
    bool longCoat = false;  // a coat over the trousers down to the knees
    bool moustache = false;
    bool stubble = false;
    bool whiteFace = false;
    bool monocle = false;
    bool glasses = false;
    // Accessories behind the figure and in front of it, drawn in rig units.
    std::function<void(cairo_t*, const Joints&)> behind;
    std::function<void(cairo_t*, const Joints&)> inFront;
};

// Angles in degrees from hanging straight down; positive swings forward (to the left).
struct Pose {
    double frontLeg = 0;
    double backLeg = 0;
    double frontKnee = 0;  // bend of the knee, degrees
    double backKnee = 0;
    double frontArm = 8;
    double backArm = -8;
    double frontElbow = 10;
    double backElbow = 10;
    double lift = 0;  // the whole body raised (a bob of the walk, a jump)
    double lean = 0;  // degrees, positive leans forward
    Expression expression = Expression::Neutral;
};

// Common poses.
Pose standing(Expression expression = Expression::Neutral);
Pose walking(int phase, Expression expression = Expression::Neutral);  // phase 0 or 1
Pose armsUp(Expression expression);

// Draws `human` in `pose` with the feet at (footX, footY) of the current coordinates, `unit`
// pixels per rig unit; returns the joints in the current coordinates.
Joints drawHuman(cairo_t* cr, const Human& human, const Pose& pose, double footX, double footY,
                 double unit);

// A head alone (for peeking figures), centred at (cx, cy) with radius r in current coordinates.
void drawHead(cairo_t* cr, const Human& human, Expression expression, double cx, double cy,
              double r);

// Outline width in rig units used by every figure.
constexpr double kFigureLine = 1.8;

}  // namespace art
