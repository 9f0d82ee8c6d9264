/*
 * Turns drags on the shadow and skew pads into a pair of shear factors and draws that pair. A
 * press goes through the base class's track loop, where each step becomes an offset from the
 * centre and then a pair, which goes to the controller's fields; only the release or a
 * Command-click calls setShearAndDisplay. The two subclasses supply the sign of the offset, the
 * guides and the marks.
 */
#include "inspectors/effects/ShearPad.h"
#include "graphics/PSOperations.h"
#include "inspectors/effects/ShearInspector.h"
#include "platform/appkit/events/Event.h"
#include "platform/dps/DrawContext.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ShearPad, TrackingPad)
QUILLO_DEFINE_CLASS(ShadowView, ShearPad)
QUILLO_DEFINE_CLASS(SkewView, ShearPad)

namespace {
constexpr float PadLightGray = 2.0f / 3.0f;
}

void ShearPad::setShear(float x, float y)
{
    xShear_ = x;
    yShear_ = y;
    if (window()) display();
}

NSPoint ShearPad::pairFor(NSPoint q)
{
    return NSMakePoint(q.x / ShearUnit, q.y == 0 ? 0.01f : q.y / ShearUnit);
}

void ShearPad::mouseDown(Event* event)
{
    if (event->modifierFlags() & NSCommandKeyMask) {
        const NSPoint pair = commandPair();
        setShear(pair.x, pair.y);
        if (controller_) controller_->setShearAndDisplay(pair.x, pair.y);
        return;
    }
    const Release release = track(event, [this](NSPoint p) {
        const NSPoint q = offsetOf(p);
        const NSPoint pair = pairFor(q);
        // The members are set directly, without setShear, because drawOverlay already redraws the
        // pad.
        xShear_ = pair.x;
        yShear_ = pair.y;
        drawOverlay([&] { drawMarks(q, PadLightGray); });
        if (controller_) controller_->setShear(pair.x, pair.y);
    });
    // Without a drag, lastDrag is the press point, so a plain click still sets a pair. The redraw
    // in setShear replaces the light gray overlay.
    const NSPoint pair = pairFor(offsetOf(release.lastDrag));
    setShear(pair.x, pair.y);
    if (controller_) controller_->setShearAndDisplay(pair.x, pair.y);
}

void ShearPad::drawRect(NSRect)
{
    DrawContext* c = DrawContext::current();
    if (!c) return;
    c->gsave();
    drawBezel();
    c->translate(centre().x, centre().y);
    c->setgray(PadLightGray);
    c->setlinewidth(0);
    drawGuides();
    // This is pairFor reversed: the pair (0.5, -1) puts the marks at (15, -30), level with the
    // lower guide.
    drawMarks(NSMakePoint(ShearUnit * xShear_, ShearUnit * yShear_), 0);
    c->grestore();
}

void ShearPad::strokeLine(float x0, float y0, float x1, float y1)
{
    DrawContext* c = DrawContext::current();
    c->moveto(x0, y0);
    c->lineto(x1, y1);
    c->stroke();
}

void ShadowView::drawGuides()
{
    strokeLine(-30, 30, 30, 30);
    strokeLine(-30, -30, 30, -30);
    strokeLine(0, -60, 0, 60);
    strokeLine(-90, 0, 90, 0);
}

void ShadowView::drawMarks(NSPoint q, float gray)
{
    PSarrow(q.x, q.y, 5, gray, 0);
    PSsun(-q.x, -q.y, 0);
}

void SkewView::drawGuides()
{
    strokeLine(-80, 0, 80, 0);
    strokeLine(0, -60, 0, 60);
    strokeLine(-30, 30, 30, 30);
    strokeLine(-30, -30, 30, -30);
}

void SkewView::drawMarks(NSPoint q, float gray)
{
    DrawContext::current()->setgray(gray);
    DrawContext::current()->setlinewidth(0);
    PSskewbox2(q.x, q.y, 20, 40, 3);
}
