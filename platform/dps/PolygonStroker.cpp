#include "platform/dps/PolygonStroker.h"
#include "platform/dps/CubicFlattener.h"
#include "platform/dps/PSPath.h"
#include <algorithm>
#include <cmath>

namespace {

// How far (in pixels) a join may stray from the bevel before it is drawn as one, and how far the
// chords of a round join or cap stray from the circle.
constexpr double joinTolerance = 0.1;
constexpr double arcTolerance = 0.2;
constexpr int maximumArcSteps = 1024; // chords of a whole circle
// Points farther out than this are beyond any device; such paths are left to the caller.
constexpr double strokeCoordinateLimit = 1e12;
// A sub-path cut into more dashes than this is stroked solid: at that density the dashes could not
// be told apart, and cutting them would take without bound.
constexpr double maximumDashPieces = 100000;

bool isUsable(QPointF p)
{
    return std::abs(p.x()) <= strokeCoordinateLimit && std::abs(p.y()) <= strokeCoordinateLimit;
}

bool isSamePoint(QPointF a, QPointF b)
{
    const double dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy < 1e-18;
}

// Drops each point that repeats the one before, so that every segment has a direction.
void dropRepeatedPoints(std::vector<QPointF>& line)
{
    if (line.empty())
        return;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const bool repeats = isSamePoint(line[i], line[kept - 1]);
        line[kept] = line[i];
        kept += !repeats;
    }
    line.resize(kept);
}

QPointF normalOf(QPointF direction)
{
    return {-direction.y(), direction.x()};
}

double cross(QPointF a, QPointF b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double dot(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

double lengthOf(QPointF v)
{
    return std::sqrt(dot(v, v));
}

} // namespace

[[gnu::always_inline]] inline void PolygonStroker::addPoint(QPointF p)
{
    polygon_.add(p);
}

// The polygon made since the last one, into the output, ending on its first point.
void PolygonStroker::closePolygon()
{
    if (polygon_.size() == 0)
        return;
    out_->starts.push_back(out_->points.size());
    out_->points.insert(out_->points.end(), polygon_.begin(), polygon_.end());
    out_->closePolygon();
    polygon_.clear();
}

bool PolygonStroker::stroke(const PSPath& path, const Style& style, DevicePolygons& out)
{
    out.clear();
    out_ = &out;
    polygon_.clear();
    if (!setUp(style) || !collectSubpaths(path)) {
        out.clear();
        line_.clear();
        return false;
    }
    return true;
}

bool PolygonStroker::setUp(const Style& style)
{
    style_ = &style;
    if (!std::isfinite(style.width) || !std::isfinite(style.miterLimit) || !std::isfinite(style.dashOffset)
        || !std::isfinite(style.pointDirection.x()) || !std::isfinite(style.pointDirection.y()))
        return false;
    dashLength_ = 0;
    for (double d : style.dash) {
        if (!std::isfinite(d) || d < 0)
            return false;
        dashLength_ += d;
    }
    radius_ = std::abs(style.width) / 2;
    const double limit = std::max(style.miterLimit, 1.0);
    miterDot_ = 2 / (limit * limit) - 1;
    // The arcs' steps and the turns depend on the width alone; most strokes repeat the last one's.
    // Those that need a cosine are worked out when first needed: many strokes have no curve or arc.
    if (radius_ == setUpRadius_)
        return true;
    setUpRadius_ = radius_;
    arcStepsReady_ = false;
    curveTurn_ = -1;
    // Where the offset lines cross at a turn t lies r (1 / cos(t / 2) - 1) beyond the round join.
    const double halfTurnCosine = radius_ / (radius_ + joinTolerance);
    smallTurnDot_ = 2 * halfTurnCosine * halfTurnCosine - 1;
    return true;
}

// The step of round joins and caps: chords that stray arcTolerance from the circle, at least four
// to a circle.
void PolygonStroker::prepareArcSteps()
{
    if (arcStepsReady_)
        return;
    arcStepsReady_ = true;
    const double step = radius_ > arcTolerance ? 2 * std::acos(1 - arcTolerance / radius_) : M_PI / 2;
    const double arcStep = std::clamp(step, 2 * M_PI / maximumArcSteps, M_PI / 2);
    arcCos_ = std::cos(arcStep);
    arcSin_ = std::sin(arcStep);
    arcHalfCos_ = std::cos(arcStep / 2);
}

double PolygonStroker::curveTurn()
{
    if (curveTurn_ < 0)
        curveTurn_ = CubicFlattener::maximumTurnForRadius(radius_);
    return curveTurn_;
}

// Each sub-path flattened into line_, then stroked; a closepath closes it, a lone moveto draws nothing.
bool PolygonStroker::collectSubpaths(const PSPath& path)
{
    line_.clear();
    closed_ = drawn_ = false;
    for (const PSPath::Element& e : path.elements()) {
        const int count = e.type == PSPath::ElementType::CurveTo ? 3 : e.type == PSPath::ElementType::ClosePath ? 0 : 1;
        for (int i = 0; i < count; ++i)
            if (!isUsable(e.points[i]))
                return false;
        if (e.type == PSPath::ElementType::MoveTo) {
            finishSubpath();
            line_.push_back(e.points[0]);
            continue;
        }
        // A path that starts without a moveto starts at the origin.
        if (line_.empty())
            line_.emplace_back();
        drawn_ = true;
        switch (e.type) {
        case PSPath::ElementType::LineTo:
            line_.push_back(e.points[0]);
            break;
        case PSPath::ElementType::CurveTo:
            CubicFlattener::flattenForStroke(line_.back(), e.points[0], e.points[1], e.points[2], curveTurn(), line_);
            break;
        case PSPath::ElementType::ClosePath:
            closed_ = true;
            finishSubpath();
            break;
        case PSPath::ElementType::MoveTo:
            break;
        }
    }
    finishSubpath();
    return true;
}

void PolygonStroker::finishSubpath()
{
    if (drawn_ && !line_.empty()) {
        dropRepeatedPoints(line_);
        const bool endsAtStart = line_.size() > 1 && isSamePoint(line_.back(), line_.front());
        if (closed_ && endsAtStart)
            line_.pop_back();
        if (line_.size() == 1)
            strokePoint(line_[0], style_->pointDirection);
        else if (!style_->dash.empty() && dashLength_ > 0)
            strokeDashes(line_, closed_);
        else if (closed_ || !endsAtStart || !strokeAsRings(line_))
            strokeLine(line_, closed_);
    }
    line_.clear();
    closed_ = drawn_ = false;
}

void PolygonStroker::strokeLine(const std::vector<QPointF>& line, bool closed)
{
    if (closed)
        strokeClosed(line, style_->join);
    else
        strokeOpen(line);
}

void PolygonStroker::measure(const std::vector<QPointF>& line, bool closed)
{
    const std::size_t n = line.size(), count = closed ? n : n - 1;
    segments_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const QPointF delta = line[i + 1 < n ? i + 1 : 0] - line[i];
        const double length = lengthOf(delta);
        segments_[i] = {delta / length, length};
    }
}

// One polygon around the line: its left side forward, the cap at its end, its right side back, the
// cap at its start. A side is the line offset by half the width along the segments' normals.
void PolygonStroker::strokeOpen(const std::vector<QPointF>& line)
{
    measure(line, false);
    const std::size_t last = segments_.size() - 1;
    const QPointF startNormal = normalOf(segments_[0].direction) * radius_;
    const QPointF endDirection = segments_[last].direction, endNormal = normalOf(endDirection) * radius_;
    polygon_.clear();
    addPoint(line[0] + startNormal);
    for (std::size_t k = 1; k <= last; ++k)
        join(line[k], segments_[k - 1], segments_[k], style_->join);
    addPoint(line[last + 1] + endNormal);
    cap(line[last + 1], endDirection);
    addPoint(line[last + 1] - endNormal);
    for (std::size_t k = last; k >= 1; --k)
        join(line[k], reversed(segments_[k]), reversed(segments_[k - 1]), style_->join);
    addPoint(line[0] - startNormal);
    cap(line[0], -segments_[0].direction);
    closePolygon();
}

// Two polygons: the left side forward and the right side back, each joined at every corner; the
// first point is joined as startJoin says. Both sides are made in one walk, the right side's points
// kept aside and added backwards.
void PolygonStroker::strokeClosed(const std::vector<QPointF>& line, int startJoin)
{
    measure(line, true);
    const std::size_t n = line.size();
    rightSide_.clear();
    polygon_.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const Segment& in = segments_[k == 0 ? n - 1 : k - 1];
        const Segment& out = segments_[k];
        const int kind = k == 0 ? startJoin : style_->join;
        if (kind == notchJoin || !joinSlightTurn(line[k], in, out)) {
            join(line[k], in, out, kind);
            joinRightSide(line[k], in, out, kind);
        }
    }
    closePolygon();
    for (std::size_t i = rightSide_.size(); i-- > 0;)
        addPoint(rightSide_[i]);
    closePolygon();
}

// Where a closed line turns slightly and its inner side meets within both segments, each side
// passes where its offset lines cross: p plus and minus the same offset.
bool PolygonStroker::joinSlightTurn(QPointF p, const Segment& in, const Segment& out)
{
    const QPointF a = in.direction, b = out.direction;
    const double cosine = dot(a, b);
    if (!(cosine >= smallTurnDot_ && cosine > -1))
        return false;
    const double cut = radius_ * std::abs(cross(a, b)) / (1 + cosine);
    if (cut > in.length || cut > out.length)
        return false;
    const QPointF offset = (normalOf(a) + normalOf(b)) * (radius_ / (1 + cosine));
    addPoint(p + offset);
    rightSide_.add(p - offset);
    return true;
}

// The right side's join at p, as the right side walked backwards meets it, kept aside in reverse.
void PolygonStroker::joinRightSide(QPointF p, const Segment& in, const Segment& out, int kind)
{
    const std::size_t mark = polygon_.size();
    join(p, reversed(out), reversed(in), kind);
    for (std::size_t i = polygon_.size(); i-- > mark;)
        rightSide_.add(polygon_[i]);
    polygon_.truncate(mark);
}

// An open line that ends where it starts, such as a full arc, has caps there that cover what a
// join would: butt caps leave the notch between the two ends' normals, round caps the disc about
// the point (when both ends are at least the radius long, the bands behind them fill the rest). Its
// stroke is then two rings, which fill faster than the one polygon around both sides. Answers false
// for square caps, whose corners reach beyond.
bool PolygonStroker::strokeAsRings(std::vector<QPointF>& line)
{
    if (line.size() < 4 || style_->cap == 2)
        return false;
    line.pop_back();
    if (style_->cap == 1) {
        const QPointF first = line[1] - line[0], last = line[0] - line.back();
        if (lengthOf(first) < radius_ || lengthOf(last) < radius_) {
            line.push_back(line[0]);
            return false;
        }
    }
    strokeClosed(line, style_->cap == 1 ? roundJoin : notchJoin);
    return true;
}

// The left side's way past the corner p from the segment in to the segment out. Every polygon
// turns the same way, so that the non-zero rule paints the union of the segments' bands and the
// joins' wedges: on the outer side of a turn the side follows the join; on the inner side it meets
// where the two offset lines cross, or goes through p itself when that crossing lies beyond a
// segment's end.
void PolygonStroker::join(QPointF p, const Segment& in, const Segment& out, int kind)
{
    const QPointF a = in.direction, b = out.direction;
    const QPointF before = normalOf(a) * radius_, after = normalOf(b) * radius_;
    const double turn = cross(a, b), cosine = dot(a, b);
    if (turn > 0) {
        const double cut = radius_ * turn / (1 + cosine);
        if (cut <= in.length && cut <= out.length) {
            addPoint(p + (before + after) / (1 + cosine));
        } else {
            addPoint(p + before);
            addPoint(p);
            addPoint(p + after);
        }
        return;
    }
    if (kind == notchJoin) {
        addPoint(p + before);
        addPoint(p);
        addPoint(p + after);
        return;
    }
    // Where the turn is slight every join lies near where the offset lines cross.
    if (cosine >= smallTurnDot_ && cosine > -1) {
        addPoint(p + (before + after) / (1 + cosine));
        return;
    }
    addPoint(p + before);
    if (kind == miterJoin && cosine >= miterDot_ && cosine > -1)
        addPoint(p + (before + after) / (1 + cosine));
    else if (kind == roundJoin)
        arc(p, before, after);
    addPoint(p + after);
}

// From the left side's end to the right side's, round or square caps go ahead of the end.
void PolygonStroker::cap(QPointF p, QPointF direction)
{
    const QPointF normal = normalOf(direction) * radius_;
    if (style_->cap == 1) {
        arc(p, normal, -normal);
    } else if (style_->cap == 2) {
        const QPointF ahead = direction * radius_;
        addPoint(p + normal + ahead);
        addPoint(p - normal + ahead);
    }
}

// The points of the circle about centre strictly between from and to (both radius long), turning
// the way the polygons turn.
void PolygonStroker::arc(QPointF centre, QPointF from, QPointF to)
{
    prepareArcSteps();
    const double nearEnough = arcHalfCos_ * radius_ * radius_;
    double x = from.x(), y = from.y();
    for (int i = 0; i < maximumArcSteps; ++i) {
        const double nextX = x * arcCos_ + y * arcSin_;
        y = y * arcCos_ - x * arcSin_;
        x = nextX;
        const QPointF v(x, y);
        if (cross(v, to) >= 0 || dot(v, to) >= nearEnough)
            return;
        addPoint(centre + v);
    }
}

// A sub-path of one point: a dot with round caps, a square facing direction with square caps.
void PolygonStroker::strokePoint(QPointF p, QPointF direction)
{
    polygon_.clear();
    if (style_->cap == 1) {
        prepareArcSteps();
        const int steps = int(std::ceil(2 * M_PI / std::acos(std::clamp(arcCos_, -1.0, 1.0))));
        double x = radius_, y = 0;
        for (int i = 0; i < steps; ++i) {
            addPoint(p + QPointF(x, y));
            const double nextX = x * arcCos_ + y * arcSin_;
            y = y * arcCos_ - x * arcSin_;
            x = nextX;
        }
    } else if (style_->cap == 2) {
        const QPointF normal = normalOf(direction) * radius_, ahead = direction * radius_;
        addPoint(p - ahead + normal);
        addPoint(p + ahead + normal);
        addPoint(p + ahead - normal);
        addPoint(p - ahead - normal);
    } else {
        return;
    }
    closePolygon();
}

bool PolygonStroker::dashesTooDense(double length) const
{
    return length * double(style_->dash.size()) > maximumDashPieces * dashLength_;
}

// Cuts the line into its dashes, each stroked as an open line with caps. The pattern starts anew
// on every sub-path, at the offset. On a closed sub-path a dash that runs through the start is one
// dash, joined there.
void PolygonStroker::strokeDashes(const std::vector<QPointF>& line, bool closed)
{
    const std::vector<double>& dash = style_->dash;
    const std::size_t n = line.size(), count = closed ? n : n - 1, entries = dash.size();
    double total = 0;
    for (std::size_t k = 0; k < count; ++k)
        total += lengthOf(line[k + 1 < n ? k + 1 : 0] - line[k]);
    if (dashesTooDense(total)) {
        strokeLine(line, closed);
        return;
    }
    // Where the offset falls in the pattern; an odd number of entries repeats with ink and gap swapped.
    const double period = dashLength_ * (entries % 2 ? 2 : 1);
    double offset = std::fmod(style_->dashOffset, period);
    if (offset < 0)
        offset += period;
    std::size_t index = 0;
    bool inked = true;
    double remaining = dash[0];
    for (std::size_t guard = 0; guard < 2 * entries + 2 && offset > 0; ++guard) {
        if (offset >= remaining) {
            offset -= remaining;
            index = (index + 1) % entries;
            inked = !inked;
            remaining = dash[index];
        } else {
            remaining -= offset;
            offset = 0;
        }
    }
    bool holdingFirst = closed && inked, switched = false;
    QPointF direction, firstDirection;
    piece_.clear();
    firstPiece_.clear();
    if (inked)
        piece_.push_back(line[0]);
    for (std::size_t k = 0; k < count; ++k) {
        const QPointF from = line[k], to = line[k + 1 < n ? k + 1 : 0];
        const double length = lengthOf(to - from);
        direction = (to - from) / length;
        double along = 0;
        while (length - along > remaining) {
            along += remaining;
            const QPointF at = from + direction * along;
            if (inked) {
                piece_.push_back(at);
                if (holdingFirst) {
                    std::swap(piece_, firstPiece_);
                    firstDirection = direction;
                } else {
                    strokePiece(piece_, direction);
                }
            }
            piece_.clear();
            if (!inked)
                piece_.push_back(at);
            holdingFirst = false;
            switched = true;
            index = (index + 1) % entries;
            inked = !inked;
            remaining = dash[index];
        }
        remaining -= length - along;
        if (inked)
            piece_.push_back(to);
    }
    if (!switched) {
        if (inked)
            strokeLine(line, closed);
        return;
    }
    if (inked) {
        piece_.insert(piece_.end(), firstPiece_.begin() + (firstPiece_.empty() ? 0 : 1), firstPiece_.end());
        strokePiece(piece_, firstPiece_.empty() ? direction : firstDirection);
    } else if (!firstPiece_.empty()) {
        strokePiece(firstPiece_, firstDirection);
    }
}

// One dash: a dot where it has no length, else an open line.
void PolygonStroker::strokePiece(std::vector<QPointF>& piece, QPointF direction)
{
    dropRepeatedPoints(piece);
    if (piece.size() == 1)
        strokePoint(piece[0], direction);
    else if (piece.size() > 1)
        strokeOpen(piece);
}
