#include "trace/TracerGuts.h"
#include "trace/TraceBitmap.h"
#include "trace/TracerOwner.h"
#include <cmath>
#include <vector>

namespace {

// The eight directions, clockwise on the bitmap (y grows downward).
constexpr int px[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int py[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

struct Pixel {
    int x = 0;
    int y = 0;
    bool operator==(const Pixel&) const = default;
};

double distance(Pixel a, Pixel b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

// The slope of the chord from s to p, folded into 0 to pi/2 so that mirror-image directions count as equal.
double foldedAngle(Pixel s, Pixel p) { return std::acos(std::abs(p.x - s.x) / distance(p, s)); }

// One trace: the bitmap, the settings, the visit counts and the pixels of the segment being walked.
class Trace {
public:
    Trace(const TraceBitmap& bitmap, float margin, float curveMargin, bool fillIt, TracerOwner& owner)
        : bitmap_(bitmap), owner_(owner), margin_(margin), curveMargin_(curveMargin), fillIt_(fillIt),
          w_(bitmap.width()), h_(bitmap.height()), visits_(size_t(w_) * size_t(h_), 0)
    {
        xs_.reserve(size_t(w_) + size_t(h_) + 2);
        ys_.reserve(size_t(w_) + size_t(h_) + 2);
    }

    bool run()
    {
        const std::int64_t background = bitmap_.value(0, 0);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const std::int64_t p = bitmap_.value(x, y);
                if (p == background || visits(x, y) != 0 || !startsOutline(x, y, p))
                    continue;
                const float fraction = float((double(y) * w_ + x) / (double(w_) * h_));
                if (!owner_.percentageDone(fraction))
                    return false;
                walkOutline({x, y}, p);
            }
        return true;
    }

private:
    bool same(int x, int y, std::int64_t p) const { return bitmap_.value(x, y) == p; }
    std::uint8_t& visits(int x, int y) { return visits_[size_t(y) * size_t(w_) + size_t(x)]; }
    // An outside position counts as visited once.
    int visitsAt(Pixel p) { return bitmap_.contains(p.x, p.y) ? visits(p.x, p.y) : 1; }
    void visit(Pixel p)
    {
        std::uint8_t& count = visits(p.x, p.y);
        if (count < 255)
            ++count;
    }

    // A pixel with exactly one vertical neighbour of its colour starts an outline; one with none only
    // when both horizontal neighbours have its colour. A lone pixel never does.
    bool startsOutline(int x, int y, std::int64_t p) const
    {
        const int vertical = int(same(x, y - 1, p)) + int(same(x, y + 1, p));
        if (vertical == 1)
            return true;
        return vertical == 0 && same(x - 1, y, p) && same(x + 1, y, p);
    }

    int initialDirection(Pixel start, std::int64_t p) const
    {
        int direction = 0;
        for (int d : {1, 3, 5, 7})
            if (!same(start.x + px[d], start.y + py[d], p))
                direction = d;
        return direction;
    }

    // N of the current pixel's colour is taken when some neighbour of the current pixel of another
    // colour (or outside) also touches N: the walk keeps to the region's edge.
    bool keepsToTheEdge(Pixel current, Pixel n, std::int64_t p) const
    {
        for (int d = 0; d < 8; ++d) {
            const Pixel q{current.x + px[d], current.y + py[d]};
            if (!same(q.x, q.y, p) && std::abs(q.x - n.x) <= 1 && std::abs(q.y - n.y) <= 1)
                return true;
        }
        return false;
    }

    // The direction of the next pixel from the search direction on, or -1 at the end of the walk.
    int nextDirection(Pixel current, int search, std::int64_t p) const
    {
        for (int k = 0; k < 8; ++k) {
            const int d = (search + k) % 8;
            const Pixel n{current.x + px[d], current.y + py[d]};
            if (same(n.x, n.y, p) && keepsToTheEdge(current, n, p))
                return d;
        }
        return -1;
    }

    void walkOutline(Pixel start, std::int64_t p)
    {
        owner_.moveTo(float(start.x), float(h_ - start.y));
        visit(start);
        Pixel current = start, previous = start;
        segmentStart_ = start;
        float mean = 0;
        clearSegment();
        int search = initialDirection(start, p);
        do {
            const int d = nextDirection(current, search, p);
            if (d < 0)
                break;
            current = {current.x + px[d], current.y + py[d]};
            search = d - 2 < 0 ? d + 6 : d - 2;
            if (!(current == segmentStart_)) {
                const float angle = float(foldedAngle(segmentStart_, current));
                mean = mean > 0 ? (mean + angle) / 2 : angle;
                if (std::abs(mean - angle) > margin_ / distance(current, segmentStart_)) {
                    emitSegment(previous);
                    segmentStart_ = previous;
                    mean = 0;
                    clearSegment();
                }
            }
            if (visitsAt(current) > 1)
                break;
            visit(current);
            xs_.push_back(current.x);
            ys_.push_back(current.y);
            previous = current;
        } while (!(current == start));
        endOutline(start, current == start);
    }

    void endOutline(Pixel start, bool closed)
    {
        if (!closed) {
            owner_.stroke();
        } else if (fillIt_) {
            const int below = start.y + 1 < h_ ? start.y + 1 : start.y;
            owner_.closePathAndStrokeWithGray(bitmap_.grey(start.x, start.y), bitmap_.grey(start.x, below));
        } else {
            owner_.closePathAndStroke();
        }
    }

    void clearSegment()
    {
        xs_.clear();
        ys_.clear();
    }

    void emitSegment(Pixel end)
    {
        const Pixel s = segmentStart_;
        const double chord = distance(end, s);
        if (xs_.empty() || chord == 0) {
            owner_.lineTo(float(end.x), float(h_ - end.y));
            return;
        }
        const double beta = foldedAngle(s, end);
        double height = 0;
        Pixel apex = s;
        for (size_t i = 0; i < xs_.size(); ++i) {
            const Pixel p{xs_[i], ys_[i]};
            const double d = distance(p, s);
            if (d == 0)
                continue;
            const double hi = std::sin(std::abs(foldedAngle(s, p) - beta)) * d;
            if (hi > height) {
                height = hi;
                apex = p;
            }
        }
        if (height <= curveMargin_) {
            owner_.lineTo(float(end.x), float(h_ - end.y));
            return;
        }
        emitCurve(s, end, apex, height, chord);
    }

    // A cubic through the apex: its control points a third of the height off the apex across the chord,
    // and 0.1875 of the chord before and after it along the chord, the first toward the segment start.
    void emitCurve(Pixel s, Pixel e, Pixel apex, double height, double chord)
    {
        const double halfPi = std::asin(1.0);
        double theta = e.x > s.x ? std::asin((s.y - e.y) / chord) + halfPi : std::asin((e.y - s.y) / chord) + halfPi;
        const double across = height / 3, along = 0.1875 * chord;
        auto controls = [&](double t, double sign) {
            const double ux = std::cos(t), uy = -std::sin(t);
            const double vx = std::cos(t + halfPi), vy = -std::sin(t + halfPi);
            return std::pair{apex.x + across * ux + sign * along * vx, apex.y + across * uy + sign * along * vy};
        };
        auto farFromStart = [&](double x, double y) { return std::hypot(x - s.x, y - s.y); };
        const auto [fx, fy] = controls(theta, 1);
        const double bx = apex.x - (fx - apex.x), by = apex.y - (fy - apex.y);
        if (farFromStart(fx, fy) > farFromStart(bx, by))
            theta -= 2 * halfPi;
        const auto [c1x, c1y] = controls(theta, 1);
        const auto [c2x, c2y] = controls(theta, -1);
        owner_.curveTo(float(c1x), float(h_ - c1y), float(c2x), float(h_ - c2y), float(e.x), float(h_ - e.y));
    }

    const TraceBitmap& bitmap_;
    TracerOwner& owner_;
    const float margin_;
    const float curveMargin_;
    const bool fillIt_;
    const int w_;
    const int h_;
    std::vector<std::uint8_t> visits_;
    std::vector<int> xs_;
    std::vector<int> ys_;
    Pixel segmentStart_;
};

}

TracerGuts& TracerGuts::instance()
{
    static TracerGuts tracer;
    return tracer;
}

bool TracerGuts::traceImageRep(const TraceBitmap& bitmap, float margin, float curveMargin, bool fillIt,
                               TracerOwner& owner)
{
    owner.percentageDone(0);
    bool finished = false;
    {
        Trace trace(bitmap, margin, curveMargin, fillIt, owner);
        finished = trace.run();
    }
    if (finished)
        owner.percentageDone(1.0f);
    return finished;
}
