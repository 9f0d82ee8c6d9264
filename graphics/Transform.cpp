/*
 * Takes points and rectangles through one fixed chain of steps about a pivot: shear, scale,
 * rotate, flip, then translate. TransformSteps works out the pivot and the factors once; the point
 * methods apply them to the x, y pairs in place, transformRect sends its corners through
 * transformPoints, and getConcatMatrix folds the same chain into six numbers. A change to the
 * order or sign of a step has to be made in the matrix formulas as well.
 */
#include "graphics/Transform.h"
#include "platform/foundation/Pi.h"
#include <algorithm>
#include <cmath>

namespace {

struct TransformSteps {
    double px, py, tx, ty, kx, ky, sx, sy, s, c, fh, fv;

    TransformSteps(const float* points, int count, float sx_, float sy_, float angle, float tx_, float ty_,
                   float kx_, float ky_, const float* pxIn, const float* pyIn, bool useSkew, bool flipH, bool flipV)
        : tx(tx_), ty(ty_), sx(sx_), sy(sy_)
    {
        px = pxIn ? *pxIn : 0;
        py = pyIn ? *pyIn : 0;
        // A pivot coordinate that is not given becomes the middle of the points' bounding box on
        // that axis: x values from 2 to 10 give 6.
        if ((!pxIn || !pyIn) && count > 0) {
            float minX = points[0], maxX = points[0], minY = points[1], maxY = points[1];
            for (int i = 1; i < count; ++i) {
                minX = std::min(minX, points[2 * i]);
                maxX = std::max(maxX, points[2 * i]);
                minY = std::min(minY, points[2 * i + 1]);
                maxY = std::max(maxY, points[2 * i + 1]);
            }
            if (!pxIn) px = (double(minX) + maxX) / 2;
            if (!pyIn) py = (double(minY) + maxY) / 2;
        }
        // ky multiplies dy rather than adding to it, so no skew means kx 0 but ky 1.
        kx = useSkew ? kx_ : 0;
        ky = useSkew ? ky_ : 1;
        if (angle == 0) {
            s = 0;
            c = 1;
        } else {
            const double radians = double(angle) * SevenPlacePi / 180.0;
            s = std::sin(radians);
            c = std::cos(radians);
        }
        fh = flipH ? -1 : 1;
        fv = flipV ? -1 : 1;
    }

    void shear(double& dx, double& dy) const
    {
        dx = dx + kx * dy;
        dy = ky * dy;
    }
    void scale(double& dx, double& dy) const
    {
        dx *= sx;
        dy *= sy;
    }
    void rotate(double& dx, double& dy) const
    {
        const double x = c * dx - s * dy;
        const double y = s * dx + c * dy;
        dx = x;
        dy = y;
    }
    void flip(double& dx, double& dy) const
    {
        dx *= fh;
        dy *= fv;
    }
};

}

void Transform::transformPoints(float* points, int count, float sx, float sy, float angle, float tx, float ty, float kx,
                              float ky, const float* px, const float* py, bool useSkew, bool flipH, bool flipV)
{
    if (!points || count <= 0)
        return;
    // Built before the loop because the points are overwritten as it runs. With pivot (2, 1), both
    // scales 2, angle 90 and tx 1, the point (4, 1) lies (2, 0) from the pivot, becomes (4, 0),
    // then (0, 4), and ends at (3, 5).
    const TransformSteps t(points, count, sx, sy, angle, tx, ty, kx, ky, px, py, useSkew, flipH, flipV);
    for (int i = 0; i < count; ++i) {
        double dx = points[2 * i] - t.px, dy = points[2 * i + 1] - t.py;
        t.shear(dx, dy);
        t.scale(dx, dy);
        t.rotate(dx, dy);
        t.flip(dx, dy);
        points[2 * i] = float(dx + t.px + t.tx);
        points[2 * i + 1] = float(dy + t.py + t.ty);
    }
}

void Transform::invTransformPoints(float* points, int count, float sx, float sy, float angle, float tx, float ty,
                                 float kx, float ky, const float* px, const float* py, bool useSkew, bool flipH,
                                 bool flipV)
{
    if (!points || count <= 0)
        return;
    const TransformSteps t(points, count, sx, sy, angle, tx, ty, kx, ky, px, py, useSkew, flipH, flipV);
    for (int i = 0; i < count; ++i) {
        // The steps run backwards but with the factors as given. To undo transformPoints, the
        // caller passes the pivot, translation and angle negated, 1/sx and 1/sy, and for a skew
        // -kx/ky and 1/ky.
        double dx = points[2 * i] + t.px + t.tx, dy = points[2 * i + 1] + t.py + t.ty;
        t.flip(dx, dy);
        t.rotate(dx, dy);
        t.scale(dx, dy);
        t.shear(dx, dy);
        points[2 * i] = float(dx - t.px);
        points[2 * i + 1] = float(dy - t.py);
    }
}

void Transform::transformRect(NSRect* rect, float sx, float sy, float angle, float tx, float ty, float kx, float ky,
                            const float* px, const float* py, bool useSkew, bool flipH, bool flipV)
{
    if (!rect)
        return;
    // Two corners would not do, since a turn changes which ones are outermost: a 4 by 2 box turned
    // 90 degrees comes out 2 by 4.
    float corners[8] = {NSMinX(*rect), NSMinY(*rect), NSMinX(*rect), NSMaxY(*rect),
                        NSMaxX(*rect), NSMaxY(*rect), NSMaxX(*rect), NSMinY(*rect)};
    transformPoints(corners, 4, sx, sy, angle, tx, ty, kx, ky, px, py, useSkew, flipH, flipV);
    float minX = corners[0], maxX = corners[0], minY = corners[1], maxY = corners[1];
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[2 * i]);
        maxX = std::max(maxX, corners[2 * i]);
        minY = std::min(minY, corners[2 * i + 1]);
        maxY = std::max(maxY, corners[2 * i + 1]);
    }
    *rect = NSMakeRect(minX, minY, maxX - minX, maxY - minY);
}

void Transform::getConcatMatrix(float matrix[6], float sx, float sy, float angle, float tx, float ty, float kx, float ky,
                              const float* px, const float* py, bool useSkew, bool flipH, bool flipV)
{
    if (!matrix)
        return;
    // A pivot that is not given is the origin here, not a centre, as there are no points to
    // measure.
    const float zero[2] = {0, 0};
    const TransformSteps t(zero, 1, sx, sy, angle, tx, ty, kx, ky, px ? px : &zero[0], py ? py : &zero[1], useSkew,
                           flipH, flipV);
    const double a = t.fh * t.sx * t.c;
    const double b = t.fv * t.sx * t.s;
    const double c = t.kx * a - t.ky * t.fh * t.sy * t.s;
    const double d = t.kx * b + t.ky * t.fv * t.sy * t.c;
    matrix[0] = float(a);
    matrix[1] = float(b);
    matrix[2] = float(c);
    matrix[3] = float(d);
    // Makes the pivot move by the translation alone: with sx 2, angle 0, px 10 and tx 0 this is 10
    // - 20 = -10, and x 10 maps to 20 - 10 = 10.
    matrix[4] = float(t.px + t.tx - a * t.px - c * t.py);
    matrix[5] = float(t.py + t.ty - b * t.px - d * t.py);
}

bool Transform::isIdentityMatrix(const float matrix[6])
{
    // Compared exactly, so a matrix with a rounding remainder, as a 360 degree turn can leave,
    // does not count.
    return matrix[0] == 1 && matrix[1] == 0 && matrix[2] == 0 && matrix[3] == 1 && matrix[4] == 0 && matrix[5] == 0;
}

void Transform::getSkewedRectOf(const NSRect& source, NSRect* destination, float kx, float ky)
{
    if (!destination)
        return;
    const NSPoint pivot = source.origin;
    *destination = source;
    transformRect(destination, 1, 1, 0, 0, 0, kx, ky, &pivot.x, &pivot.y);
}
