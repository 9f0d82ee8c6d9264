/*
 * Finds the selection knob under a point and reshapes a box when a knob moves. The bits of the
 * knob code say which sides are meant, and the same side tests serve the moving and the turn-over
 * check. moveEdges may answer another code than it was given, which the caller must use from then
 * on; constrain reads such a code to know which sides stay put.
 */
#include "graphics/KnobGeometry.h"
#include "graphics/Graphic.h"
#include "graphics/KnobCodes.h"
#include "platform/foundation/Pi.h"
#include <cmath>

namespace {


// Both column bits must be set, as in 12, 13 and 15. The middle column (4 and 7) sets one of them
// and names neither left nor right, while 16 has none and counts as left and bottom.
bool namesRightSide(int code) { return (code & 12) == 12; }
bool namesLeftSide(int code) { return (code & 4) == 0; }
bool namesTopSide(int code) { return (code & 3) == 3; }
bool namesBottomSide(int code) { return (code & 1) == 0; }

// A knob square: KNOB_WIDTH x KNOB_HEIGHT with its lower-left corner at (x, y).
NSRect knobSquare(float x, float y)
{
    return NSMakeRect(x, y, Graphic::knobWidth(), Graphic::knobHeight());
}

bool isWhole(float value) { return value == std::floor(value); }

}

int KnobGeometry::knobAt(NSPoint p, const NSRect& box, int mask)
{
    const float x0 = box.origin.x - (Graphic::knobWidth() - 1) / 2;
    const float y0 = box.origin.y - (Graphic::knobHeight() - 1) / 2;
    const float width = box.size.width, height = box.size.height;
    const float hw = width / 2, hh = height / 2;
    // An odd side has its middle on a half, so the knob moves to a whole offset: height 7 gives hh
    // 3.5 and the left and right knobs sit 3 above y0. For width 7 the top knob sits at 3 and the
    // bottom one at 4.
    const float halfY = isWhole(hh) ? 0 : 0.5f;
    const float halfX = isWhole(hw) ? 0 : 0.5f;
    // Where the squares of a small box overlap, the earlier knob in the order wins.
    for (int code : KnobCodes::KnobOrder) {
        if (!KnobCodes::showsKnob(mask, code))
            continue;
        NSRect square;
        switch (code) {
        case KnobCodes::LowerLeftKnob: square = knobSquare(x0, y0); break;
        case KnobCodes::LeftKnob: square = knobSquare(x0, y0 + hh - halfY); break;
        case KnobCodes::UpperLeftKnob: square = knobSquare(x0, y0 + height); break;
        case KnobCodes::TopKnob: square = knobSquare(x0 + hw - halfX, y0 + height); break;
        case KnobCodes::UpperRightKnob: square = knobSquare(x0 + width, y0 + height); break;
        case KnobCodes::RightKnob: square = knobSquare(x0 + width, y0 + hh - halfY); break;
        case KnobCodes::LowerRightKnob: square = knobSquare(x0 + width, y0); break;
        default: square = knobSquare(x0 + hw + halfX, y0); break;
        }
        if (NSPointInRect(p, square))
            return code;
    }
    return KnobCodes::NoHit;
}

int KnobGeometry::moveEdges(NSRect& r, int code, NSPoint p, float rotation)
{
    const bool rotated = rotation != 0;
    const double theta = rotation * SevenPlacePi / 180;
    const double sine = std::sin(theta), cosine = std::cos(theta);

    if (namesRightSide(code) || namesLeftSide(code)) {
        const bool right = namesRightSide(code);
        const float d = right ? p.x - (r.origin.x + r.size.width) : r.origin.x - p.x;
        r.size.width += d;
        if (!right)
            r.origin.x = p.x;
        // The box turns about its centre, and moving a side out by d shifts that centre d / 2
        // along the turned axis, not along x. At 90 degrees, d = 10 on the right side gives dy 5
        // and dx -5.
        if (rotated) {
            const double dy = sine * d / 2, dx = (cosine * d - d) / 2;
            r.origin.y = float(right ? r.origin.y + dy : r.origin.y - dy);
            r.origin.x = float(right ? r.origin.x + dx : r.origin.x - dx);
        }
        // With the right knob, a box from 10 to 30 and the point at 5, d is -25 and the width -5;
        // the box becomes 5 to 10 and code 13 becomes 1.
        if (r.size.width <= 0) {
            r.origin.x += r.size.width;
            r.size.width = -r.size.width;
            code = right ? code & ~12 : code | 12;
        }
    }

    if (namesTopSide(code) || namesBottomSide(code)) {
        const bool top = namesTopSide(code);
        const float d = top ? p.y - (r.origin.y + r.size.height) : r.origin.y - p.y;
        r.size.height += d;
        if (!top)
            r.origin.y = p.y;
        if (rotated) {
            const double dx = sine * d / 2, dy = (cosine * d - d) / 2;
            r.origin.x = float(top ? r.origin.x - dx : r.origin.x + dx);
            r.origin.y = float(top ? r.origin.y + dy : r.origin.y - dy);
        }
        if (r.size.height <= 0) {
            r.origin.y += r.size.height;
            r.size.height = -r.size.height;
            code = top ? code & ~3 : code | 3;
        }
    }

    // Turning over can make 28 of 16, or 0 of 12. The mask brings 28 to 12, and 0 becomes 16
    // because 0 means the body.
    if (code != KnobCodes::LowerLeftKnob) {
        code &= 15;
        if (code == 0)
            code = KnobCodes::LowerLeftKnob;
    }
    return code;
}

bool KnobGeometry::turnedOverVertically(int codeBefore, int codeAfter)
{
    return namesTopSide(codeBefore) != namesTopSide(codeAfter);
}

void KnobGeometry::constrain(NSRect& r, int code, float ratio)
{
    if (r.size.height == 0 || r.size.width == 0 || !(ratio > 0) || !std::isfinite(ratio)
        || r.size.width / r.size.height == ratio)
        return;

    switch (code) {
    case KnobCodes::LowerLeftKnob: case KnobCodes::UpperLeftKnob: case KnobCodes::LowerRightKnob: case KnobCodes::UpperRightKnob: {
        // A corner gives way in the direction that is too long: for ratio 2, 100 x 40 narrows to
        // 80 x 40 and 60 x 40 lowers to 60 x 30.
        const bool tooWide = r.size.width / r.size.height > ratio;
        const bool left = code == KnobCodes::LowerLeftKnob || code == KnobCodes::UpperLeftKnob;
        const bool bottom = code == KnobCodes::LowerLeftKnob || code == KnobCodes::LowerRightKnob;
        constrain(r, tooWide ? (left ? KnobCodes::LeftKnob : KnobCodes::RightKnob) : (bottom ? KnobCodes::BottomKnob : KnobCodes::TopKnob), ratio);
        return;
    }
    case KnobCodes::RightKnob: case KnobCodes::LeftKnob: {
        const float width = ratio * r.size.height;
        if (code == KnobCodes::LeftKnob)
            r.origin.x += r.size.width - width;
        r.size.width = width;
        if (width != 0)
            r = NSIntegralRect(r);
        return;
    }
    case KnobCodes::TopKnob: case KnobCodes::BottomKnob: {
        const float height = r.size.width / ratio;
        if (code == KnobCodes::BottomKnob)
            r.origin.y += r.size.height - height;
        r.size.height = height;
        if (height != 0)
            r = NSIntegralRect(r);
        return;
    }
    default:
        return;
    }
}
