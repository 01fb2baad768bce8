#pragma once

#include <vector>

#include "platform/core/Module.hpp"
#include "platform/core/Table.hpp"

namespace platform {
class DisplayObject;
}

namespace gv {

// A point or vector; screen coordinates grow to the right and downwards.
struct Vector2 {
    double x = 0;
    double y = 0;
};

// A rectangle with left <= right and top <= bottom.
struct RectBounds {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// A rectangle with its corners clockwise from the top-left.
struct ObjectRect : RectBounds {
    Vector2 v1;  // top-left
    Vector2 v2;  // top-right
    Vector2 v3;  // bottom-right
    Vector2 v4;  // bottom-left
};

// An entry of a weighted choice list: `number` is what a draw returns, `freq` its weight.
struct WeightedEntry {
    Value number;
    double freq = 0;
};

// Plane geometry and random helpers. Loading it publishes each function as a global of the same
// name over tables ({x, y} points, {left, right, top, bottom} rectangles, {number, freq} entries)
// and the global list `nextPrime`: entry n (0 to 112) holds the smallest prime greater than n.
class GVMath : public Module {
public:
    GVMath();

    static double distanceBetweenTwoPoints(Vector2 a, Vector2 b);
    // Edges and corners included; false for every point when the corners lie on one line.
    static bool pPointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c);
    // A convex quadrilateral with its corners in order around it, or in the order top-left,
    // top-right, bottom-left, bottom-right.
    static bool pPointInRect(Vector2 p, Vector2 a, Vector2 b, Vector2 c, Vector2 d);
    // Strict: a point at distance r is outside.
    static bool pPointInCircle(Vector2 p, Vector2 centre, double r);
    // Position of p's projection on the line through a and b: 0 at a, 1 at b (0 when a is b).
    static double closestPointOnLineU(Vector2 p, Vector2 a, Vector2 b);
    static Vector2 closestPointOnLineSegment(Vector2 p, Vector2 a, Vector2 b);
    static double distanceToLineSegment(Vector2 p, Vector2 a, Vector2 b);
    // The smallest distance to the segments (a, b), (c, d), (a, c) and (b, d).
    static double distanceToBox(Vector2 p, Vector2 a, Vector2 b, Vector2 c, Vector2 d);
    static double distanceToRect(Vector2 p, const ObjectRect& rect);
    // Rectangles that only touch count as intersecting.
    static bool rectIntersectsRect(const RectBounds& r1, const RectBounds& r2);
    // The rectangle of a display object: its own origin in content coordinates is the centre,
    // its content width and height the size.
    static ObjectRect getObjectRect(const platform::DisplayObject& object);
    // The rectangle of an object whose origin lies at `centre` in content coordinates.
    static ObjectRect getObjectRect(Vector2 centre, double contentWidth, double contentHeight);
    // The mean of `count` uniform draws from min..max.
    static double normalRandom(double min, double max, int count = 25);
    // The number of an entry drawn with probability freq / total; nil when none can be drawn.
    static Value drawNumberFromDistribution(const std::vector<WeightedEntry>& entries);
    static double vectorNorm(Vector2 v);
    // Divides v by its norm; v must not be the zero vector.
    static void normalizeVector(Vector2& v);
    static Vector2& rotateVector(Vector2& v, double radians);
    // The table published as `nextPrime`.
    static TablePtr nextPrimeTable();
};

}  // namespace gv
