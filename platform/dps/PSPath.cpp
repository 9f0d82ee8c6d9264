#include "platform/dps/PSPath.h"
#include <cmath>

void PSPath::appendClosedOutline(const QPainterPath& outline)
{
    bool open = false;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element& e = outline.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (open)
                closePath();
            moveTo(e);
            open = true;
            break;
        case QPainterPath::LineToElement:
            lineTo(e);
            break;
        case QPainterPath::CurveToElement:
            curveTo(e, outline.elementAt(i + 1), outline.elementAt(i + 2));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (open)
        closePath();
}

namespace {

QPointF bezierPoint(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double t)
{
    double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// The part of v along the direction of tangent; nothing when the tangent has no length.
QPointF alongTangent(QPointF v, QPointF tangent)
{
    double length = QPointF::dotProduct(tangent, tangent);
    return length > 0 ? tangent * (QPointF::dotProduct(v, tangent) / length) : QPointF();
}

} // namespace

void PSPath::flattenCurve(PSPath& out, QPointF p0, QPointF p1, QPointF p2, QPointF p3, double flatness)
{
    // As the PostScript interpreter flattens: 2^k chords of equal steps in the curve's parameter,
    // enough that three quarters of the second differences of the control points (which bound how
    // far a chord strays from the curve) stay within the flatness, halved for a curve that spans
    // less than 16 pixels; and at each end a short chord along the end's tangent, a quarter of the
    // way the neighbouring point reaches along it, so the path leaves and meets its ends in their
    // directions.
    QPointF span = p3 - p0;
    if (std::abs(span.x()) < 16 && std::abs(span.y()) < 16)
        flatness /= 2;
    QPointF d0 = p0 - 2 * p1 + p2, d1 = p1 - 2 * p2 + p3;
    double bend = std::max(std::abs(d0.x()), std::abs(d1.x())) + std::max(std::abs(d0.y()), std::abs(d1.y()));
    int steps = 1;
    for (double q = std::ceil(0.75 * bend / flatness); q > 1 && steps < 1024; q = std::floor((q + 3) / 4))
        steps *= 2;
    QPointF first = steps > 1 ? bezierPoint(p0, p1, p2, p3, 1.0 / steps) : p3;
    QPointF start = p0 + alongTangent(first - p0, p1 - p0) / 4;
    out.lineTo(start);
    for (int i = 1; i < steps; ++i)
        out.lineTo(bezierPoint(p0, p1, p2, p3, double(i) / steps));
    QPointF last = steps > 1 ? bezierPoint(p0, p1, p2, p3, double(steps - 1) / steps) : start;
    out.lineTo(p3 + alongTangent(last - p3, p2 - p3) / 4);
    out.lineTo(p3);
}

PSPath PSPath::flattened(double flatness) const
{
    flatness = std::max(flatness, 0.01);
    PSPath out;
    QPointF last;
    for (const Element& e : elements_) {
        switch (e.type) {
        case ElementType::MoveTo:
            out.moveTo(e.points[0]);
            break;
        case ElementType::LineTo:
            out.lineTo(e.points[0]);
            break;
        case ElementType::CurveTo:
            flattenCurve(out, last, e.points[0], e.points[1], e.points[2], flatness);
            break;
        case ElementType::ClosePath:
            out.closePath();
            break;
        }
        last = e.type == ElementType::ClosePath ? out.currentPoint() : e.points[e.type == ElementType::CurveTo ? 2 : 0];
    }
    return out;
}

QPainterPath PSPath::toPainterPath(Qt::FillRule rule) const
{
    QPainterPath path;
    path.setFillRule(rule);
    for (const Element& e : elements_) {
        switch (e.type) {
        case ElementType::MoveTo:
            path.moveTo(e.points[0]);
            break;
        case ElementType::LineTo:
            path.lineTo(e.points[0]);
            break;
        case ElementType::CurveTo:
            path.cubicTo(e.points[0], e.points[1], e.points[2]);
            break;
        case ElementType::ClosePath:
            path.closeSubpath();
            break;
        }
    }
    return path;
}

QRectF PSPath::controlPointBounds() const
{
    bool first = true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Element& e : elements_) {
        int count = e.type == ElementType::CurveTo ? 3 : e.type == ElementType::ClosePath ? 0 : 1;
        for (int i = 0; i < count; ++i) {
            QPointF p = e.points[i];
            if (first) {
                x0 = x1 = p.x();
                y0 = y1 = p.y();
                first = false;
            } else {
                x0 = std::min(x0, p.x());
                x1 = std::max(x1, p.x());
                y0 = std::min(y0, p.y());
                y1 = std::max(y1, p.y());
            }
        }
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

bool PSPath::isRectangle(QRectF* rect) const
{
    // moveto, three or four linetos, closepath; every edge horizontal or vertical.
    size_t n = elements_.size();
    if (n < 5 || n > 6 || elements_[0].type != ElementType::MoveTo || elements_[n - 1].type != ElementType::ClosePath)
        return false;
    std::vector<QPointF> corners{elements_[0].points[0]};
    for (size_t i = 1; i + 1 < n; ++i) {
        if (elements_[i].type != ElementType::LineTo)
            return false;
        corners.push_back(elements_[i].points[0]);
    }
    if (corners.size() == 5) {
        if (corners[4] != corners[0])
            return false;
        corners.pop_back();
    }
    if (corners.size() != 4)
        return false;
    // The second and fourth corners must be the two other corners of the box spanned by the first
    // and the third.
    QPointF c0 = corners[0], c2 = corners[2];
    QPointF p(c0.x(), c2.y()), q(c2.x(), c0.y());
    bool boxed = (corners[1] == p && corners[3] == q) || (corners[1] == q && corners[3] == p);
    if (!boxed)
        return false;
    *rect = QRectF(corners[0], corners[2]).normalized();
    return true;
}
