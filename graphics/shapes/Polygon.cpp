/*
 * Builds a stroke from mouse clicks in a tracking loop of its own. create records the first press,
 * then alternates between trackBand, which follows the mouse until the button goes up and yields
 * the next corner, and endsPolygon, which judges the event that comes after. The three share one
 * Creation, which holds the first corner, the last band drawn and an event to hand back. A stroke
 * with too few segments is released again and its area refreshed.
 */
#include "graphics/shapes/Polygon.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "graphics/ResizeTracking.h"
#include "graphics/ToolCursors.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/View.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Archivable.h"
#include <cmath>

QUILLO_DEFINE_CLASS(Polygon, Scribble)
QUILLO_ARCHIVABLE(Polygon, 0)

namespace {

// The cross cursor, not the freehand pencil it would inherit.
const bool crossCursorRegistered = [] {
    // The bool exists only so that the lambda runs when the program's statics are initialised.
    ToolCursors::setCursor(Polygon::staticClass(), [] { return Polygon::cursor(); });
    return true;
}();

// The part of the page its scroll view shows; everywhere for a page that is not a view.
NSRect visibleRectOf(const PageViewServices* view)
{
    if (const auto* page = dynamic_cast<const View*>(view))
        return page->visibleRect();
    return NSMakeRect(-1e30f, -1e30f, 2e30f, 2e30f);
}

constexpr unsigned BandMask = NSLeftMouseUpMask | NSLeftMouseDraggedMask;
constexpr unsigned NextCornerMask = NSLeftMouseDownMask | NSApplicationDefinedMask;

}

// Lives for one create call, which fills it by position, so the order of the fields matters.
struct Polygon::Creation {
    PageViewServices* view;
    Window* window;
    float closeDistance;
    int windowNumber;
    NSRect visible;
    NSPoint first;
    NSRect band;
    // The event that ended the polygon and goes back to the queue, null for none.
    Ref<Event> repost;
};

bool Polygon::create(Event* event, PageViewServices* view)
{
    if (!event || !view)
        return false;
    gFlags_.set(Initialized, true);
    Creation c{view, view->window(), view->gridSpacing(), event->windowNumber(), visibleRectOf(view),
               view->gridOrGuide(view->convertPointFromBase(event->locationInWindow())), NSRect(), nullptr};
    // The end arrow would sit on the rubber band's corner, so only the start arrow shows meanwhile.
    const int arrow = lineArrow();
    // 2 becomes 0 and 3 becomes 1; the full value is put back before the stroke is kept or
    // dropped.
    if (arrow >= 2)
        setLineArrow(arrow - 2);
    bool closed = !(event->modifierFlags() & NSAlternateKeyMask);
    startStroke(c.first);
    {
        ResizeTracking::FocusLock focus(view);
        ResizeTracking::Scope scope(false);
        Ref<Event> current = nextTrackingEvent(c.window, BandMask);
        for (bool done = false; !done;) {
            done = !current || endsPolygon(c, current);
            if (!done) {
                const NSPoint q = trackBand(c, current);
                // Tested per axis, so the closing zone is a square around the first corner. The
                // point q is then left out and c.first added below, which makes the ends meet
                // exactly.
                done = std::fabs(q.x - c.first.x) <= c.closeDistance && std::fabs(q.y - c.first.y) <= c.closeDistance;
                if (done)
                    closed = true;
                else
                    addPoint(q);
            }
            if (done && closed && length() > 1)
                addPoint(c.first);
            if (!done)
                current = nextTrackingEvent(c.window, NextCornerMask);
        }
    }
    if (c.repost)
        EventQueue::shared().postEvent(c.repost, true);
    setLineArrow(arrow);

    // For a triangle, two corners after the first give a length of 2, closing adds the third
    // segment, and 3 > 2 is kept. After a single segment nothing is added to close it, and the
    // stroke is dropped.
    if (length() > (closed ? 2 : 1)) {
        shrinkToLength();
        return true;
    }
    const NSRect shown = NSUnionRect(extendedBounds(), NSInsetRect(c.band, -1, -1));
    releasePoints();
    view->cache(shown, false);
    return false;
}

bool Polygon::endsPolygon(Creation& c, const Ref<Event>& event)
{
    switch (event->type()) {
    case NSLeftMouseDown: {
        if (event->clickCount() > 1) {
            // Takes the release of the double click out of the queue, so that it does not reach
            // whoever reads events next.
            nextTrackingEvent(c.window, NSLeftMouseUpMask);
            return true;
        }
        const NSPoint p = c.view->convertPointFromBase(event->locationInWindow());
        // locationInWindow is relative to the event's own window, so the point means nothing here
        // unless the window number matches too.
        if (event->windowNumber() == c.windowNumber && NSPointInRect(p, c.visible))
            return false;
        c.repost = event;
        return true;
    }
    case NSAppKitDefined:
    case NSSystemDefined:
        c.repost = event;
        return true;
    default:
        return false;
    }
}

NSPoint Polygon::trackBand(Creation& c, Ref<Event> current)
{
    const NSPoint last = lastRecordedPoint();
    NSPoint q = last;
    for (;;) {
        q = c.view->gridOrGuide(c.view->convertPointFromBase(current->locationInWindow()));
        // Repainting the page here wipes the previous band, and draw() below puts back the stroke
        // recorded so far.
        if (!NSIsEmptyRect(c.band))
            c.view->drawRect(c.band);
        c.band = NSInsetRect(rectFromBBox(q.x, q.y, last.x, last.y), -2, -2);
        c.view->scrollPointToVisible(q);
        if (DrawContext* context = DrawContext::current()) {
            context->gsave();
            context->setgray(0);
            context->setlinewidth(linewidth_);
            draw();
            VDmovelinestroke(last.x, last.y, q.x, q.y);
            context->grestore();
        }
        ResizeTracking::flush(c.window);
        if (current->type() == NSLeftMouseUp)
            return q;
        current = nextTrackingEvent(c.window, BandMask);
        if (!current)
            return q;
    }
}
