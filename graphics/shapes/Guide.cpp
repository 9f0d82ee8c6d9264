/*
 * Keeps a guide line as a position, a length and a direction, and snaps to it, draws it and tests
 * its knobs. The position is an x for a vertical guide and a y for a horizontal one, and the line
 * runs from 0 to its length. Drawing and hit testing both take the knobs from getKnobRect, so a
 * click matches what is shown.
 */
#include "graphics/shapes/Guide.h"
#include "graphics/Graphic.h"
#include "graphics/PSOperations.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <cmath>

QUILLO_DEFINE_CLASS(Guide, Object)
QUILLO_ARCHIVABLE(Guide, 0)

void Guide::updateSize(const NSSize* size)
{
    // For a size of 600 by 800, a vertical guide becomes 800 long and a horizontal one 600.
    if (size)
        length_ = isVertical_ ? size->height : size->width;
}

void Guide::moveGuideTo(NSPoint point)
{
    location_ = isVertical_ ? point.x : point.y;
}

bool Guide::graphicIsNear(NSPoint point) const
{
    // Despite its name, this is the coordinate across the guide. The length plays no part, so a
    // point beyond either end can still be near.
    const float along = isVertical_ ? point.x : point.y;
    return std::fabs(along - location_) <= SnapDistance;
}

void Guide::getKnobRect(NSRect* rect, bool atEnd) const
{
    if (!rect)
        return;
    const float side = Graphic::knobWidth();
    // Rounding up puts the knob on a whole unit: position 100 with a knob 7 wide gives 96.5, hence
    // 97.
    const float across = std::ceil(location_ - side / 2);
    const float along = atEnd ? length_ - KnobInset : KnobInset;
    *rect = isVertical_ ? NSMakeRect(across, along, side, side) : NSMakeRect(along, across, side, side);
}

bool Guide::hitGuide(NSPoint point) const
{
    NSRect start, end;
    getKnobRect(&start, false);
    getKnobRect(&end, true);
    return NSPointInRect(point, start) || NSPointInRect(point, end);
}

namespace {

// A knob drawn as a raised button: a light face with a white edge above and left, dark below and right.
void drawButton(DrawContext& context, const NSRect& r)
{
    // Three overlapping fills make the edges: the dark one leaves white at the left and top, and
    // the light one leaves dark at the bottom and right.
    context.setgray(1);
    context.rectfill(r.origin.x, r.origin.y, r.size.width, r.size.height);
    context.setgray(1.0 / 3);
    context.rectfill(r.origin.x + 1, r.origin.y, r.size.width - 1, r.size.height - 1);
    context.setgray(2.0 / 3);
    context.rectfill(r.origin.x + 1, r.origin.y + 1, r.size.width - 2, r.size.height - 2);
}

}

// The rectangle is ignored and the whole guide is drawn. The answer is true even without a
// context.
bool Guide::drawInRect(const NSRect&) const
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return true;
    context->gsave();
    context->setrgbcolor(1, 0, 0);
    // In PostScript a width of 0 means the thinnest line the device can draw, at whatever scale.
    context->setlinewidth(0);
    if (isVertical_)
        VDmovelinestroke(location_, 0, location_, length_);
    else
        VDmovelinestroke(0, location_, length_, location_);
    // The start knob is drawn last, so it lies on top when a short guide makes the two overlap.
    for (bool atEnd : {true, false}) {
        NSRect knob;
        getKnobRect(&knob, atEnd);
        drawButton(*context, knob);
    }
    context->grestore();
    return true;
}

bool Guide::isEqual(const Object* other) const
{
    // The cast gives null for a null pointer or another class, and both count as unequal. The
    // floats must match exactly.
    auto* guide = dynamic_cast<const Guide*>(other);
    return guide && guide->location_ == location_ && guide->length_ == length_ && guide->isVertical_ == isVertical_;
}

void Guide::encodeWithCoder(Archiver& coder) const
{
    Object::encodeWithCoder(coder);
    // Position, length and direction must stay in the order initWithCoder reads them.
    coder.encodeValues("ffc", location_, length_, isVertical_);
}

void Guide::initWithCoder(Unarchiver& coder)
{
    Object::initWithCoder(coder);
    coder.decodeValues("ffc", &location_, &length_, &isVertical_);
}
