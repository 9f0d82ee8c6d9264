#include "platform/dps/CubicFlattener.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr double flatnessThreshold = 0.25;
constexpr int maximumSteps = 512;

// The angle between two directions, nothing when either has no length.
double angleBetween(QPointF a, QPointF b)
{
    if ((a.x() == 0 && a.y() == 0) || (b.x() == 0 && b.y() == 0))
        return 0;
    return std::atan2(std::abs(a.x() * b.y() - a.y() * b.x()), a.x() * b.x() + a.y() * b.y());
}

// n equal steps keep a chord within 3/4 of the larger second difference over n squared of the
// curve.
double stepsForBend(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    const QPointF d0 = p1 - 2 * p2 + p3, d1 = p2 - 2 * p3 + p4;
    const double bend = std::sqrt(std::max(QPointF::dotProduct(d0, d0), QPointF::dotProduct(d1, d1)));
    return std::ceil(std::sqrt(0.75 * bend / flatnessThreshold));
}

// The points at t = i / count for i = 1 .. count, by forward differences of the curve's cubic in t;
// the last is p4 itself.
void appendSteps(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double steps, std::vector<QPointF>& out)
{
    // A curve with a point that is not finite takes one step, to p4.
    const int count = steps >= 1 ? int(std::min(steps, double(maximumSteps))) : 1;
    out.reserve(out.size() + std::size_t(count));
    const double h = 1.0 / count, h2 = h * h, h3 = h2 * h;
    const QPointF a = p4 - p1 + 3 * (p2 - p3), b = 3 * (p1 - 2 * p2 + p3), c = 3 * (p2 - p1);
    QPointF point = p1, first = a * h3 + b * h2 + c * h, second = 6 * a * h3 + 2 * b * h2;
    const QPointF third = 6 * a * h3;
    for (int i = 1; i < count; ++i) {
        point += first;
        first += second;
        second += third;
        out.push_back(point);
    }
    out.push_back(p4);
}

// A cubic as its control points' x and y: x1 y1 x2 y2 x3 y3 x4 y4.
struct Cubic {
    double c[8];
};

constexpr int maximumHalvings = 9;

// Halves the cubic at t = 1/2 (de Casteljau) into first and second, which may be the cubic itself.
void halve(const Cubic& cubic, Cubic& firstHalf, Cubic& secondHalf)
{
    const double* c = cubic.c;
    double* first = firstHalf.c;
    double* second = secondHalf.c;
    for (int k = 0; k < 2; ++k) {
        const double a1 = c[k], a2 = c[k + 2], a3 = c[k + 4], a4 = c[k + 6];
        const double middle = (a2 + a3) * .5;
        const double left2 = (a1 + a2) * .5, right3 = (a3 + a4) * .5;
        const double left3 = (left2 + middle) * .5, right2 = (right3 + middle) * .5;
        const double centre = (left3 + right2) * .5;
        first[k] = a1;
        first[k + 2] = left2;
        first[k + 4] = left3;
        first[k + 6] = centre;
        second[k] = centre;
        second[k + 2] = right2;
        second[k + 4] = right3;
        second[k + 6] = a4;
    }
}

// Whether both control points lie close enough to the chord, measured against its Manhattan length,
// or to the start point for a chord under a pixel.
bool isFlat(const Cubic& cubic)
{
    const double* c = cubic.c;
    const double dx = c[6] - c[0], dy = c[7] - c[1];
    double length = std::abs(dx) + std::abs(dy);
    double distance;
    if (length > 1.) {
        distance = std::abs(dx * (c[1] - c[3]) - dy * (c[0] - c[2])) + std::abs(dx * (c[1] - c[5]) - dy * (c[0] - c[4]));
    } else {
        distance = std::abs(c[0] - c[2]) + std::abs(c[1] - c[3]) + std::abs(c[0] - c[4]) + std::abs(c[1] - c[5]);
        length = 1.;
    }
    return distance < flatnessThreshold * length;
}

// Whether the cubic's control points all lie outside one side of the window.
bool isOutside(const Cubic& cubic, const QRectF& window)
{
    const double* c = cubic.c;
    const double lowY = std::min(std::min(c[1], c[3]), std::min(c[5], c[7]));
    const double highY = std::max(std::max(c[1], c[3]), std::max(c[5], c[7]));
    const double lowX = std::min(std::min(c[0], c[2]), std::min(c[4], c[6]));
    const double highX = std::max(std::max(c[0], c[2]), std::max(c[4], c[6]));
    return highY < window.top() || lowY > window.bottom() || lowX > window.right() || highX < window.left();
}

template <bool Culls>
void flattenByHalves(QPointF p1, QPointF p2, QPointF p3, QPointF p4, const QRectF& window, std::vector<QPointF>& out)
{
    // Halves kept on a stack, the first half on top, each halved at most maximumHalvings times.
    Cubic curves[maximumHalvings + 1];
    curves[0] = {{p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y()}};
    int levels[maximumHalvings + 1];
    levels[0] = maximumHalvings;
    int top = 0;
    while (top >= 0) {
        Cubic& c = curves[top];
        if (levels[top] == 0 || (Culls && isOutside(c, window)) || isFlat(c)) {
            out.emplace_back(c.c[6], c.c[7]);
            --top;
        } else {
            halve(c, curves[top + 1], c);
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

} // namespace

void CubicFlattener::flattenAsPainter(QPointF p1, QPointF p2, QPointF p3, QPointF p4, std::vector<QPointF>& out)
{
    flattenByHalves<false>(p1, p2, p3, p4, QRectF(), out);
}

void CubicFlattener::flattenAsPainter(QPointF p1, QPointF p2, QPointF p3, QPointF p4, const QRectF& window,
                                      std::vector<QPointF>& out)
{
    flattenByHalves<true>(p1, p2, p3, p4, window, out);
}

void CubicFlattener::flatten(QPointF p1, QPointF p2, QPointF p3, QPointF p4, std::vector<QPointF>& out)
{
    appendSteps(p1, p2, p3, p4, stepsForBend(p1, p2, p3, p4), out);
}

void CubicFlattener::flattenForStroke(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double maximumTurn,
                                      std::vector<QPointF>& out)
{
    double steps = stepsForBend(p1, p2, p3, p4);
    // The curve turns no more than its control polygon does, which turns by at most two half turns;
    // only when that could need more steps than the bend does is its turn measured.
    if (maximumTurn < M_PI && steps * maximumTurn < 2 * M_PI) {
        const double turn = angleBetween(p2 - p1, p3 - p2) + angleBetween(p3 - p2, p4 - p3);
        steps = std::max(steps, std::ceil(turn / maximumTurn));
    }
    appendSteps(p1, p2, p3, p4, steps, out);
}

double CubicFlattener::maximumTurnForRadius(double radius)
{
    // A line offset by r across a turn t strays r (1 - cos(t / 2)) from its chord.
    if (!(radius > flatnessThreshold))
        return M_PI;
    return 2 * std::acos(1 - flatnessThreshold / radius);
}
