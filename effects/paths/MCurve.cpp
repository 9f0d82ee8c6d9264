/*
 * Draws a line as a single bent cubic inside its bounds box, running between opposite corners and
 * bulging toward a third. Two facts choose the shape: whether the line runs downhill, and up_, the
 * side of the bulge. leftToRight turns them into control points, which drawLine feeds to the
 * stroke, fill and outline methods and localStroke puts in stroke order. arrowAngle repeats the
 * same four cases by hand, so the two must change together. Moves, geometry copies and the archive
 * all carry up_ along with the box.
 */
#include "effects/paths/MCurve.h"
#include "graphics/shapes/Curve2.h"
#include "graphics/shapes/LineDiagonal.h"
#include "graphics/KnobGeometry.h"
#include "graphics/PSOperations.h"
#include "platform/appkit/events/Event.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(MCurve, MLine)
QUILLO_ARCHIVABLE(MCurve, MetaGraphic::ClassVersion)

static const bool mCurveTwinRegistered = (Graphic::setPlainGraphic(MCurve::staticClass(), Curve2::staticClass()), true);

QString MCurve::title() const { return localized(QStringLiteral("vorlanLib"), QStringLiteral("Curve")); }

int MCurve::startStrokeClockwise() const
{
    if (up_)
        return isDownhill() ? 3 : 2;
    return isDownhill() ? 1 : 0;
}

Graphic::Geometry MCurve::geometry() const
{
    Geometry g = MLine::geometry();
    g.up = up_;
    return g;
}

void MCurve::setGeometry(const Geometry& geometry)
{
    up_ = geometry.up;
    MLine::setGeometry(geometry);
}

// ---- The path

std::array<NSPoint, 4> MCurve::leftToRight() const
{
    // Points are relative to the box's origin, and the last control coincides with the end point.
    // When up_ is set the bulge goes to a bottom corner, otherwise to a top one: an uphill 40 by
    // 20 box with up_ set bends through (40, 0).
    const float w = bounds_.size.width, h = bounds_.size.height;
    if (up_ && isDownhill())
        return {NSMakePoint(0, h), NSMakePoint(0, 0), NSMakePoint(w, 0), NSMakePoint(w, 0)};
    if (up_)
        return {NSMakePoint(0, 0), NSMakePoint(w, 0), NSMakePoint(w, h), NSMakePoint(w, h)};
    if (isDownhill())
        return {NSMakePoint(0, h), NSMakePoint(w, h), NSMakePoint(w, 0), NSMakePoint(w, 0)};
    return {NSMakePoint(0, 0), NSMakePoint(0, h), NSMakePoint(w, h), NSMakePoint(w, h)};
}

// After a reversal the doubled point comes first, so the first two points coincide and give no
// start direction.
std::array<NSPoint, 4> MCurve::localStroke() const
{
    std::array<NSPoint, 4> stroke = leftToRight();
    if (startCorner_ == LowerRightKnob || startCorner_ == UpperRightKnob)
        std::reverse(stroke.begin(), stroke.end());
    return stroke;
}

void MCurve::drawLine()
{
    const std::array<NSPoint, 4> c = leftToRight();
    PSCurvePath(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y);
    if (closePath())
        VDclosepath();
}

void MCurve::drawOutlineLook()
{
    drawLine();
    VDstroke();
}

void MCurve::drawPath() { drawLine(); }

void MCurve::drawPathAndStroke()
{
    drawLine();
    VDstroke();
    if (lineArrow() != 0)
        drawArrow();
}

void MCurve::drawPathAndFill()
{
    drawLine();
    VDfill();
}

// Angles in degrees point outward along the curve's end: an uphill curve with up_ set reaches the
// upper right corner vertically, hence 90, and leaves the lower left one horizontally, hence 180.
float MCurve::arrowAngle(int code) const
{
    if (up_) {
        if (isDownhill())
            return code == UpperLeftKnob ? 90 : 0;
        return code == UpperRightKnob ? 90 : code == LowerLeftKnob ? 180 : 0;
    }
    if (isDownhill())
        return code == UpperLeftKnob ? 180 : code == LowerRightKnob ? -90 : 0;
    return code == LowerLeftKnob ? -90 : 0;
}

// A percentage of the shorter side: 50 on an 80 by 40 box gives 20. A zero side or a non-finite
// percentage keeps the old radius.
void MCurve::setRadius(float percentage)
{
    const float smaller = std::min(bounds_.size.width, bounds_.size.height);
    if (smaller != 0 && std::isfinite(percentage))
        radial_.radius = smaller * percentage / 100;
}

// ---- Hits and corner moves

bool MCurve::hit(NSPoint p)
{
    // The whole box counts as a hit, not just the stroke.
    return isActive() && !isLocked() && isVisible() && NSPointInRect(p, bounds_);
}

// The named sides follow the point; a side that crosses the other turns the box over, and turning it
// over vertically turns the bulge over too.
int MCurve::moveCorner(int code, NSPoint p, bool)
{
    const int newCode = KnobGeometry::moveEdges(bounds_, code, p, 0);
    if (KnobGeometry::turnedOverVertically(code, newCode))
        up_ = !up_;
    followCornerMove(code, newCode);
    drawRect_ = bounds_;
    return newCode;
}

// The ratio is width over height, and the edge opposite the dragged one stays put.
void MCurve::constrainCorner(int code, float ratio)
{
    NSRect& r = bounds_;
    if (r.size.width == 0 || r.size.height == 0 || ratio == 0 || !std::isfinite(ratio)
        || r.size.width / r.size.height == ratio)
        return;
    if (code == LowerLeftKnob)
        code = 0;
    switch (code) {
    case LeftKnob:
    case RightKnob: {
        const float width = ratio * r.size.height;
        if (code == LeftKnob)
            r.origin.x += r.size.width - width;
        r.size.width = width;
        break;
    }
    case BottomKnob:
    case TopKnob: {
        const float height = r.size.width / ratio;
        if (code == BottomKnob)
            r.origin.y += r.size.height - height;
        r.size.height = height;
        break;
    }
    default: {
        // A corner becomes whichever of its sides shrinks the box. With ratio 1, a 200 by 100 box
        // dragged by its lower left corner is too wide, so LeftKnob cuts the width to 100 and
        // moves the origin right by 100.
        const bool tooWide = r.size.width / r.size.height > ratio;
        const bool onRight = (code & 12) == 12, onTop = (code & 3) == 3;
        constrainCorner(tooWide ? (onRight ? RightKnob : LeftKnob) : (onTop ? TopKnob : BottomKnob), ratio);
        return;
    }
    }
    r = NSIntegralRect(r);
    drawRect_ = bounds_;
}

bool MCurve::constraintFor(unsigned modifierFlags, float* ratio) const
{
    *ratio = 1;
    return modifierFlags & (NSShiftKeyMask | NSAlternateKeyMask);
}

// ---- Archive

void MCurve::encodeWithCoder(Archiver& coder) const
{
    MLine::encodeWithCoder(coder);
    coder.encodeValues("cf", up_, radial_.radius);
}

void MCurve::initWithCoder(Unarchiver& coder)
{
    MLine::initWithCoder(coder);
    float radius = 0;
    coder.decodeValues("cf", &up_, &radius);
    // The explicit finite test is needed because NaN would pass the size comparison.
    if (!std::isfinite(radius) || std::fabs(radius) > MaxOffset)
        coder.raiseDamaged(QStringLiteral("a curve's bend of %1").arg(double(radius)));
    radial_.radius = radius;
}
