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

} // namespace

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
