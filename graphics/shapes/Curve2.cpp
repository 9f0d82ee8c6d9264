#include "graphics/shapes/Curve2.h"
#include "graphics/PSOperations.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(Curve2, Line)
QUILLO_ARCHIVABLE(Curve2, Line::ClassVersion)

void Curve2::setRadius(float percentage)
{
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
    const int oldCode = code;
    NSRect& r = bounds_;
    if ((code & 12) == 12) {
        r.size.width = p.x - r.origin.x;
    } else if ((code & 4) == 0) {
        r.size.width += r.origin.x - p.x;
        r.origin.x = p.x;
    }
    if (r.size.width <= 0 && ((code & 12) == 12 || (code & 4) == 0)) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
        code = (code & 12) == 12 ? code & ~12 : code | 12;
    }
    const bool top = (code & 3) == 3, bottom = (code & 1) == 0;
    if (top)
        r.size.height = p.y - r.origin.y;
    else if (bottom) {
        r.size.height += r.origin.y - p.y;
        r.origin.y = p.y;
    }
    if (r.size.height <= 0 && (top || bottom)) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
        code = top ? code & ~3 : code | 3;
        up_ = !up_;
    }
    if (code != LowerLeftKnob) {
        code &= 15;
        if (code == 0)
            code = LowerLeftKnob;
    }
    recalcOuterBounds();
    followCornerMove(oldCode, code);
    return code;
}

void Curve2::mirror(bool horizontally)
{
    Line::mirror(horizontally);
    if (!horizontally)
        up_ = !up_;
}

void Curve2::drawLine() { drawElbow(bounds_, isDownhill(), bendsUp()); }

float Curve2::arrowAngle(int code) const { return elbowArrowAngle(code, bendsUp()); }

void Curve2::drawElbow(const NSRect& box, bool downhill, bool up)
{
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
