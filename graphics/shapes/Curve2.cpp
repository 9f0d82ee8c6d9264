/*
 * Draws an elbow that bends through a corner of its box, and keeps the bend right when the box is
 * turned over. Two facts choose the stroke: which diagonal the line follows and which way it
 * bends. The stroke and arrow functions are static and take the bend as an argument, so CurveUp
 * can use them without being a Curve2.
 */
#include "graphics/shapes/Curve2.h"
#include "graphics/KnobGeometry.h"
#include "graphics/PSOperations.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(Curve2, Line)
QUILLO_ARCHIVABLE(Curve2, Line::ClassVersion)

void Curve2::setRadius(float percentage)
{
    // The percentage is stored as a length: 25 on an 80 by 40 box gives 10. Moving a corner later
    // does not recompute it.
    const float smaller = std::min(bounds_.size.width, bounds_.size.height);
    if (smaller != 0)
        radius_ = smaller * percentage / 100;
}

Graphic::Geometry Curve2::geometry() const
{
    Geometry g = Line::geometry();
    g.up = up_;
    return g;
}

void Curve2::setGeometry(const Geometry& geometry)
{
    Line::setGeometry(geometry);
    up_ = geometry.up;
}

// The named sides follow the point as they would unrotated; a side that crosses the other turns the
// box over, and turning it over vertically flips the bend.
int Curve2::moveCorner(int code, NSPoint p, bool)
{
    // Moves the bounds in place and answers the knob that the dragged one has become. Comparing it
    // with the old code is what shows that the box turned over.
    const int newCode = KnobGeometry::moveEdges(bounds_, code, p, 0);
    if (KnobGeometry::turnedOverVertically(code, newCode))
        up_ = !up_;
    recalcOuterBounds();
    followCornerMove(code, newCode);
    return newCode;
}

void Curve2::mirror(bool horizontally)
{
    Line::mirror(horizontally);
    if (!horizontally)
        up_ = !up_;
}

// Asks bendsUp() and not the field, so that Curve can fix its bend by overriding it.
void Curve2::drawLine() { drawElbow(bounds_, isDownhill(), bendsUp()); }

float Curve2::arrowAngle(int code) const { return elbowArrowAngle(code, bendsUp()); }

void Curve2::drawElbow(const NSRect& box, bool downhill, bool up)
{
    // Both control points lie on the same corner, so the curve leaves along one side and arrives
    // along the other. Uphill with up clear, a 100 by 50 box at the origin runs from (0, 0)
    // through control points at (0, 50) to (100, 50).
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    if (!up && !downhill)
        PSCurve(x, y, x, y + h, x, y + h, x + w, y + h);
    else if (!up)
        PSCurve(x, y + h, x + w, y + h, x + w, y + h, x + w, y);
    else if (!downhill)
        PSCurve(x, y, x + w, y, x + w, y, x + w, y + h);
    else
        PSCurve(x, y + h, x, y, x, y, x + w, y);
}

float Curve2::elbowArrowAngle(int code, bool up)
{
    // The arrow points outward along the side the elbow follows at that end. At the upper right it
    // is 0 when the curve comes along the top and 90 when it comes up the right side.
    switch (code) {
    case UpperRightKnob: return up ? 90 : 0;
    case LowerLeftKnob: return up ? 180 : -90;
    case UpperLeftKnob: return up ? 90 : 180;
    case LowerRightKnob: return up ? 0 : -90;
    default: return 0;
    }
}

void Curve2::encodeWithCoder(Archiver& coder) const
{
    Line::encodeWithCoder(coder);
    coder.encodeValues("cf", up_, radius_);
}

void Curve2::initWithCoder(Unarchiver& coder)
{
    Line::initWithCoder(coder);
    coder.decodeValues("cf", &up_, &radius_);
}
