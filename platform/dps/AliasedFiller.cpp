#include "platform/dps/AliasedFiller.h"
#include "platform/dps/CubicFlattener.h"
#include "platform/dps/PSPath.h"
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Beyond this many pixels from the origin a shape is left to QPainter, which clips it first.
constexpr double coordinateLimit = 1 << 20;
constexpr std::int64_t fixedOne = 1 << 16;
constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

bool AliasedFiller::fill(const QPainterPath& path, Qt::FillRule rule, std::uint32_t pixel, const Target& target)
{
    if (path.isEmpty())
        return true;
    setPaintWindow(target.clip);
    flattensAsPainter_ = target.spans != nullptr;
    takePath(path);
    return fillPath(rule, pixel, target);
}

bool AliasedFiller::fill(const PSPath& path, Qt::FillRule rule, std::uint32_t pixel, const Target& target)
{
    if (target.clip.isEmpty())
        return true;
    setPaintWindow(target.clip);
    flattensAsPainter_ = target.spans != nullptr;
    buildOutline(path);
    if (outline_.points.size() < 3)
        return true;
    if (needsPainterChords(target)) {
        flattensAsPainter_ = true;
        buildOutline(path);
    }
    return fillPolygons(outline_, rule, pixel, target);
}

bool AliasedFiller::fill(const DevicePolygons& polygons, Qt::FillRule rule, std::uint32_t pixel, const Target& target)
{
    if (polygons.points.size() < 3 || target.clip.isEmpty())
        return true;
    return fillPolygons(polygons, rule, pixel, target);
}

void AliasedFiller::takePath(const QPainterPath& path)
{
    path_.clear();
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        appendElement(e.type, e);
    }
}

bool AliasedFiller::fillPath(Qt::FillRule rule, std::uint32_t pixel, const Target& target)
{
    if (path_.size() < 2 || target.clip.isEmpty())
        return true;
    buildOutline();
    if (outline_.points.size() < 3)
        return true;
    if (needsPainterChords(target)) {
        flattensAsPainter_ = true;
        buildOutline();
    }
    return fillPolygons(outline_, rule, pixel, target);
}

// A curved shape that reaches the clip's left or right side takes the painter's chords, as a shape
// under a clip of spans does: the pixels along such a side stay those the painter paints there.
bool AliasedFiller::needsPainterChords(const Target& target) const
{
    if (flattensAsPainter_ || !curvesInOutline_)
        return false;
    const auto [low, high] = std::minmax_element(outline_.points.begin(), outline_.points.end(),
                                                 [](QPointF p, QPointF q) { return p.x() < q.x(); });
    return reachesSides(low->x(), high->x(), target.clip);
}

// Whether a shape from x low to high comes within a pixel of the clip's left or right side, as
// the points are rounded to fixed point.
bool AliasedFiller::reachesSides(double low, double high, const QRect& clip)
{
    // Compared as doubles: a point far outside the device (a huge effect ring) does not fit an int.
    return std::round(low * 64) < double(clip.left() + 1) * 64 || std::round(high * 64) > double(clip.right()) * 64;
}

bool AliasedFiller::fillPolygons(const DevicePolygons& polygons, Qt::FillRule rule, std::uint32_t pixel,
                                 const Target& target)
{
    std::int64_t minY = 0, maxY = 0;
    if (!convertToFixed(polygons, target.clip, !target.spans, minY, maxY))
        return false;
    top_ = std::max(target.clip.top(), int((minY + 32) >> 6));
    bottom_ = std::min(target.clip.bottom(), int((maxY - 32) >> 6));
    if (top_ > bottom_)
        return true;
    // Every edge becomes at most three lines (two along the sides): room for all of them, so that
    // adding one is a store.
    if (lines_.size() < 3 * pointCount_)
        lines_.resize(3 * pointCount_);
    if (polygons.starts.size() <= 2 && takeMonotoneContours(polygons.starts)) {
        scanMonotone(rule, pixel, target);
        return true;
    }
    addAllLines(polygons.starts);
    scanLines(rule, pixel, target);
    return true;
}

// Every edge of the polygons in fixed point as a line.
void AliasedFiller::addAllLines(const std::vector<std::size_t>& starts)
{
    lineCount_ = 0;
    for (std::size_t c = 0; c < starts.size(); ++c) {
        const std::size_t first = starts[c];
        const std::size_t last = c + 1 < starts.size() ? starts[c + 1] - 1 : pointCount_ - 1;
        for (std::size_t j = first; j < last; ++j)
            addLine(points_[j], points_[j + 1]);
    }
}

// Whether every contour is closed and meets each row at most twice (y-monotone: its points go down
// to the lowest and back up once); if so its edges go to lines_ as two chains, each from top to
// bottom, one line after another. Shapes such as ovals, boxes and the two sides of their strokes
// are; they are then painted row by row without sorting edges.
bool AliasedFiller::takeMonotoneContours(const std::vector<std::size_t>& starts)
{
    lineCount_ = 0;
    monotone_.clear();
    for (std::size_t c = 0; c < starts.size(); ++c) {
        const ContourShape& shape = contours_[c];
        const std::size_t first = shape.first, end = shape.end;
        if (end < first + 3 || points_[end].x != points_[first].x || points_[end].y != points_[first].y
            || !shape.monotone)
            return false;
        Monotone contour;
        contour.down = lineCount_;
        // From the highest point forward to the lowest; the edge into the last point is the edge
        // back to the first, which it repeats.
        if (shape.highest < shape.lowest) {
            addDownLines(shape.highest, shape.lowest);
        } else {
            addDownLines(shape.highest, end);
            addDownLines(first, shape.lowest);
        }
        contour.up = lineCount_;
        // From the highest point backward to the lowest, past the first point to the last.
        if (shape.highest > shape.lowest) {
            addUpLines(shape.highest, shape.lowest);
        } else {
            addUpLines(shape.highest, first);
            addUpLines(end, shape.lowest);
        }
        contour.end = lineCount_;
        if ((contour.up == contour.down) != (contour.end == contour.up))
            return false;
        if (contour.up != contour.down)
            monotone_.push_back(contour);
    }
    return true;
}

// The edges from point `from` forward to point `to`, each going down (or level).
void AliasedFiller::addDownLines(std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        addLevelOrDownLine(points_[i], points_[i + 1], 1);
}

// The edges from point `from` backward to point `to`, each going down (or level) as it is walked,
// that is up as the contour goes.
void AliasedFiller::addUpLines(std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i > to; --i)
        addLevelOrDownLine(points_[i], points_[i - 1], -1);
}

// The path as closed polygons: a moveto that ends the path is dropped, every sub-path is closed
// back to its start, curves become their chords.
void AliasedFiller::buildOutline()
{
    outline_.clear();
    curvesInOutline_ = false;
    subpathStart_ = 0;
    const std::size_t count = path_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Element& e = path_[i];
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i != count - 1)
                moveTo(e.point);
            break;
        case QPainterPath::LineToElement:
            lineTo(e.point);
            break;
        case QPainterPath::CurveToElement:
            if (!outline_.points.empty())
                flattenCurve(outline_.points.back(), e.point, path_[i + 1].point, path_[i + 2].point);
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    closeSubpath();
}

// The polygons of the current path, made as buildOutline makes them from the elements QPainterPath
// would hold for it: a moveto after a moveto replaces it, a line to the point it starts from and a
// curve that stays at it are dropped, a sub-path is closed by a line back to its start, or by moving
// its end there when it lies within rounding, and a moveto that nothing follows starts nothing.
void AliasedFiller::buildOutline(const PSPath& path)
{
    outline_.clear();
    curvesInOutline_ = false;
    subpathStart_ = 0;
    std::vector<QPointF>& points = outline_.points;
    bool endsOnMove = false; // the last polygon holds only the point of a moveto
    // The last element's curve, to flatten again when closing moves its end.
    std::size_t curveFrom = 0;
    QPointF curve[3];
    bool endsOnCurve = false;
    // A path that starts without a moveto starts at the origin.
    auto startAtOriginIfEmpty = [&] {
        if (points.empty()) {
            moveTo(QPointF());
            endsOnMove = true;
        }
    };
    for (const PSPath::Element& e : path.elements()) {
        switch (e.type) {
        case PSPath::ElementType::MoveTo:
            if (endsOnMove) {
                points.back() = e.points[0];
            } else {
                moveTo(e.points[0]);
                endsOnMove = true;
                endsOnCurve = false;
            }
            break;
        case PSPath::ElementType::LineTo:
            startAtOriginIfEmpty();
            if (e.points[0] != points.back()) {
                lineTo(e.points[0]);
                endsOnMove = endsOnCurve = false;
            }
            break;
        case PSPath::ElementType::CurveTo: {
            startAtOriginIfEmpty();
            const QPointF from = points.back();
            if (!(from == e.points[0] && e.points[0] == e.points[1] && e.points[1] == e.points[2])) {
                curveFrom = points.size() - 1;
                std::copy(std::begin(e.points), std::end(e.points), curve);
                flattenCurve(from, e.points[0], e.points[1], e.points[2]);
                endsOnMove = false;
                endsOnCurve = true;
            }
            break;
        }
        case PSPath::ElementType::ClosePath: {
            // Nothing to close where the path is a single moveto.
            if (points.empty() || (points.size() < 2 && endsOnMove))
                break;
            const QPointF first = points[subpathStart_];
            const QPointF last = points.back();
            if (first.x() == last.x() && first.y() == last.y())
                break;
            if (qFuzzyCompare(first.x(), last.x()) && qFuzzyCompare(first.y(), last.y())) {
                if (endsOnCurve) {
                    const QPointF from = points[curveFrom];
                    points.resize(curveFrom + 1);
                    flattenCurve(from, curve[0], curve[1], first);
                } else {
                    points.back() = first;
                }
            } else {
                lineTo(first);
            }
            endsOnCurve = false;
            break;
        }
        }
    }
    if (endsOnMove) {
        points.pop_back();
        outline_.starts.pop_back();
    } else {
        closeSubpath();
    }
}

// Rows and columns a pixel beyond the clip: edges that lie above, below or right of these paint no
// pixel of it; those left of them only change each row's winding, which their ends decide.
void AliasedFiller::setPaintWindow(const QRect& clip)
{
    paintWindow_ = QRectF(QPointF(clip.left() - 1, clip.top() - 1), QPointF(clip.right() + 2., clip.bottom() + 2.));
}

// Under a clip of spans, which the painter worked out, a curve takes the painter's chords, so that
// the pixels it paints there stay those the painter paints; elsewhere the fewer chords of equal steps.
void AliasedFiller::flattenCurve(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    curvesInOutline_ = true;
    if (flattensAsPainter_)
        CubicFlattener::flattenAsPainter(p1, p2, p3, p4, paintWindow_, outline_.points);
    else
        CubicFlattener::flatten(p1, p2, p3, p4, outline_.points);
}

void AliasedFiller::moveTo(QPointF p)
{
    closeSubpath();
    subpathStart_ = outline_.points.size();
    outline_.beginPolygon(p);
}

void AliasedFiller::closeSubpath()
{
    // QPointF compares within rounding, as the path's own closing does.
    std::vector<QPointF>& points = outline_.points;
    if (!points.empty() && points.back() != points[subpathStart_]) {
        const QPointF start = points[subpathStart_];
        points.push_back(start);
    }
}

// The points in 1/64 pixel, rounded as qRound rounds (half away from zero), two coordinates at a
// time; every coordinate must lie within the limit, which the caller has checked.
[[gnu::always_inline]] inline AliasedFiller::Point26 AliasedFiller::toFixed(QPointF p)
{
#if defined(__SSE2__)
    return toFixed(_mm_set_pd(p.y(), p.x()));
#else
    return {qRound(p.x() * 64), qRound(p.y() * 64)};
#endif
}

#if defined(__SSE2__)
// A point as x and y in one register, x below.
[[gnu::always_inline]] inline AliasedFiller::Point26 AliasedFiller::toFixed(__m128d p)
{
    const __m128d scaled = _mm_mul_pd(p, _mm_set1_pd(64));
    const __m128d sign = _mm_and_pd(scaled, _mm_set1_pd(-0.0));
    const __m128i rounded = _mm_cvttpd_epi32(_mm_add_pd(scaled, _mm_or_pd(sign, _mm_set1_pd(0.5))));
    Point26 fixed;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&fixed), rounded);
    return fixed;
}
#endif

// The points in fixed point into fixed, whether every one lies within the limit, and the box around
// them, in one pass. A point that is not a number lies within no limit; a point beyond it converts to
// a number of no use, which the caller then leaves unused.
bool AliasedFiller::convertPoints(const std::vector<QPointF>& points, Point26* fixed, QPointF& low, QPointF& high)
{
#if defined(__SSE2__)
    // QPointF holds its x and y as two doubles side by side.
    const double* coordinates = reinterpret_cast<const double*>(points.data());
    const __m128d limit = _mm_set1_pd(coordinateLimit), magnitude = _mm_castsi128_pd(_mm_set1_epi64x(~(1LL << 63)));
    __m128d lowest = _mm_loadu_pd(coordinates), highest = lowest, outside = _mm_setzero_pd();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const __m128d p = _mm_loadu_pd(coordinates + 2 * i);
        // Not below the limit: beyond it, or not a number, which the minimum and maximum then skip.
        outside = _mm_or_pd(outside, _mm_cmpnlt_pd(_mm_and_pd(p, magnitude), limit));
        lowest = _mm_min_pd(p, lowest);
        highest = _mm_max_pd(p, highest);
        fixed[i] = toFixed(p);
    }
    low = {_mm_cvtsd_f64(lowest), _mm_cvtsd_f64(_mm_unpackhi_pd(lowest, lowest))};
    high = {_mm_cvtsd_f64(highest), _mm_cvtsd_f64(_mm_unpackhi_pd(highest, highest))};
    return _mm_movemask_pd(outside) == 0;
#else
    double lowX = points[0].x(), lowY = points[0].y(), highX = lowX, highY = lowY;
    bool inside = true;
    for (const QPointF& p : points) {
        inside &= std::abs(p.x()) < coordinateLimit && std::abs(p.y()) < coordinateLimit;
        lowX = std::min(lowX, p.x());
        lowY = std::min(lowY, p.y());
        highX = std::max(highX, p.x());
        highY = std::max(highY, p.y());
    }
    low = {lowX, lowY};
    high = {highX, highY};
    if (inside)
        for (std::size_t i = 0; i < points.size(); ++i)
            fixed[i] = toFixed(points[i]);
    return inside;
#endif
}

namespace {

// Whether the closed contour of points first to end goes down and up in y once: then, and only
// then, the distance it travels in y is twice its height. And its highest and lowest point (the
// first of equals). Without branches on the data, which a shape's points vary too much for the
// processor to foresee.
template <class Point, class Shape>
void describeContour(const Point* points, std::size_t first, std::size_t end, Shape& shape)
{
    shape.first = first;
    shape.end = end;
    std::size_t highest = first, lowest = first;
    std::int64_t highestY = points[first].y, lowestY = highestY, previousY = highestY, travel = 0;
    for (std::size_t i = first + 1; i < end; ++i) {
        const std::int64_t y = points[i].y;
        travel += std::abs(y - previousY);
        previousY = y;
        highest = y < highestY ? i : highest;
        highestY = std::min(highestY, y);
        lowest = y > lowestY ? i : lowest;
        lowestY = std::max(lowestY, y);
    }
    travel += std::abs(points[end].y - previousY);
    shape.highest = highest;
    shape.lowest = lowest;
    shape.monotone = lowestY > highestY && travel == 2 * (lowestY - highestY);
}

} // namespace

// The points in fixed point, each contour's highest and lowest point (the first of equals) and
// whether it goes down and up in y once, and whether the shape comes within a pixel of the clip's
// left or right side, where its edges are then clipped. Declines a point beyond the limits.
bool AliasedFiller::convertToFixed(const DevicePolygons& polygons, const QRect& clip, bool clipsSides,
                                   std::int64_t& minY, std::int64_t& maxY)
{
    const std::vector<QPointF>& points = polygons.points;
    pointCount_ = points.size();
    if (points_.size() < pointCount_)
        points_.resize(pointCount_);
    Point26* fixed = points_.data();
    QPointF low, high;
    if (!convertPoints(points, fixed, low, high))
        return false;
    // Every point a pixel inside the clip's left and right sides: no edge then needs clipping.
    const Point26 lowFixed = toFixed(low), highFixed = toFixed(high);
    clipsSides_ = clipsSides && reachesSides(low.x(), high.x(), clip);
    leftSide_ = std::int64_t(clip.left()) * fixedOne;
    rightSide_ = std::int64_t(clip.right() + 1) * fixedOne;
    minY = lowFixed.y;
    maxY = highFixed.y;
    const std::vector<std::size_t>& starts = polygons.starts;
    contours_.resize(starts.size());
    for (std::size_t c = 0; c < starts.size(); ++c) {
        const std::size_t end = c + 1 < starts.size() ? starts[c + 1] - 1 : pointCount_ - 1;
        describeContour(fixed, starts[c], end, contours_[c]);
    }
    return true;
}

// An edge crosses the rows whose centres lie below its upper end and not below its lower end; its x
// at each is kept in 16.16 fixed point, half a pixel to the right, so that truncating it gives the
// first pixel whose centre lies right of the edge.
[[gnu::always_inline]] inline void AliasedFiller::addLine(Point26 a, Point26 b)
{
    if (a.y > b.y)
        addLevelOrDownLine(b, a, -1);
    else
        addLevelOrDownLine(a, b, 1);
}

// An edge whose end b lies no higher than its start a.
[[gnu::always_inline]] inline void AliasedFiller::addLevelOrDownLine(Point26 a, Point26 b, int winding)
{
    const int top = std::max(top_, int((a.y + 32) >> 6));
    const int bottom = std::min(bottom_, int((b.y - 32) >> 6));
    if (top > bottom)
        return;
    const std::int64_t startX = fixedOne / 2 + std::int64_t(a.x) * (1 << 10);
    if (b.x == a.x) {
        const std::int64_t x = clipsSides_ ? std::clamp(startX, leftSide_, rightSide_) : startX;
        lines_[lineCount_++] = {x, 0, top, bottom, winding};
        return;
    }
    const double slope = double(b.x - a.x) / double(b.y - a.y);
    const auto delta = std::int64_t(slope * 65536.);
    const std::int64_t rowOffset = std::int64_t(top) * fixedOne + fixedOne / 2 - std::int64_t(a.y) * (1 << 10);
    const Line line{startX + ((delta * rowOffset) >> 16), delta, top, bottom, winding};
    if (clipsSides_)
        addLineWithinSides(line);
    else
        lines_[lineCount_++] = line;
}

// A line clipped to the clip's sides as the painter's rasterizer clips it: where it lies beyond a
// side it becomes a vertical line along that side, over the rows the rasterizer works out for it
// (which may take in the row where the line comes back inside). The pieces are added in row order,
// so that a chain of lines stays one.
void AliasedFiller::addLineWithinSides(Line line)
{
    Line pieces[3];
    int count = 0;
    const bool allOutside = clipToSide(line, leftSide_, false, pieces, count)
        || clipToSide(line, rightSide_, true, pieces, count);
    if (!allOutside)
        pieces[count++] = line;
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && pieces[j].top < pieces[j - 1].top; --j)
            std::swap(pieces[j], pieces[j - 1]);
    for (int i = 0; i < count; ++i)
        lines_[lineCount_++] = pieces[i];
}

// The part of the line beyond one side, as a vertical line along it into pieces; true when that is
// all of it, else the line is left with the rows inside.
bool AliasedFiller::clipToSide(Line& line, std::int64_t side, bool rightSide, Line* pieces, int& count)
{
    const Line along{side, 0, line.top, line.bottom, line.winding};
    if (line.x == side) {
        if ((line.delta > 0) != rightSide)
            return false;
        pieces[count++] = along;
        return true;
    }
    const std::int64_t last = line.x + line.delta * (line.bottom - line.top);
    if (last == side) {
        if ((line.delta < 0) != rightSide)
            return false;
        pieces[count++] = along;
        return true;
    }
    const bool startsOutside = (line.x < side) != rightSide;
    if ((last < side) == (line.x < side)) {
        if (startsOutside)
            pieces[count++] = along;
        return startsOutside;
    }
    // The rows (16.16) from the top to where the line crosses the side.
    const auto rowsToSide = std::int64_t(double(side - line.x) / (double(line.delta) * (1. / 65536.)));
    if (startsOutside) {
        const int height = int((rowsToSide + 1) >> 16), middle = line.top + height;
        pieces[count++] = {side, 0, line.top, middle, line.winding};
        if (middle == line.bottom)
            return true;
        line.x += line.delta * (height + 1);
        line.top = middle + 1;
    } else {
        const int middle = line.top + int(rowsToSide >> 16);
        if (middle != line.bottom) {
            pieces[count++] = {side, 0, middle + 1, line.bottom, line.winding};
            line.bottom = middle;
        }
    }
    return false;
}


namespace {

#if defined(__x86_64__)
// Long spans in 32-byte stores where the processor has them: fills of large shapes are bound by
// storing their pixels.
[[gnu::target("avx2")]] void fillWideAvx2(std::uint32_t* to, int count, std::uint32_t pixel)
{
    const __m256i eight = _mm256_set1_epi32(int(pixel));
    std::uint32_t* const last = to + count - 8;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), eight);
    // Between the first eight pixels and the last, stores on 32-byte bounds, none of which spans two
    // cache lines.
    auto* aligned = reinterpret_cast<__m256i*>((reinterpret_cast<std::uintptr_t>(to) + 32) & ~std::uintptr_t(31));
    for (; reinterpret_cast<std::uint32_t*>(aligned) < last; ++aligned)
        _mm256_store_si256(aligned, eight);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(last), eight);
}
// Asked as the library loads, which may be before the processor's features are read otherwise.
const bool hasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
constexpr int widePixels = 32;
#endif

// Spans of strokes are a few pixels, of fills tens. Spans up to 32 pixels are stored from both
// ends at once, overlapping in the middle, in a fixed number of stores for each range of lengths
// (1-3, 4-8, 9-16, 17-32): the branches on the span's length are few and seldom change from one
// row to the next, which the processor could not foresee in a loop over the length.
[[gnu::always_inline]] inline void fillPixels(std::uint32_t* to, int count, std::uint32_t pixel)
{
#if defined(__x86_64__)
    if (count >= widePixels && hasAvx2) {
        fillWideAvx2(to, count, pixel);
        return;
    }
#endif
#if defined(__SSE2__)
    const auto store = [pixel](std::uint32_t* at) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_set1_epi32(int(pixel)));
    };
    if (count > 8) {
        std::uint32_t* const end = to + count;
        if (count > 32) {
            // Without 32-byte stores: four at a time, the last four overlapping the ones before.
            for (; to < end - 4; to += 4)
                store(to);
            store(end - 4);
            return;
        }
        store(to);
        store(to + 4);
        store(end - 8);
        store(end - 4);
        if (count > 16) {
            store(to + 8);
            store(to + 12);
            store(end - 16);
            store(end - 12);
        }
        return;
    }
    if (count >= 4) {
        store(to);
        store(to + count - 4);
        return;
    }
    if (count <= 0)
        return;
    to[0] = pixel;
    to[count >> 1] = pixel;
    to[count - 1] = pixel;
#else
    if (count > 0)
        std::fill(to, to + count, pixel);
#endif
}

} // namespace

// Where scan puts its spans: a row begins, then its spans from left to right (some of no pixels).
// Pixels paints them in one colour; ClippedPixels only where they meet the clip's spans.
//
// The rows of a large image lie far apart in memory, and a shape's edges meet a new cache line in
// each, which the processor does not fetch ahead by itself: as a row begins, the lines of the ends
// of the row before are fetched some rows further down, where the shape's edges will most likely be
// by the time they are painted. Rows down to the shape's last (`bottom`) are fetched. Where the rows a
// fill may reach stay in the processor's caches (fetchesAhead), that gains nothing and costs time in
// every row and span, which small shapes feel: Pixels<false> paints without it.
//
// Their calls, once a row and once a span, are inlined by force: compiled in one unit with many other
// sources, the compiler's budget for inlining runs out before it reaches them otherwise.
// The scans take them by value, so that their state stays in registers from one span to the next.
template <bool fetchAhead>
class AliasedFiller::Pixels {
public:
    Pixels(const Target& target, std::uint32_t pixel, int bottom)
        : bits_(target.bits), stride_(target.stride), pixel_(pixel), lastFetched_(bottom - rowsAhead)
    {
    }
    [[gnu::always_inline]] void beginRow(int y)
    {
        row_ = reinterpret_cast<std::uint32_t*>(bits_ + qsizetype(y) * stride_);
        if constexpr (fetchAhead) {
            if (first_ <= last_ && y <= lastFetched_) {
                const std::uint32_t* ahead = reinterpret_cast<const std::uint32_t*>(bits_ + qsizetype(y + rowsAhead) * stride_);
                __builtin_prefetch(ahead + first_, 1);
                __builtin_prefetch(ahead + last_, 1);
            }
            first_ = std::numeric_limits<int>::max();
            last_ = -1;
        }
    }
    [[gnu::always_inline]] void span(int from, int count)
    {
        if constexpr (fetchAhead) {
            first_ = std::min(first_, from);
            last_ = std::max(last_, from + count - 1);
        }
        fillPixels(row_ + from, count, pixel_);
    }

private:
    static constexpr int rowsAhead = 10;
    std::uint8_t* bits_;
    qsizetype stride_;
    std::uint32_t pixel_;
    std::uint32_t* row_ = nullptr;
    int lastFetched_;
    // The first and last pixel painted in the row.
    int first_ = std::numeric_limits<int>::max(), last_ = -1;
};

namespace {

// Whether a fill's rows may reach past what the processor's caches keep from one shape to the next:
// the clip's rows of an image of a page at 300 dpi do, those at 72 dpi do not.
bool fetchesAhead(const AliasedFiller::Target& target)
{
    constexpr std::int64_t cachedBytes = 8 << 20;
    return std::int64_t(target.stride) * target.clip.height() >= cachedBytes;
}

} // namespace

class AliasedFiller::ClippedPixels {
public:
    ClippedPixels(const Target& target, std::uint32_t pixel, int bottom)
        : pixels_(target, pixel, bottom), clip_(*target.spans)
    {
    }
    [[gnu::always_inline]] void beginRow(int y)
    {
        pixels_.beginRow(y);
        first_ = clip_.rowBegin(y);
        end_ = clip_.rowEnd(y);
    }
    [[gnu::always_inline]] void span(int from, int count)
    {
        const int to = from + count;
        for (const ClipSpans::Span* s = first_; s != end_ && s->first < to; ++s) {
            const int left = std::max(from, s->first), right = std::min(to, s->second);
            if (left < right)
                pixels_.span(left, right - left);
        }
    }

private:
    Pixels<true> pixels_;
    const ClipSpans& clip_;
    const ClipSpans::Span* first_ = nullptr;
    const ClipSpans::Span* end_ = nullptr;
};

// Spans kept as a clip's, not painted.
class AliasedFiller::SpanCollector {
public:
    explicit SpanCollector(ClipSpans& out) : out_(out) {}
    [[gnu::always_inline]] void beginRow(int y) { y_ = y; }
    [[gnu::always_inline]] void span(int from, int count)
    {
        if (count > 0)
            out_.add(y_, from, from + count);
    }

private:
    ClipSpans& out_;
    int y_ = 0;
};

// The first pixel right of the chain's line in row y; then the chain moves on to the next row.
[[gnu::always_inline]] inline int AliasedFiller::crossingAndStep(Line*& line, int y)
{
    // Without a branch: a chain's lines are a few rows long, and which row ends one cannot be foreseen.
    // The line left behind is stepped on too, which nothing reads again.
    const int crossing = int(line->x >> 16);
    const bool ends = line->bottom == y;
    line->x += line->delta;
    line += ends;
    return crossing;
}

// The span of one monotone contour in row y, from its two chains, and the winding inside it.
[[gnu::always_inline]] inline AliasedFiller::Span AliasedFiller::spanOf(ContourWalk& walk, int y)
{
    const int windingDown = walk.down->winding, windingUp = walk.up->winding;
    const int a = crossingAndStep(walk.down, y), b = crossingAndStep(walk.up, y);
    return a <= b ? Span{a, b, windingDown} : Span{b, a, windingUp};
}

// Row by row, each contour's span between its two chains; where two overlap, by the rule: the
// winding inside both is the sum of theirs. This paints what scan paints for the same lines.
void AliasedFiller::scanMonotone(Qt::FillRule rule, std::uint32_t pixel, const Target& target)
{
    if (target.spans) {
        ClippedPixels pixels(target, pixel, bottom_);
        scanMonotone(rule, pixels);
    } else {
        if (fetchesAhead(target))
            scanMonotone(rule, Pixels<true>(target, pixel, bottom_));
        else
            scanMonotone(rule, Pixels<false>(target, pixel, bottom_));
    }
}

template <class Spans>
void AliasedFiller::scanMonotone(Qt::FillRule rule, Spans spans)
{
    ContourWalk walks[2];
    for (std::size_t c = 0; c < monotone_.size(); ++c) {
        const Monotone& m = monotone_[c];
        walks[c] = {&lines_[m.down], &lines_[m.up], lines_[m.down].top, lines_[m.up - 1].bottom};
    }
    if (monotone_.size() == 1) {
        ContourWalk& walk = walks[0];
        for (int y = walk.top; y <= walk.bottom; ++y) {
            spans.beginRow(y);
            const Span s = spanOf(walk, y);
            spans.span(s.from, s.to - s.from);
        }
    } else if (monotone_.size() == 2) {
        scanTwoMonotone(walks[0], walks[1], rule == Qt::WindingFill, spans);
    }
}

// Two spans of one row: their union where the windings add up to something inside, else what lies
// in only one of them.
template <class Spans>
[[gnu::always_inline]] inline void AliasedFiller::paintTwoSpans(Spans& spans, Span a, Span b, bool nonZero)
{
    const bool apart = a.to <= b.from || b.to <= a.from;
    if (apart) {
        spans.span(a.from, a.to - a.from);
        spans.span(b.from, b.to - b.from);
        return;
    }
    const int lowFrom = std::min(a.from, b.from), highFrom = std::max(a.from, b.from);
    const int lowTo = std::min(a.to, b.to), highTo = std::max(a.to, b.to);
    if (nonZero && a.winding + b.winding != 0) {
        spans.span(lowFrom, highTo - lowFrom);
        return;
    }
    spans.span(lowFrom, highFrom - lowFrom);
    spans.span(lowTo, highTo - lowTo);
}

// The rows where one contour alone is present, then those of both, then one alone again.
template <class Spans>
void AliasedFiller::scanTwoMonotone(ContourWalk& first, ContourWalk& second, bool nonZero, Spans spans)
{
    ContourWalk& upper = first.top <= second.top ? first : second;
    ContourWalk& lower = &upper == &first ? second : first;
    ContourWalk& longer = first.bottom >= second.bottom ? first : second;
    const int bothFrom = lower.top, bothTo = std::min(first.bottom, second.bottom);
    int y = upper.top;
    for (; y < bothFrom && y <= upper.bottom; ++y) {
        spans.beginRow(y);
        const Span s = spanOf(upper, y);
        spans.span(s.from, s.to - s.from);
    }
    y = std::max(y, bothFrom);
    for (; y <= bothTo; ++y) {
        spans.beginRow(y);
        const Span s = spanOf(first, y), t = spanOf(second, y);
        paintTwoSpans(spans, s, t, nonZero);
    }
    for (; y <= longer.bottom; ++y) {
        spans.beginRow(y);
        const Span s = spanOf(longer, y);
        spans.span(s.from, s.to - s.from);
    }
}

// Row by row, the edges that cross the row sorted by x, painting between neighbours where the
// winding so far is inside.
template <class Spans>
void AliasedFiller::scan(Qt::FillRule rule, Spans spans)
{
    if (lineCount_ == 0)
        return;
    const int mask = rule == Qt::WindingFill ? ~0 : 1;
    sortLinesByTop();
    Line** const byTop = byTop_.data();
    active_.resize(lineCount_);
    Line** active = active_.data();
    std::size_t count = 0, next = 0;
    for (int y = byTop[0]->top; y <= bottom_; ++y) {
        for (; next < lineCount_ && byTop[next]->top == y; ++next)
            active[count++] = byTop[next];
        if (count == 0) {
            if (next == lineCount_)
                break;
            continue;
        }
        // Insertion: the lines keep their order from one row to the next but where two cross.
        for (std::size_t i = 1; i < count; ++i) {
            Line* line = active[i];
            std::size_t j = i;
            for (; j > 0 && line->x < active[j - 1]->x; --j)
                active[j] = active[j - 1];
            active[j] = line;
        }
        spans.beginRow(y);
        int x = 0, winding = 0;
        std::size_t kept = 0;
        // Without branches on the winding or on where a line ends, which shapes such as arrowheads
        // vary from one crossing to the next.
        for (std::size_t i = 0; i < count; ++i) {
            Line* line = active[i];
            const int crossing = int(line->x >> 16);
            spans.span(x, (winding & mask) ? crossing - x : 0);
            x = crossing;
            winding += line->winding;
            line->x += line->delta;
            active[kept] = line;
            kept += line->bottom != y;
        }
        count = kept;
    }
}

// The lines in byTop_ by their first row, by counting: every top lies between top_ and bottom_.
// Lines of the same first row keep their order.
void AliasedFiller::sortLinesByTop()
{
    const std::size_t rows = std::size_t(bottom_ - top_) + 1;
    rowCounts_.assign(rows + 1, 0);
    for (std::size_t i = 0; i < lineCount_; ++i)
        ++rowCounts_[std::size_t(lines_[i].top - top_) + 1];
    for (std::size_t r = 1; r <= rows; ++r)
        rowCounts_[r] += rowCounts_[r - 1];
    byTop_.resize(lineCount_);
    for (std::size_t i = 0; i < lineCount_; ++i)
        byTop_[rowCounts_[std::size_t(lines_[i].top - top_)]++] = &lines_[i];
}

void AliasedFiller::scanLines(Qt::FillRule rule, std::uint32_t pixel, const Target& target)
{
    if (target.spans) {
        ClippedPixels pixels(target, pixel, bottom_);
        scan(rule, pixels);
    } else {
        if (fetchesAhead(target))
            scan(rule, Pixels<true>(target, pixel, bottom_));
        else
            scan(rule, Pixels<false>(target, pixel, bottom_));
    }
}

bool AliasedFiller::collectSpans(const QPainterPath& path, const QRect& bounds, ClipSpans& out)
{
    paintWindow_ = QRectF(QPointF(-infinity, -infinity), QPointF(infinity, infinity));
    flattensAsPainter_ = true;
    takePath(path);
    outline_.clear();
    if (path_.size() >= 2 && !bounds.isEmpty())
        buildOutline();
    if (outline_.points.size() < 3) {
        out.begin(bounds, bounds.top(), bounds.top() - 1);
        out.end();
        return true;
    }
    std::int64_t minY = 0, maxY = 0;
    if (!convertToFixed(outline_, bounds, true, minY, maxY))
        return false;
    top_ = std::max(bounds.top(), int((minY + 32) >> 6));
    bottom_ = std::min(bounds.bottom(), int((maxY - 32) >> 6));
    out.begin(bounds, top_, bottom_);
    if (top_ <= bottom_) {
        if (lines_.size() < 3 * pointCount_)
            lines_.resize(3 * pointCount_);
        addAllLines(outline_.starts);
        SpanCollector collector(out);
        scan(path.fillRule(), collector);
    }
    out.end();
    return true;
}
