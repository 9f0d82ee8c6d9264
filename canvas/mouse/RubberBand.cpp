/*
 * Turns mouse tracking into a normalised rectangle and draws it on the page while the button is
 * held. RubberBand::track takes events one by one, spans the band between the fixed press point
 * and the current point, and hands each change to showBand, which wipes the previous outline,
 * scrolls if allowed and strokes the new one. The last drawn band is kept between calls, since it
 * tells what has to be wiped next.
 */
#include "canvas/mouse/RubberBand.h"
#include "canvas/page/GraphicView.h"
#include "canvas/mouse/TrackingEvents.h"
#include "graphics/PSOperations.h"
#include "graphics/VDRect.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include <cmath>

NSRect regionFromCorners(NSPoint a, NSPoint b)
{
    return NSMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

void addPointToRegion(NSPoint p, NSRect* r)
{
    if (!r)
        return;
    // The size grows before the origin moves, because the difference needs the old origin. With x
    // 10 and width 20, a point at 5 gives width 25 and x 5; a point at 35 gives width 25 and
    // leaves x alone.
    if (p.x < r->origin.x) {
        r->size.width += r->origin.x - p.x;
        r->origin.x = p.x;
    } else if (p.x > NSMaxX(*r)) {
        r->size.width += p.x - NSMaxX(*r);
    }
    if (p.y < r->origin.y) {
        r->size.height += r->origin.y - p.y;
        r->origin.y = p.y;
    } else if (p.y > NSMaxY(*r)) {
        r->size.height += p.y - NSMaxY(*r);
    }
}

NSRect getRectFromBBox(float x1, float y1, float x2, float y2)
{
    return regionFromCorners(NSMakePoint(x1, y1), NSMakePoint(x2, y2));
}

NSRect RubberBand::track(Event* press)
{
    Window* window = view_.window();
    const NSPoint anchor = view_.convertPointFromView(press->locationInWindow(), nullptr);
    NSRect band = regionFromCorners(anchor, anchor);
    const bool canScroll = view_.canScroll();
    TrackingEvents events(window);
    if (canScroll)
        events.startPeriodic();

    NSPoint last = anchor;
    NSPoint lastLocation = press->locationInWindow();
    // The release only ends the loop, so a press without a drag returns a zero-sized band at the
    // anchor. Periodic events repeat the last window location, which converts to a new page point
    // once the page has scrolled, so the band keeps growing under a resting mouse.
    for (Ref<Event> e = events.next(TrackingEvents::DragUpOrPeriodicMask, lastLocation); e->type() != NSLeftMouseUp;
         e = events.next(TrackingEvents::DragUpOrPeriodicMask, lastLocation)) {
        const NSPoint n = view_.convertPointFromView(e->locationInWindow(), nullptr);
        if (!(n == last)) {
            band = regionFromCorners(n, anchor);
            showBand(band, n, canScroll);
            last = n;
        }
        lastLocation = e->locationInWindow();
    }
    events.stopPeriodic();
    return band;
}

void RubberBand::showBand(const NSRect& band, NSPoint point, bool canScroll)
{
    Window* window = view_.window();
    // Flushing is held back so that wiping, scrolling and stroking reach the screen as one step.
    if (window)
        window->disableFlushWindow();
    // The wiped area is one unit larger on each side, because the stroke straddles the band's
    // edge.
    if (hasDrawn_)
        view_.drawRect(NSInsetRect(drawn_, -1, -1));
    if (canScroll) {
        view_.scrollRectToVisible(band);
        view_.scrollPointToVisible(point);
    }
    strokeBand(band);
    view_.updateRulers(VDRect::rect(band).get());
    if (window) {
        window->enableFlushWindow();
        window->flushWindow();
    }
    drawn_ = band;
    hasDrawn_ = true;
    PSWait();
}

void RubberBand::strokeBand(const NSRect& rect)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    context->gsave();
    context->setgray(0);
    context->setlinewidth(0);
    context->setdash({2}, 0);
    context->rectstroke(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    context->grestore();
}
