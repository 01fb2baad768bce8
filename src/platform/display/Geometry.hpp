#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace platform {

struct Point {
    double x = 0;
    double y = 0;
};

// An axis-aligned box in content units, y growing downwards. An empty box has no extent.
struct Bounds {
    double xMin = std::numeric_limits<double>::infinity();
    double yMin = std::numeric_limits<double>::infinity();
    double xMax = -std::numeric_limits<double>::infinity();
    double yMax = -std::numeric_limits<double>::infinity();

    static Bounds of(double xMin, double yMin, double xMax, double yMax) {
        return Bounds{xMin, yMin, xMax, yMax};
    }
    // The box of a width x height rectangle centred on the origin.
    static Bounds centred(double width, double height) {
        return of(-width / 2, -height / 2, width / 2, height / 2);
    }

    bool empty() const { return !(xMin <= xMax && yMin <= yMax); }
    double width() const { return empty() ? 0 : xMax - xMin; }
    double height() const { return empty() ? 0 : yMax - yMin; }
    Point centre() const { return empty() ? Point{} : Point{(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    // Edges count as inside.
    bool contains(Point p) const {
        return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax;
    }
    void include(Point p) {
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
    void include(const Bounds& b) {
        if (b.empty()) return;
        include(Point{b.xMin, b.yMin});
        include(Point{b.xMax, b.yMax});
    }
};

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(double x, double y) { return Affine{1, 0, 0, 1, x, y}; }
    static Affine scaling(double sx, double sy) { return Affine{sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise on screen (y grows downwards).
    static Affine rotation(double degrees) {
        const double r = degrees * M_PI / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        return Affine{cs, sn, -sn, cs, 0, 0};
    }

    Point apply(Point p) const { return Point{a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // this after other: (this * other)(p) = this(other(p)).
    Affine operator*(const Affine& o) const {
        return Affine{a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                      b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    std::optional<Affine> inverse() const {
        const double det = a * d - b * c;
        if (std::abs(det) < 1e-12) return std::nullopt;
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Affine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    // The axis-aligned box around the transformed corners of b.
    Bounds apply(const Bounds& box) const {
        Bounds out;
        if (box.empty()) return out;
        out.include(apply(Point{box.xMin, box.yMin}));
        out.include(apply(Point{box.xMax, box.yMin}));
        out.include(apply(Point{box.xMin, box.yMax}));
        out.include(apply(Point{box.xMax, box.yMax}));
        return out;
    }
};

}  // namespace platform
