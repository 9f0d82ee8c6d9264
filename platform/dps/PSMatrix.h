#pragma once
#include <QTransform>
#include <cmath>
#include <optional>

// Cosine and sine of an angle in degrees, exact at the quarter turns (so that arcs meet their axes and
// rotating by 90 and back leaves no rounding).
void cosSinDegrees(double degrees, double& cosine, double& sine);

// A PostScript transformation matrix [a b c d tx ty]: a point (x, y) maps to
// (a x + c y + tx, b x + d y + ty). Products read left to right: (m * n) applies m first, then n,
// so concatenating m onto the current matrix is m * ctm, as PostScript's concat does.
struct PSMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static PSMatrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static PSMatrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static PSMatrix rotation(double degrees);
    static PSMatrix fromTransform(const QTransform& t) { return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}; }

    friend PSMatrix operator*(const PSMatrix& m, const PSMatrix& n)
    {
        return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,
                m.c * n.a + m.d * n.c, m.c * n.b + m.d * n.d,
                m.tx * n.a + m.ty * n.c + n.tx, m.tx * n.b + m.ty * n.d + n.ty};
    }
    friend bool operator==(const PSMatrix&, const PSMatrix&) = default;

    void map(double x, double y, double& outX, double& outY) const
    {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
    void mapDelta(double dx, double dy, double& outX, double& outY) const
    {
        outX = a * dx + c * dy;
        outY = b * dx + d * dy;
    }

    double determinant() const { return a * d - b * c; }
    bool isFinite() const
    {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d)
            && std::isfinite(tx) && std::isfinite(ty);
    }
    // Finite and invertible: the only matrices a drawing context accepts as its CTM.
    bool isUsable() const { return isFinite() && determinant() != 0 && std::isfinite(1 / determinant()); }
    std::optional<PSMatrix> inverted() const;

    // The largest factor by which the matrix stretches a length (its largest singular value).
    double maximumScale() const;

    QTransform toTransform() const { return QTransform(a, b, c, d, tx, ty); }
};
