/*
 * A pad on which a drag from the centre chooses an offset. During the drag only an overlay and the
 * controller's fields change; the release stores the offset, reports it through changeOffsets and
 * redraws, and drawRect paints the stored value.
 */
#include "inspectors/MultipleView.h"
#include "graphics/PSOperations.h"
#include "platform/dps/DrawContext.h"
#include <cmath>

QUILLO_DEFINE_CLASS(MultipleView, TrackingPad)

namespace {

constexpr float LightGray = 2.0f / 3.0f;

void lineTo(DrawContext* c, float x, float y, float gray)
{
    c->setgray(gray);
    c->setlinewidth(0);
    c->moveto(0, 0);
    c->lineto(x, y);
    c->stroke();
}

}

void MultipleView::setOffset(float x, float y)
{
    deltaX_ = x;
    deltaY_ = y;
    if (window()) display();
}

MultipleView* MultipleView::setMultController(OffsetPadTarget* controller)
{
    multController_ = controller;
    return this;
}

NSPoint MultipleView::offsetFor(NSPoint p)
{
    // Adding 0.5 before floor rounds to the nearest whole point, with halves going up: 10 units
    // are 3.33 and give 3, while -4.5 units are -1.5 and give -1.
    return NSMakePoint(std::floor(p.x / UnitsPerPoint + 0.5f), std::floor(p.y / UnitsPerPoint + 0.5f));
}

void MultipleView::mouseDown(Event* event)
{
    const Release release = track(event, [this](NSPoint pointer) {
        const NSPoint p = NSMakePoint(pointer.x - centre().x, pointer.y - centre().y);
        drawOverlay([&] {
            lineTo(DrawContext::current(), p.x, p.y, LightGray);
            PScross(p.x, p.y, 8, LightGray, 0);
        });
        const NSPoint offset = offsetFor(p);
        if (multController_) multController_->updateOffsets(offset.x, offset.y);
    });
    const NSPoint offset = offsetFor(NSMakePoint(release.up.x - centre().x, release.up.y - centre().y));
    // Stored here as well, so the pad shows the new offset even without a controller.
    deltaX_ = offset.x;
    deltaY_ = offset.y;
    if (multController_) multController_->changeOffsets(offset.x, offset.y);
    if (window()) display();
}

void MultipleView::drawRect(NSRect)
{
    DrawContext* c = DrawContext::current();
    if (!c) return;
    c->gsave();
    drawBezel();
    // From here on the origin is the centre, where lineTo starts its line.
    c->translate(centre().x, centre().y);
    const float h = bounds().size.height;
    c->setgray(LightGray);
    c->setlinewidth(0);
    c->moveto(-h / 3, 0);
    c->lineto(h / 3, 0);
    c->moveto(0, -h / 3);
    c->lineto(0, h / 3);
    c->stroke();
    const float x = UnitsPerPoint * deltaX_, y = UnitsPerPoint * deltaY_;
    lineTo(c, x, y, 0);
    PScross(x, y, 8, 0, 0);
    c->grestore();
}
