/*
 * Works out corner codes, hit distance and angle snapping for a stroke along a diagonal of a box.
 * It keeps no state; a line asks the two corner move functions with the same pair of codes, so
 * that its diagonal and its start stay in step.
 */
#include "graphics/shapes/LineDiagonal.h"
#include "graphics/KnobCodes.h"
#include "platform/appkit/events/Event.h"
#include "platform/foundation/Pi.h"
#include <cmath>

int LineDiagonal::oppositeCorner(int code)
{
    switch (code) {
    case KnobCodes::LowerRightKnob: return KnobCodes::UpperLeftKnob;
    case KnobCodes::UpperLeftKnob: return KnobCodes::LowerRightKnob;
    case KnobCodes::UpperRightKnob: return KnobCodes::LowerLeftKnob;
    case KnobCodes::LowerLeftKnob: return KnobCodes::UpperRightKnob;
    default: return code;
    }
}

int LineDiagonal::mirroredCorner(int code, bool horizontally)
{
    switch (code) {
    case KnobCodes::LowerLeftKnob: return horizontally ? KnobCodes::LowerRightKnob : KnobCodes::UpperLeftKnob;
    case KnobCodes::LowerRightKnob: return horizontally ? KnobCodes::LowerLeftKnob : KnobCodes::UpperRightKnob;
    case KnobCodes::UpperLeftKnob: return horizontally ? KnobCodes::UpperRightKnob : KnobCodes::LowerLeftKnob;
    case KnobCodes::UpperRightKnob: return horizontally ? KnobCodes::UpperLeftKnob : KnobCodes::LowerRightKnob;
    default: return code;
    }
}

bool LineDiagonal::turnsAfterCornerMove(int oldCode, int newCode)
{
    // Lower left to lower right crosses one side and turns the diagonal; lower left to upper right
    // crosses both and keeps it.
    const bool crossedBoth = oldCode == oppositeCorner(newCode) && oldCode != newCode;
    return newCode != oldCode && !crossedBoth;
}

int LineDiagonal::startAfterCornerMove(int start, int oldCode, int newCode)
{
    // If the start is upper right and lower left is dragged to lower right, the fixed end has
    // become the upper left, the opposite of the new code.
    return oldCode == start ? newCode : oppositeCorner(newCode);
}

bool LineDiagonal::hits(NSPoint p, const NSRect& box, bool downhill, float lineWidth, float tolerance)
{
    const float t = lineWidth + tolerance;
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    NSRect area = box;
    // A flat or upright box would leave hardly any area to hit: 100 by 0 with t at 7 becomes 14
    // high.
    if (w < t) {
        area.origin.x -= t;
        area.size.width += 2 * t;
    }
    if (h < t) {
        area.origin.y -= t;
        area.size.height += 2 * t;
    }
    if (!NSPointInRect(p, area))
        return false;
    const double dx = p.x - x;
    const double dy = downhill ? h - (p.y - y) : p.y - y;
    double distance;
    if (dx == 0 || w == 0) {
        distance = std::fabs(dx);
    } else {
        const double alpha = std::atan(double(h) / w), beta = std::atan(dy / dx);
        // The distance from the left end times the sine of the angle to the stroke is the distance
        // to the endless line; the area test above keeps it near the box.
        distance = std::sqrt(dx * dx + dy * dy) * std::sin(std::fabs(alpha - beta));
    }
    return distance - t <= lineWidth;
}

void LineDiagonal::snapToAngle(NSRect& box, int code, float ratio)
{
    const double w = box.size.width, h = box.size.height;
    const double length = std::sqrt(w * w + h * h);
    // 100 by 30 lies at 16.7 degrees and is 104.4 long; it snaps to 15 degrees, which gives 101 by
    // 27.
    const double angle = std::floor(std::atan2(h, w) * 180 / Pi / 15 + 0.5) * 15 * Pi / 180;
    float width = float(std::floor(std::cos(angle) * length + 0.5));
    float height = float(std::floor(std::sin(angle) * length + 0.5));
    if (ratio == AxisRatio) {
        if (height < width)
            height = 0;
        else
            width = 0;
    }
    // From 100 by 30 to 101 by 27, dw is -1 and dh is 3; moving the origin by them keeps the right
    // edge still for a left knob and the top edge for a lower one.
    const float dw = box.size.width - width, dh = box.size.height - height;
    if (code == KnobCodes::UpperLeftKnob || code == KnobCodes::LowerLeftKnob)
        box.origin.x += dw;
    if (code == KnobCodes::LowerLeftKnob || code == KnobCodes::LowerRightKnob)
        box.origin.y += dh;
    box.size = NSMakeSize(width, height);
}

bool LineDiagonal::constraintFor(unsigned modifierFlags, float* ratio)
{
    // Shift is tested first and wins when both keys are held.
    if (modifierFlags & NSShiftKeyMask) {
        *ratio = AxisRatio;
        return true;
    }
    *ratio = 0;
    return modifierFlags & NSAlternateKeyMask;
}
