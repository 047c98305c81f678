#pragma once
// Small value types for 2D geometry in design units (origin top left, y down).

#include <algorithm>
#include <cmath>

namespace engine {

struct Vec2 {
    double x = 0, y = 0;
};

// Axis-aligned bounds; empty when xMin > xMax.
struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    Vec2 centre() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2}; }
    bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
    static Bounds empty() { return {1, 1, 0, 0}; }
    bool isEmpty() const { return xMin > xMax || yMin > yMax; }
    Bounds unite(const Bounds& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        return {std::min(xMin, o.xMin), std::min(yMin, o.yMin), std::max(xMax, o.xMax),
                std::max(yMax, o.yMax)};
    }
};

// 2x3 affine matrix: [a c tx; b d ty]. Rotation is clockwise on screen because y points down.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotateDegrees(double deg) {
        const double r = deg * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    double determinant() const { return a * d - b * c; }
    // A degenerate matrix (scale 0) has no inverse; the identity stands in and callers
    // treat such objects as untouchable.
    Affine inverse() const {
        const double det = determinant();
        if (std::abs(det) < 1e-12) return {};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Bounds mapBounds(const Bounds& r) const {
        if (r.isEmpty()) return r;
        const Vec2 p[4] = {apply({r.xMin, r.yMin}), apply({r.xMax, r.yMin}), apply({r.xMin, r.yMax}),
                           apply({r.xMax, r.yMax})};
        Bounds out{p[0].x, p[0].y, p[0].x, p[0].y};
        for (const Vec2& q : p) {
            out.xMin = std::min(out.xMin, q.x);
            out.yMin = std::min(out.yMin, q.y);
            out.xMax = std::max(out.xMax, q.x);
            out.yMax = std::max(out.yMax, q.y);
        }
        return out;
    }
};

struct Color {
    double r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

} // namespace engine
