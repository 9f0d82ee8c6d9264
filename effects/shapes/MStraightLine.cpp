/*
 * Keeps an effect line horizontal or vertical by deriving its far end from the longer side of its
 * box. Nearly every method first asks whether a rotation is set and, if so, leaves the work to
 * MLine. Otherwise drawing, arrows, handles and knob points all use farEnd, while startCorner_
 * records which of the two ends the line starts from.
 */
#include "effects/shapes/MStraightLine.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "graphics/shapes/StraightLine.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/StringTable.h"
#include <algorithm>
#include <cmath>
#include <utility>

QUILLO_DEFINE_CLASS(MStraightLine, MLine)
QUILLO_ARCHIVABLE(MStraightLine, MetaGraphic::ClassVersion)

QString MStraightLine::title() const { return localized(QStringLiteral("vorlanLib"), QStringLiteral("Straight Line")); }

int MStraightLine::cornerMask() const
{
    return rotated() ? MLine::cornerMask() : (1 << LowerLeftKnob | 1 << UpperRightKnob);
}

NSPoint MStraightLine::farEnd() const
{
    // A box of 80 by 1 gives (80, 0), one of 1 by 80 gives (0, 80). Equal sides take the second
    // branch.
    return bounds_.size.width > bounds_.size.height ? NSMakePoint(bounds_.size.width, 0)
                                                    : NSMakePoint(0, bounds_.size.height);
}

std::array<NSPoint, 4> MStraightLine::localStroke() const
{
    if (rotated())
        return MLine::localStroke();
    NSPoint a = NSMakePoint(0, 0), b = farEnd();
    // The stroke runs from start to end, so the points trade places when the start is the far end.
    // Doubling each end keeps a curve through the four points straight.
    if (startCorner_ == UpperRightKnob)
        std::swap(a, b);
    return {a, a, b, b};
}

// Unrotated, the line runs along the longer side and starts at whichever end the start point is.
void MStraightLine::setEnds(NSPoint start, NSPoint end)
{
    if (rotated()) {
        MLine::setEnds(start, end);
        return;
    }
    // The box has to be set first, since isVertical reads it below.
    bounds_ = NSMakeRect(std::min(start.x, end.x), std::min(start.y, end.y), std::fabs(end.x - start.x),
                         std::fabs(end.y - start.y));
    const NSPoint a = toLocal(start), b = toLocal(end);
    // Only the coordinate along the line decides; equal coordinates count as starting at the
    // origin.
    const bool startsLow = isVertical() ? a.y <= b.y : a.x <= b.x;
    startCorner_ = startsLow ? LowerLeftKnob : UpperRightKnob;
    setDownhill(false);
    getReadyToDisplay();
}

void MStraightLine::drawLine()
{
    if (rotated()) {
        MLine::drawLine();
        return;
    }
    const NSPoint end = farEnd();
    PSLine(0, 0, end.x, end.y);
}

void MStraightLine::drawPath()
{
    if (rotated()) {
        MLine::drawPath();
        return;
    }
    const NSPoint end = farEnd();
    VDmoveline(0, 0, end.x, end.y);
}

void MStraightLine::drawArrow()
{
    if (rotated()) {
        MLine::drawArrow();
        return;
    }
    const int arrow = lineArrow();
    // Written as the test in farEnd, so that angle and end point agree for a square box too.
    const bool vertical = !(bounds_.size.width > bounds_.size.height);
    const NSPoint end = farEnd();
    // Value 1 leaves out the arrow at the line's end, value 2 the one at its start, and other
    // values draw both. With value 1 and the start at LowerLeftKnob, this test fails and only the
    // arrow at the origin is drawn.
    if ((arrow != 1 && startCorner_ == LowerLeftKnob) || (arrow != 2 && startCorner_ == UpperRightKnob))
        PSArrow(end.x, end.y, vertical ? 90 : 0);
    if ((arrow != 1 && startCorner_ == UpperRightKnob) || (arrow != 2 && startCorner_ == LowerLeftKnob))
        PSArrow(0, 0, vertical ? -90 : 180);
}

void MStraightLine::drawHandles()
{
    if (rotated()) {
        MLine::drawHandles();
        return;
    }
    const NSPoint end = farEnd();
    // The far end serves as the size, so the thickness is dropped: a box of 80 by 1 gets its knobs
    // on a rectangle of 80 by 0.
    drawKnobs(NSMakeRect(bounds_.origin.x, bounds_.origin.y, end.x, end.y), cornerMask(),
              ApplicationServices::shared().usableZoom());
}

NSPoint MStraightLine::knobPoint(int code) const
{
    if (rotated())
        return MLine::knobPoint(code);
    const NSPoint end = code == UpperRightKnob ? farEnd() : NSMakePoint(0, 0);
    return NSMakePoint(bounds_.origin.x + end.x, bounds_.origin.y + end.y);
}

int MStraightLine::moveCorner(int code, NSPoint point, bool constrain)
{
    if (rotated())
        return MLine::moveCorner(code, point, constrain);
    // moveEnd may change the box and the start corner, and the knob code it answers goes back to
    // the caller. The constrain flag plays no part here.
    code = StraightLine::moveEnd(bounds_, &startCorner_, code, point);
    drawRect_ = bounds_;
    return code;
}

void MStraightLine::constrainCorner(int code, float ratio)
{
    // Unrotated, a ratio is ignored, because one side is only the thickness.
    if (rotated())
        MLine::constrainCorner(code, ratio);
}

void MStraightLine::sizeTo(float width, float height)
{
    if (rotated()) {
        MLine::sizeTo(width, height);
        return;
    }
    // The longer side becomes the length: 120 by 30 turns into 120 by 1, and 30 by 30 into 1 by
    // 30.
    if (width > height)
        MLine::sizeTo(width, 1);
    else
        MLine::sizeTo(1, height);
}

void MStraightLine::changeOverSample(bool flag)
{
    // Only switching on is refused; switching off goes through for every outline.
    if (flag && !rotated() && !useNeon() && outWidth() <= 2)
        return;
    MLine::changeOverSample(flag);
}
