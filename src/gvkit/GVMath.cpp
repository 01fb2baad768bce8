/*
 * Offers plane geometry, weighted and averaged random draws, vector operations and a prime table,
 * both to C++ callers and as globals. Constructing GVMath publishes the globals; each published
 * function turns its table arguments into plain structs, calls the static method and converts the
 * result back. The distance functions build on one another, from the projection onto a line up to
 * the distance to a rectangle. Angles are in radians, and rectangles have top smaller than bottom.
 */
#include "gvkit/GVMath.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Errors.hpp"
#include "platform/core/Function.hpp"
#include "platform/core/Globals.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/runtime/Runtime.hpp"

namespace gv {

namespace {

// Last key of the nextPrime table, whose entry 112 is 113.
constexpr int kLastPrimeIndex = 112;

double dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
Vector2 minus(Vector2 a, Vector2 b) {
    return {a.x - b.x, a.y - b.y};
}

// Table forms of the values, for the published functions.
Vector2 pointOf(const Value& v) {
    const auto t = v.toTable();
    if (!t) return {};
    return {t->numberOr("x", 0), t->numberOr("y", 0)};
}

Value tableOf(Vector2 p) {
    return Value(Table::of({{"x", p.x}, {"y", p.y}}));
}

Value tableOf(const ObjectRect& rect) {
    return Value(Table::of({{"left", rect.left},
                            {"right", rect.right},
                            {"top", rect.top},
                            {"bottom", rect.bottom},
                            {"v1", tableOf(rect.v1)},
                            {"v2", tableOf(rect.v2)},
                            {"v3", tableOf(rect.v3)},
                            {"v4", tableOf(rect.v4)}}));
}

RectBounds boundsOf(const Value& v) {
    const auto t = v.toTable();
    if (!t) return {};
    return {t->numberOr("left", 0), t->numberOr("right", 0), t->numberOr("top", 0),
            t->numberOr("bottom", 0)};
}

// The corners are read from v1 to v4 and not worked out from the sides. distanceToRect uses only
// the corners, so a table that has just left, right, top and bottom is not enough for it.
ObjectRect objectRectOf(const Value& v) {
    ObjectRect rect;
    static_cast<RectBounds&>(rect) = boundsOf(v);
    if (const auto t = v.toTable()) {
        rect.v1 = pointOf(t->get("v1"));
        rect.v2 = pointOf(t->get("v2"));
        rect.v3 = pointOf(t->get("v3"));
        rect.v4 = pointOf(t->get("v4"));
    }
    return rect;
}

double numberAt(const Args& args, std::size_t i, double fallback = 0) {
    return arg(args, i).toNumber().value_or(fallback);
}

Vector2 pointAt(const Args& args, std::size_t i) {
    return pointOf(arg(args, i));
}

// A vector given as a table, changed in place by `change`.
Value changeInPlace(const Value& v, const std::function<void(Vector2&)>& change) {
    const auto t = v.toTable();
    if (!t) return v;
    Vector2 p = pointOf(v);
    change(p);
    t->set("x", p.x);
    t->set("y", p.y);
    return v;
}

void publish(const char* name, Function::Body body) {
    setGlobal(name, makeFunction(std::move(body)));
}

void publishFunctions() {
    publish("distanceBetweenTwoPoints", [](const Args& a) {
        return Value(GVMath::distanceBetweenTwoPoints(pointAt(a, 0), pointAt(a, 1)));
    });
    publish("pPointInTriangle", [](const Args& a) {
        return Value(
            GVMath::pPointInTriangle(pointAt(a, 0), pointAt(a, 1), pointAt(a, 2), pointAt(a, 3)));
    });
    publish("pPointInRect", [](const Args& a) {
        return Value(GVMath::pPointInRect(pointAt(a, 0), pointAt(a, 1), pointAt(a, 2),
                                          pointAt(a, 3), pointAt(a, 4)));
    });
    publish("pPointInCircle", [](const Args& a) {
        return Value(GVMath::pPointInCircle(pointAt(a, 0), pointAt(a, 1), numberAt(a, 2)));
    });
    publish("closestPointOnLineU", [](const Args& a) {
        return Value(GVMath::closestPointOnLineU(pointAt(a, 0), pointAt(a, 1), pointAt(a, 2)));
    });
    publish("closestPointOnLineSegment", [](const Args& a) {
        return tableOf(
            GVMath::closestPointOnLineSegment(pointAt(a, 0), pointAt(a, 1), pointAt(a, 2)));
    });
    publish("distanceToLineSegment", [](const Args& a) {
        return Value(GVMath::distanceToLineSegment(pointAt(a, 0), pointAt(a, 1), pointAt(a, 2)));
    });
    publish("distanceToBox", [](const Args& a) {
        return Value(GVMath::distanceToBox(pointAt(a, 0), pointAt(a, 1), pointAt(a, 2),
                                           pointAt(a, 3), pointAt(a, 4)));
    });
    publish("distanceToRect", [](const Args& a) {
        return Value(GVMath::distanceToRect(pointAt(a, 0), objectRectOf(arg(a, 1))));
    });
    publish("rectIntersectsRect", [](const Args& a) {
        return Value(GVMath::rectIntersectsRect(boundsOf(arg(a, 0)), boundsOf(arg(a, 1))));
    });
    publish("getObjectRect", [](const Args& a) {
        const auto object = arg(a, 0).toObject<platform::DisplayObject>();
        return object ? tableOf(GVMath::getObjectRect(*object)) : Value();
    });
    publish("normalRandom", [](const Args& a) {
        // The number of draws is 25 when the caller gives none.
        return Value(GVMath::normalRandom(numberAt(a, 0), numberAt(a, 1),
                                          static_cast<int>(numberAt(a, 2, 25))));
    });
    publish("drawNumberFromDistribution", [](const Args& a) {
        std::vector<WeightedEntry> entries;
        if (const auto list = arg(a, 0).toTable()) {
            // List positions start at 1. Entries that are not tables are skipped, and one without
            // freq gets 0 and can never be drawn.
            for (std::size_t i = 1; i <= list->length(); ++i) {
                const auto entry = list->at(i).toTable();
                if (entry) entries.push_back({entry->get("number"), entry->numberOr("freq", 0)});
            }
        }
        return GVMath::drawNumberFromDistribution(entries);
    });
    publish("vectorNorm", [](const Args& a) { return Value(GVMath::vectorNorm(pointAt(a, 0))); });
    publish("normalizeVector", [](const Args& a) {
        // The caller sees the result in the table passed in; unlike rotateVector, this function
        // returns nil.
        changeInPlace(arg(a, 0), [](Vector2& v) { GVMath::normalizeVector(v); });
        return Value();
    });
    publish("rotateVector", [](const Args& a) {
        const double radians = numberAt(a, 1);
        return changeInPlace(arg(a, 0),
                             [radians](Vector2& v) { GVMath::rotateVector(v, radians); });
    });
    // A table and not a function: scripts index it, as in nextPrime[7].
    setGlobal("nextPrime", GVMath::nextPrimeTable());
}

}  // namespace

GVMath::GVMath() {
    publishFunctions();
}

double GVMath::distanceBetweenTwoPoints(Vector2 a, Vector2 b) {
    return vectorNorm(minus(a, b));
}

// Solves p - a = u(c - a) + v(b - a); p is inside when u and v are not negative and sum to at most
// 1, so the edges count as inside. For a = (0,0), b = (4,0), c = (0,4) and p = (1,1), the
// denominator is 256, u and v are both 64/256 = 0.25, and the sum 0.5 means inside.
bool GVMath::pPointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Barycentric coordinates of p.
    const Vector2 e0 = minus(c, a);
    const Vector2 e1 = minus(b, a);
    const Vector2 e2 = minus(p, a);
    const double d00 = dot(e0, e0);
    const double d01 = dot(e0, e1);
    const double d02 = dot(e0, e2);
    const double d11 = dot(e1, e1);
    const double d12 = dot(e1, e2);
    const double denominator = d00 * d11 - d01 * d01;
    // Zero means the corners lie on one line, so there is no area to be in and no division is
    // possible.
    if (denominator == 0) return false;
    const double k = 1 / denominator;
    const double u = (d11 * d02 - d01 * d12) * k;
    const double v = (d00 * d12 - d01 * d02) * k;
    return u >= 0 && v >= 0 && u + v <= 1;
}

// Three triangles let a box's corners come in either of two orders: going round the edge, abc and
// acd cover it; row by row, abc and bcd do.
bool GVMath::pPointInRect(Vector2 p, Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    return pPointInTriangle(p, a, b, c) || pPointInTriangle(p, a, c, d) ||
           pPointInTriangle(p, b, c, d);
}

bool GVMath::pPointInCircle(Vector2 p, Vector2 centre, double r) {
    const Vector2 d = minus(p, centre);
    // Comparing squares saves the root. A point exactly on the rim is outside: at distance 5 with
    // r = 5, 25 < 25 is false.
    return dot(d, d) < r * r;
}

// Gives the foot of the perpendicular from p as a fraction of the way from a to b, below 0 or
// above 1 when it lies beyond the ends. For a = (0,0), b = (10,0) and p = (3,4) it is 30/100 =
// 0.3.
double GVMath::closestPointOnLineU(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 line = minus(b, a);
    const double lengthSquared = dot(line, line);
    // When a and b coincide, 0 selects a itself.
    if (lengthSquared == 0) return 0;
    return dot(minus(p, a), line) / lengthSquared;
}

Vector2 GVMath::closestPointOnLineSegment(Vector2 p, Vector2 a, Vector2 b) {
    // Clamping keeps the point on the segment: with the same line and p = (13,4), 1.3 becomes 1,
    // the closest point is (10,0) and the distance is 5.
    const double u = std::clamp(closestPointOnLineU(p, a, b), 0.0, 1.0);
    return {a.x + u * (b.x - a.x), a.y + u * (b.y - a.y)};
}

double GVMath::distanceToLineSegment(Vector2 p, Vector2 a, Vector2 b) {
    return distanceBetweenTwoPoints(p, closestPointOnLineSegment(p, a, b));
}

// Takes the corners row by row, so that ab, cd, ac and bd are the four sides; in another order two
// of them would be diagonals. The distance is to the outline, so the centre of a 10 x 10 box gives
// 5, not 0.
double GVMath::distanceToBox(Vector2 p, Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    return std::min({distanceToLineSegment(p, a, b), distanceToLineSegment(p, c, d),
                     distanceToLineSegment(p, a, c), distanceToLineSegment(p, b, d)});
}

double GVMath::distanceToRect(Vector2 p, const ObjectRect& rect) {
    // The box's corners come as top-left, top-right, bottom-left, bottom-right.
    return distanceToBox(p, rect.v1, rect.v2, rect.v4, rect.v3);
}

bool GVMath::rectIntersectsRect(const RectBounds& r1, const RectBounds& r2) {
    // Overlap is the absence of a gap on both axes. Rectangles that merely touch intersect, such
    // as one ending at x = 10 and one starting there.
    return !(r2.left > r1.right || r2.right < r1.left || r2.top > r1.bottom || r2.bottom < r1.top);
}

ObjectRect GVMath::getObjectRect(const platform::DisplayObject& object) {
    // The object's local origin on screen serves as the centre of the rectangle.
    const auto origin = object.localToContent({0, 0});
    return getObjectRect({origin.x, origin.y}, object.contentWidth(), object.contentHeight());
}

// The corners go top-left, top-right, bottom-right, bottom-left. A centre of (50,40) with size 20
// x 10 gives left 40, right 60, top 35 and bottom 45.
ObjectRect GVMath::getObjectRect(Vector2 centre, double contentWidth, double contentHeight) {
    ObjectRect rect;
    rect.left = centre.x - contentWidth / 2;
    rect.right = centre.x + contentWidth / 2;
    rect.top = centre.y - contentHeight / 2;
    rect.bottom = centre.y + contentHeight / 2;
    rect.v1 = {rect.left, rect.top};
    rect.v2 = {rect.right, rect.top};
    rect.v3 = {rect.right, rect.bottom};
    rect.v4 = {rect.left, rect.bottom};
    return rect;
}

// Averages several even draws, so results gather round the midpoint of min and max, more tightly
// as count grows; a count of 1 is a plain even draw. count must be at least 1, since the sum is
// divided by it.
double GVMath::normalRandom(double min, double max, int count) {
    auto& random = platform::Runtime::current().random();
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += min + (max - min) * random.real();
    return sum / count;
}

// Frequencies are relative weights and need not sum to 1. With weights 1 and 3 and a random value
// of 0.5, r starts at 2, passes the first entry to become 1, and 1 <= 3 picks the second.
Value GVMath::drawNumberFromDistribution(const std::vector<WeightedEntry>& entries) {
    double total = 0;
    for (const auto& entry : entries) total += entry.freq;
    double r = total * platform::Runtime::current().random().real();
    for (const auto& entry : entries) {
        // Testing freq > 0 keeps a zero-weight entry from being picked when r is exactly 0.
        if (entry.freq > 0 && r <= entry.freq) return entry.number;
        r -= entry.freq;
    }
    // Reached with an empty list or when no entry has a positive weight; the result is then nil.
    return {};
}

double GVMath::vectorNorm(Vector2 v) {
    return std::sqrt(dot(v, v));
}

void GVMath::normalizeVector(Vector2& v) {
    const double norm = vectorNorm(v);
    check(norm != 0, "GVMath", "normalizeVector", "the zero vector has no direction");
    v.x /= norm;
    v.y /= norm;
}

Vector2& GVMath::rotateVector(Vector2& v, double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // Both coordinates are computed from the old v before the assignment. A quarter turn takes
    // (1,0) to about (0,1).
    v = {c * v.x - s * v.y, s * v.x + c * v.y};
    return v;
}

TablePtr GVMath::nextPrimeTable() {
    // Entry n holds the smallest prime greater than n.
    auto isPrime = [](int n) {
        if (n < 2) return false;
        // A divisor above the square root would pair with one below it, so trying up to d * d <= n
        // is enough.
        for (int d = 2; d * d <= n; ++d) {
            if (n % d == 0) return false;
        }
        return true;
    };
    auto table = Table::make();
    for (int n = 0; n <= kLastPrimeIndex; ++n) {
        // Starting at n + 1 makes the result strictly greater than n, even when n is prime: entry
        // 7 is 11, and entry 0 is 2.
        int prime = n + 1;
        while (!isPrime(prime)) ++prime;
        table->set(n, prime);
    }
    return table;
}

}  // namespace gv
