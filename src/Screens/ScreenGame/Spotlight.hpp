#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Geometry.hpp"

namespace zorvane {

// The spotlight's path: its centre (the mask position of the masked object) wanders along a
// chain of cubic Bezier segments, 200 equal steps of the parameter each. A new segment starts at
// the old end and leaves it in the direction in which the old one arrived; its other two points
// are drawn at random. The play field and the home scene each drive one with their own draws.
class Spotlight {
public:
    using PointDraw = std::function<platform::Point()>;
    static constexpr int kStepsPerSegment = 200;

    struct Segment {
        platform::Point initial;      // P0: start of the segment
        platform::Point middle;       // P1
        platform::Point middle2;      // P2
        platform::Point destination;  // P3: end of the segment
    };

    // `draw` gives a random control point; with `pullBack` a mirrored first control point that
    // lies off the screen is moved back onto it.
    Spotlight(std::weak_ptr<platform::DisplayObject> masked, PointDraw draw, bool pullBack);
    // The play field's spotlight: control points 50 units inside the visible area, pulled back.
    static Spotlight forPlayField(std::weak_ptr<platform::DisplayObject> masked);

    // One step along the path (`moveMask`): sets the mask position and counts the step.
    void move();

    // Nothing until the first step has drawn a segment.
    const std::optional<Segment>& segment() const { return segment_; }
    // The step the next move shows.
    int step() const { return step_; }

    // The point of the segment at parameter t.
    static platform::Point bezier(const Segment& segment, double t);
    // Whether (x, y) lies inside or on the circle of the given radius around the centre.
    static bool isLit(platform::Point centre, double radius, double x, double y);

private:
    void startFirstSegment(const platform::DisplayObject& masked);
    void joinNextSegment();

    std::weak_ptr<platform::DisplayObject> masked_;
    PointDraw draw_;
    bool pullBack_;
    std::optional<Segment> segment_;
    int step_ = 0;
};

}  // namespace zorvane
