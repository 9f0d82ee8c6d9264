#include "platform/dps/CubicFlattener.h"
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr double flatnessThreshold = 0.25;
constexpr int maximumHalvings = 9;
constexpr int maximumSteps = 1 << maximumHalvings;

#if defined(__SSE2__)

// A cubic as its four control points, each x and y in one register: both coordinates take the
// same steps, so halving them together gives the same numbers as one at a time.
struct Cubic {
    __m128d p1, p2, p3, p4;
};

Cubic cubicOf(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    return {_mm_set_pd(p1.y(), p1.x()), _mm_set_pd(p2.y(), p2.x()), _mm_set_pd(p3.y(), p3.x()),
            _mm_set_pd(p4.y(), p4.x())};
}

__m128d midpoint(__m128d a, __m128d b)
{
    return _mm_mul_pd(_mm_add_pd(a, b), _mm_set1_pd(.5));
}

// Halves the cubic at t = 1/2 (de Casteljau): the first half goes to first, the second to second,
// which may be the cubic itself.
void halve(const Cubic& c, Cubic& first, Cubic& second)
{
    const __m128d middle = midpoint(c.p2, c.p3);
    const __m128d left2 = midpoint(c.p1, c.p2), right3 = midpoint(c.p3, c.p4);
    const __m128d left3 = midpoint(left2, middle), right2 = midpoint(right3, middle);
    const __m128d centre = midpoint(left3, right2);
    const __m128d start = c.p1, end = c.p4;
    first = {start, left2, left3, centre};
    second = {centre, right2, right3, end};
}

double lower(__m128d v)
{
    return _mm_cvtsd_f64(v);
}

double upper(__m128d v)
{
    return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
}

// Whether both control points lie close enough to the chord (measured against its Manhattan
// length, or to the start point for a chord under a pixel).
bool isFlat(const Cubic& c)
{
    const __m128d chord = _mm_sub_pd(c.p4, c.p1);
    const __m128d toSecond = _mm_sub_pd(c.p1, c.p2), toThird = _mm_sub_pd(c.p1, c.p3);
    const double dx = lower(chord), dy = upper(chord);
    double length = std::abs(dx) + std::abs(dy);
    double distance;
    if (length > 1.) {
        // Both cross products at once: dx * (y1 - yk) - dy * (x1 - xk) for k = 2, 3.
        const __m128d ys = _mm_unpackhi_pd(toSecond, toThird), xs = _mm_unpacklo_pd(toSecond, toThird);
        const __m128d crosses = _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(dx), ys), _mm_mul_pd(_mm_set1_pd(dy), xs));
        const __m128d magnitudes = _mm_andnot_pd(_mm_set1_pd(-0.0), crosses);
        distance = lower(magnitudes) + upper(magnitudes);
    } else {
        distance = std::abs(lower(toSecond)) + std::abs(upper(toSecond)) + std::abs(lower(toThird))
            + std::abs(upper(toThird));
        length = 1.;
    }
    return distance < flatnessThreshold * length;
}

void appendEnd(const Cubic& c, std::vector<QPointF>& out)
{
    out.emplace_back(lower(c.p4), upper(c.p4));
}

#else

// A cubic as its control points' x and y: x1 y1 x2 y2 x3 y3 x4 y4.
struct Cubic {
    double c[8];
};

Cubic cubicOf(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    return {{p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y()}};
}

// Halves the cubic at t = 1/2 (de Casteljau): the first half goes to first, the second to second,
// which may be the cubic itself.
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

// Whether both control points lie close enough to the chord (measured against its Manhattan
// length, or to the start point for a chord under a pixel).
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

void appendEnd(const Cubic& c, std::vector<QPointF>& out)
{
    out.emplace_back(c.c[6], c.c[7]);
}

#endif

// The angle between two directions, nothing when either has no length.
double angleBetween(double x0, double y0, double x1, double y1)
{
    if ((x0 == 0 && y0 == 0) || (x1 == 0 && y1 == 0))
        return 0;
    return std::atan2(std::abs(x0 * y1 - y0 * x1), x0 * x1 + y0 * y1);
}

void flattenCubic(QPointF p1, QPointF p2, QPointF p3, QPointF p4, std::vector<QPointF>& out)
{
    // Halves kept on a stack, the first half on top, each halved at most maximumHalvings times.
    Cubic curves[maximumHalvings + 1];
    curves[0] = cubicOf(p1, p2, p3, p4);
    int levels[maximumHalvings + 1];
    levels[0] = maximumHalvings;
    int top = 0;
    while (top >= 0) {
        Cubic& c = curves[top];
        if (levels[top] == 0 || isFlat(c)) {
            appendEnd(c, out);
            --top;
        } else {
            halve(c, curves[top + 1], c);
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

} // namespace

void CubicFlattener::flatten(QPointF p1, QPointF p2, QPointF p3, QPointF p4, std::vector<QPointF>& out)
{
    flattenCubic(p1, p2, p3, p4, out);
}

void CubicFlattener::flattenForStroke(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double maximumTurn,
                                      std::vector<QPointF>& out)
{
    // n equal steps keep a chord within 3/4 of the larger second difference over n squared of the
    // curve; the curve turns no more than its control polygon does.
    const QPointF d0 = p1 - 2 * p2 + p3, d1 = p2 - 2 * p3 + p4;
    const double bend = std::sqrt(std::max(QPointF::dotProduct(d0, d0), QPointF::dotProduct(d1, d1)));
    double steps = std::ceil(std::sqrt(0.75 * bend / flatnessThreshold));
    // The control polygon turns by at most two half turns; only when that could need more steps
    // than the bend does is its turn measured.
    if (maximumTurn < M_PI && steps * maximumTurn < 2 * M_PI) {
        const QPointF a = p2 - p1, b = p3 - p2, c = p4 - p3;
        const double turn = angleBetween(a.x(), a.y(), b.x(), b.y()) + angleBetween(b.x(), b.y(), c.x(), c.y());
        steps = std::max(steps, std::ceil(turn / maximumTurn));
    }
    const int count = int(std::clamp(steps, 1.0, double(maximumSteps)));
    for (int i = 1; i < count; ++i) {
        const double t = double(i) / count, u = 1 - t;
        const double w1 = u * u * u, w2 = 3 * u * u * t, w3 = 3 * u * t * t, w4 = t * t * t;
        out.emplace_back(w1 * p1.x() + w2 * p2.x() + w3 * p3.x() + w4 * p4.x(),
                         w1 * p1.y() + w2 * p2.y() + w3 * p3.y() + w4 * p4.y());
    }
    out.push_back(p4);
}

double CubicFlattener::maximumTurnForRadius(double radius)
{
    // A line offset by r across a turn t strays r (1 - cos(t / 2)) from its chord.
    if (!(radius > flatnessThreshold))
        return M_PI;
    return 2 * std::acos(1 - flatnessThreshold / radius);
}
