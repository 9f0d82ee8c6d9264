/*
 * Runs the mouse loop of the effect pads and draws their frame and drag feedback. track pushes the
 * cursor, feeds changed points to the caller's callback and returns where the drag ended; the
 * callback can use drawOverlay to repaint the pad and add marks on top.
 */
#include "inspectors/effects/TrackingPad.h"
#include "app/tools/AppCursor.h"
#include "app/AppVorlanDesign.h"
#include "canvas/mouse/TrackingEvents.h"
#include "platform/appkit/events/Cursor.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"

QUILLO_DEFINE_CLASS(TrackingPad, View)

namespace {

const Cursor& crossHair()
{
    static const Cursor cursor(AppVorlanDesign::crossCursor()->cursor());
    return cursor;
}

}

TrackingPad::Release TrackingPad::track(Event* press, const std::function<void(NSPoint)>& dragged)
{
    crossHair().push();
    Window* w = window();
    if (w) w->setAcceptsMouseMovedEvents(true);
    Release release{convertPointFromView(press->locationInWindow(), nullptr), {}};
    release.up = release.lastDrag;
    bool drawn = false;
    NSPoint drawnAt{};
    TrackingEvents events(w);
    Ref<Event> e;
    while ((e = events.next(TrackingEvents::DragOrUpMask)) && e->type() != NSLeftMouseUp) {
        const NSPoint p = convertPointFromView(e->locationInWindow(), nullptr);
        release.lastDrag = p;
        // The drawn flag lets the first drag through even at (0, 0), the initial value of drawnAt.
        if (drawn && p == drawnAt) continue;
        drawn = true;
        drawnAt = p;
        // Flushing is held back so that the repaint and the marks drawn over it reach the screen
        // together.
        if (w) w->disableFlushWindow();
        dragged(p);
        if (w) {
            w->enableFlushWindow();
            w->flushWindow();
        }
    }
    // If the loop ended without a mouse-up event, the last dragged point is used.
    release.up = e ? convertPointFromView(e->locationInWindow(), nullptr) : release.lastDrag;
    Cursor::pop();
    if (w) w->setAcceptsMouseMovedEvents(false);
    return release;
}

void TrackingPad::drawBezel()
{
    DrawContext* c = DrawContext::current();
    if (!c) return;
    const NSRect b = bounds();
    c->setgray(1);
    c->rectfill(b.origin.x, b.origin.y, b.size.width, b.size.height);
    c->setgray(1.0 / 3.0);
    c->setlinewidth(1);
    // Half a point of inset keeps the one-point line inside the bounds: a width of 100 is stroked
    // from 0.5 to 99.5.
    c->rectstroke(b.origin.x + 0.5, b.origin.y + 0.5, b.size.width - 1, b.size.height - 1);
}

void TrackingPad::drawOverlay(const std::function<void()>& draw)
{
    if (!window()) return;
    // The full redraw wipes the previous step's marks, so only the current ones remain.
    display();
    lockFocus();
    if (DrawContext* c = DrawContext::current()) {
        c->gsave();
        c->translate(centre().x, centre().y);
        draw();
        c->grestore();
    }
    unlockFocus();
}
