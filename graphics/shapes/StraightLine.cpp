/*
 * Keeps a line strictly horizontal or vertical by holding one side of its box at 1 and putting the
 * length in the other. Dragging goes through moveEnd(), which may turn the line or swap its ends;
 * drawing, arrow angles and mirroring then read the direction back from the box.
 */
#include "graphics/shapes/StraightLine.h"
#include "graphics/PSOperations.h"
#include "platform/foundation/Archivable.h"
#include <cmath>

QUILLO_DEFINE_CLASS(StraightLine, Line)
QUILLO_ARCHIVABLE(StraightLine, Line::ClassVersion)

int StraightLine::moveCorner(int code, NSPoint p, bool)
{
    // The constrain flag is ignored, as the line is always held to an axis. moveEnd() changes the
    // box directly, so the outer bounds must be recalculated after it.
    code = moveEnd(bounds_, &startCorner_, code, p);
    recalcOuterBounds();
    return code;
}

int StraightLine::moveEnd(NSRect& r, int* startCorner, int code, NSPoint p)
{
    const bool farEnd = code == UpperRightKnob;
    // Distances are measured from the end that is not dragged, and rounding affects only the
    // choice of direction. A tie turns the line vertical.
    const float dx = std::rint(std::fabs(farEnd ? p.x - r.origin.x : r.origin.x + r.size.width - p.x));
    const float dy = std::rint(std::fabs(farEnd ? p.y - r.origin.y : r.origin.y + r.size.height - p.y));
    float* length;
    float* origin;
    if (dx <= dy) {
        length = &r.size.height;
        origin = &r.origin.y;
        r.size.width = 1;
    } else {
        length = &r.size.width;
        origin = &r.origin.x;
        r.size.height = 1;
    }
    const float target = dx <= dy ? p.y : p.x;
    if (farEnd) {
        *length = target - *origin;
    } else {
        *length += *origin - target;
        *origin = target;
    }
    // A negative length means the ends have crossed. From x 10, dragging the far end to 4 gives
    // -6, which becomes origin 4 and length 6; the dragged end is now the origin, hence the new
    // code.
    if (*length < 0) {
        *origin += *length;
        *length = -*length;
        code = farEnd ? LowerLeftKnob : UpperRightKnob;
        *startCorner = *startCorner == LowerLeftKnob ? UpperRightKnob : LowerLeftKnob;
    }
    return code;
}

void StraightLine::sizeTo(float width, float height)
{
    if (width <= height)
        Graphic::sizeTo(1, std::floor(height));
    else
        Graphic::sizeTo(std::floor(width), 1);
}

void StraightLine::drawLine()
{
    const float x = bounds_.origin.x, y = bounds_.origin.y;
    if (isVertical())
        PSLine(x, y, 0, bounds_.size.height);
    else
        PSLine(x, y, bounds_.size.width, 0);
}

float StraightLine::arrowAngle(int code) const
{
    switch (code) {
    case UpperRightKnob: return isVertical() ? 90 : 0;
    case LowerLeftKnob: return isVertical() ? -90 : 180;
    case UpperLeftKnob: return isVertical() ? 90 : 180;
    case LowerRightKnob: return isVertical() ? -90 : 0;
    default: return 0;
    }
}

void StraightLine::getEnds(int* first, int* second) const
{
    *first = LowerLeftKnob;
    *second = UpperRightKnob;
}

NSPoint StraightLine::endPoint(int code) const
{
    const float x = bounds_.origin.x, y = bounds_.origin.y;
    if (code != UpperRightKnob)
        return NSMakePoint(x, y);
    return bounds_.size.width <= bounds_.size.height ? NSMakePoint(x, y + bounds_.size.height)
                                                     : NSMakePoint(x + bounds_.size.width, y);
}

void StraightLine::mirror(bool horizontally)
{
    // True only for a mirror along the line's own direction.
    if (horizontally != isVertical())
        startCorner_ = oppositeCorner(startCorner_);
}
