/*
 * Moves a mask along a chain of cubic Bezier curves, one point for each call of move. The first
 * call draws a segment that starts at the mask's current position. Later calls evaluate the
 * segment at the step counter, and once the counter has passed the last step the next segment is
 * derived from the old one. The masked object is held weakly, so a move after it has gone does
 * nothing.
 */
#include "Screens/ScreenGame/Spotlight.hpp"

#include "Screens/ScreenGame/GameServices.hpp"

namespace zorvane {

namespace {
constexpr double kMargin = 50;
constexpr double kStepParameter = 1.0 / Spotlight::kStepsPerSegment;
}  // namespace

Spotlight::Spotlight(std::weak_ptr<platform::DisplayObject> masked, PointDraw draw, bool pullBack)
    : masked_(std::move(masked)), draw_(std::move(draw)), pullBack_(pullBack) {}

Spotlight Spotlight::forPlayField(std::weak_ptr<platform::DisplayObject> masked) {
    auto draw = [] {
        const auto s = game::screen();
        // x before y: the order of the draws is part of the path.
        const double x = static_cast<double>(game::randomInteger(kMargin, s.width - kMargin));
        const double y = static_cast<double>(game::randomInteger(kMargin, s.height - kMargin));
        return platform::Point{x + s.left, y + s.top};
    };
    return Spotlight(std::move(masked), draw, true);
}

platform::Point Spotlight::bezier(const Segment& segment, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
    return {a * segment.initial.x + b * segment.middle.x + c * segment.middle2.x +
                d * segment.destination.x,
            a * segment.initial.y + b * segment.middle.y + c * segment.middle2.y +
                d * segment.destination.y};
}

bool Spotlight::isLit(platform::Point centre, double radius, double x, double y) {
    // Comparing squares needs no root: an offset of (3, 4) gives 25 and is still lit at radius 5.
    const double dx = x - centre.x, dy = y - centre.y;
    return dx * dx + dy * dy <= radius * radius;
}

void Spotlight::startFirstSegment(const platform::DisplayObject& masked) {
    step_ = 0;
    Segment s;
    s.destination = draw_();
    s.middle = draw_();
    s.middle2 = draw_();
    s.initial = {masked.maskX(), masked.maskY()};
    segment_ = s;
}

void Spotlight::joinNextSegment() {
    step_ = 0;
    Segment& s = *segment_;
    s.initial = s.destination;
    // The old second control point is mirrored through the joint, so the curve has no corner
    // there: from (100, 50) with the joint at (120, 80) comes (140, 110). This has to precede the
    // draws below, which overwrite both points it reads.
    s.middle = {s.destination.x + (s.destination.x - s.middle2.x),
                s.destination.y + (s.destination.y - s.middle2.y)};
    if (pullBack_) {
        // Only the right side is tested at the margin, the other sides at the edge.
        const auto screen = game::screen();
        // With right at 480, an x of 440 becomes 430; with left at 0, an x of 20 stays and -5
        // becomes 50.
        if (s.middle.x > screen.right - kMargin) {
            s.middle.x = screen.right - kMargin;
        } else if (s.middle.x < screen.left) {
            s.middle.x = screen.left + kMargin;
        }
        if (s.middle.y > screen.bottom) {
            s.middle.y = screen.bottom - kMargin;
        } else if (s.middle.y < screen.top) {
            s.middle.y = screen.top + kMargin;
        }
    }
    s.middle2 = draw_();
    s.destination = draw_();
}

void Spotlight::move() {
    const auto masked = masked_.lock();
    if (!masked) return;
    if (!segment_) {
        startFirstSegment(*masked);
    } else if (step_ > kStepsPerSegment) {
        joinNextSegment();
    }
    // Steps 0 to 200 are all shown, so t runs from 0 to 1 inclusive and step 100 gives 0.5. Step 0
    // of a following segment shows the joint once more.
    const auto p = bezier(*segment_, kStepParameter * step_);
    masked->setMaskX(p.x);
    masked->setMaskY(p.y);
    ++step_;
}

}  // namespace zorvane
