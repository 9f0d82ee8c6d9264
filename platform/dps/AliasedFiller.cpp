#include "platform/dps/AliasedFiller.h"
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Beyond this many pixels from the origin a shape is left to QPainter, which clips it first.
constexpr double coordinateLimit = 1 << 20;
constexpr std::int64_t fixedOne = 1 << 16;
constexpr double flatnessThreshold = 0.25;
constexpr int maximumHalvings = 9;

struct Bezier {
    QPointF p1, p2, p3, p4;

    // de Casteljau at t = 1/2.
    void split(Bezier& first, Bezier& second) const
    {
        auto halve = [](double a1, double a2, double a3, double a4, double* left, double* right) {
            const double c = (a2 + a3) * .5;
            left[0] = a1;
            left[1] = (a1 + a2) * .5;
            right[2] = (a3 + a4) * .5;
            right[3] = a4;
            left[2] = (left[1] + c) * .5;
            right[1] = (right[2] + c) * .5;
            left[3] = right[0] = (left[2] + right[1]) * .5;
        };
        double lx[4], rx[4], ly[4], ry[4];
        halve(p1.x(), p2.x(), p3.x(), p4.x(), lx, rx);
        halve(p1.y(), p2.y(), p3.y(), p4.y(), ly, ry);
        first = {{lx[0], ly[0]}, {lx[1], ly[1]}, {lx[2], ly[2]}, {lx[3], ly[3]}};
        second = {{rx[0], ry[0]}, {rx[1], ry[1]}, {rx[2], ry[2]}, {rx[3], ry[3]}};
    }

    // Whether both control points lie close enough to the chord (measured against its Manhattan
    // length, or to the start point for a chord under a pixel).
    bool isFlat() const
    {
        const double dy = p4.y() - p1.y(), dx = p4.x() - p1.x();
        double length = std::abs(dx) + std::abs(dy);
        double distance;
        if (length > 1.) {
            distance = std::abs(dx * (p1.y() - p2.y()) - dy * (p1.x() - p2.x()))
                + std::abs(dx * (p1.y() - p3.y()) - dy * (p1.x() - p3.x()));
        } else {
            distance = std::abs(p1.x() - p2.x()) + std::abs(p1.y() - p2.y()) + std::abs(p1.x() - p3.x())
                + std::abs(p1.y() - p3.y());
            length = 1.;
        }
        return distance < flatnessThreshold * length;
    }
};

} // namespace

bool AliasedFiller::fill(const QPainterPath& path, Qt::FillRule rule, std::uint32_t pixel, const Target& target)
{
    if (path.isEmpty() || target.clip.isEmpty())
        return true;
    buildOutline(path);
    if (elements_.size() < 3)
        return true;
    if (!convertToFixed(target.clip))
        return false;
    std::int64_t minY = points_[0].y, maxY = points_[0].y;
    for (const Point26& p : points_) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    top_ = std::max(target.clip.top(), int((minY + 32) >> 6));
    bottom_ = std::min(target.clip.bottom(), int((maxY - 32) >> 6));
    if (top_ > bottom_)
        return true;
    lines_.clear();
    for (std::size_t c = 0; c < contourStarts_.size(); ++c) {
        const std::size_t first = contourStarts_[c];
        const std::size_t last = c + 1 < contourStarts_.size() ? contourStarts_[c + 1] - 1 : points_.size() - 1;
        for (std::size_t j = first; j < last; ++j)
            addLine(points_[j], points_[j + 1]);
    }
    scan(rule, pixel, target);
    return true;
}

// The path as closed polygons: a moveto that ends the path is dropped, every sub-path is closed
// back to its start, curves become their chords.
void AliasedFiller::buildOutline(const QPainterPath& path)
{
    elements_.clear();
    contourStarts_.clear();
    subpathStart_ = 0;
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i != count - 1)
                moveTo(e);
            break;
        case QPainterPath::LineToElement:
            lineTo(e);
            break;
        case QPainterPath::CurveToElement:
            if (!elements_.empty())
                flatten(elements_.back(), e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    closeSubpath();
}

void AliasedFiller::moveTo(QPointF p)
{
    closeSubpath();
    subpathStart_ = elements_.size();
    contourStarts_.push_back(subpathStart_);
    elements_.push_back(p);
}

void AliasedFiller::closeSubpath()
{
    // QPointF compares within rounding, as the path's own closing does.
    if (!elements_.empty() && elements_.back() != elements_[subpathStart_]) {
        const QPointF start = elements_[subpathStart_];
        elements_.push_back(start);
    }
}

void AliasedFiller::flatten(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    // Halves kept on a stack, the first half on top, each halved at most maximumHalvings times.
    Bezier curves[maximumHalvings + 1];
    int levels[maximumHalvings + 1];
    curves[0] = {p1, p2, p3, p4};
    levels[0] = maximumHalvings;
    int top = 0;
    while (top >= 0) {
        Bezier& b = curves[top];
        if (levels[top] == 0 || b.isFlat()) {
            elements_.push_back(b.p4);
            --top;
        } else {
            Bezier first, second;
            b.split(first, second);
            curves[top] = second;
            curves[top + 1] = first;
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

bool AliasedFiller::convertToFixed(const QRect& clip)
{
    // Every point a pixel inside the clip's left and right sides: no edge then needs clipping.
    const std::int64_t leftLimit = std::int64_t(clip.left() + 1) * 64, rightLimit = std::int64_t(clip.right()) * 64;
    points_.resize(elements_.size());
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const QPointF p = elements_[i];
        if (!(std::abs(p.x()) < coordinateLimit && std::abs(p.y()) < coordinateLimit))
            return false;
        points_[i] = {qRound(p.x() * 64), qRound(p.y() * 64)};
        if (points_[i].x < leftLimit || points_[i].x > rightLimit)
            return false;
    }
    return true;
}

// An edge crosses the rows whose centres lie below its upper end and not below its lower end; its x
// at each is kept in 16.16 fixed point, half a pixel to the right, so that truncating it gives the
// first pixel whose centre lies right of the edge.
void AliasedFiller::addLine(Point26 a, Point26 b)
{
    int winding = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        winding = -1;
    }
    const int top = std::max(top_, int((a.y + 32) >> 6));
    const int bottom = std::min(bottom_, int((b.y - 32) >> 6));
    if (top > bottom)
        return;
    const std::int64_t startX = fixedOne / 2 + a.x * (1 << 10);
    if (b.x == a.x) {
        lines_.push_back({startX, 0, top, bottom, winding});
        return;
    }
    const double slope = double(b.x - a.x) / double(b.y - a.y);
    const auto delta = std::int64_t(slope * 65536.);
    const std::int64_t rowOffset = std::int64_t(top) * fixedOne + fixedOne / 2 - a.y * (1 << 10);
    lines_.push_back({startX + ((delta * rowOffset) >> 16), delta, top, bottom, winding});
}

namespace {

void fillPixels(std::uint32_t* to, int count, std::uint32_t pixel)
{
    const std::uint64_t two = pixel | std::uint64_t(pixel) << 32;
    for (; count >= 4; count -= 4, to += 4) {
        std::memcpy(to, &two, 8);
        std::memcpy(to + 2, &two, 8);
    }
    for (; count > 0; --count)
        *to++ = pixel;
}

} // namespace

// Row by row, the edges that cross the row sorted by x (nearly sorted already from the row before),
// painting between neighbours where the winding so far is inside.
void AliasedFiller::scan(Qt::FillRule rule, std::uint32_t pixel, const Target& target)
{
    if (lines_.empty())
        return;
    const int mask = rule == Qt::WindingFill ? ~0 : 1;
    std::sort(lines_.begin(), lines_.end(), [](const Line& a, const Line& b) { return a.top < b.top; });
    active_.resize(lines_.size());
    Line** active = active_.data();
    std::size_t count = 0, next = 0;
    for (int y = lines_.front().top; y <= bottom_; ++y) {
        for (; next < lines_.size() && lines_[next].top == y; ++next)
            active[count++] = &lines_[next];
        if (count == 0) {
            if (next == lines_.size())
                break;
            continue;
        }
        for (std::size_t i = 1; i < count; ++i) {
            Line* line = active[i];
            std::size_t j = i;
            for (; j > 0 && line->x < active[j - 1]->x; --j)
                active[j] = active[j - 1];
            active[j] = line;
        }
        auto* row = reinterpret_cast<std::uint32_t*>(target.bits + qsizetype(y) * target.stride);
        int x = 0, winding = 0;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            Line* line = active[i];
            const int crossing = int(line->x >> 16);
            if (winding & mask)
                fillPixels(row + x, crossing - x, pixel);
            x = crossing;
            winding += line->winding;
            if (line->bottom != y) {
                line->x += line->delta;
                active[kept++] = line;
            }
        }
        count = kept;
    }
}
