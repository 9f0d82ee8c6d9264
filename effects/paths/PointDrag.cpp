/*
 * Moves one point of a path in a nested event loop. Each step moves the point, repaints the page
 * where the path was last shown, and draws the path again on top. The dirty rectangle links the
 * steps: it holds the area to wipe next time. When the button goes up, the path is selected again
 * and the page's cache is brought up to date.
 */
#include "effects/paths/PointDrag.h"
#include "effects/paths/MPoly.h"
#include "graphics/ApplicationServices.h"
#include "graphics/InspectorServices.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "graphics/ResizeTracking.h"
#include "graphics/VDRect.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/views/Window.h"

namespace {

// Periodic events let the loop wake while the mouse is still.
constexpr unsigned PointDragMask = NSLeftMouseUpMask | NSLeftMouseDraggedMask | NSPeriodicMask;

InspectorNudger* shownNudger()
{
    InspectorServices* inspector = ApplicationServices::shared().inspector();
    return inspector ? inspector->nudger() : nullptr;
}

}

void PointDrag::track(MPoly& path, Event* event, int code, PageViewServices* view)
{
    if (!event || !view || !path.isActive() || !path.isVisible() || !path.isSelected() || code == 0)
        return;
    // The ratio divides by the height, so a flat box is not constrained; 200 by 100 gives 2.
    const bool constrain = (event->modifierFlags() & NSAlternateKeyMask) && path.bounds().size.width != 0
        && path.bounds().size.height != 0;
    const float ratio = constrain ? path.bounds().size.width / path.bounds().size.height : 1;
    Window* window = view->window();

    // Marked unselected through the flag alone: the selected point stays.
    path.setGFlags(path.gFlags() & ~(1 << Graphic::Selected));
    NSRect dirty = path.extendedBounds();
    ResizeTracking::FocusLock focus(view);
    // Inactive while the page is cached, so that the cached picture does not contain the path
    // about to move.
    path.deactivate();
    view->cache(dirty, false);
    path.activate();
    const bool canScroll = view->canScroll();
    ResizeTracking::Scope scope(canScroll);
    path.draw(NSRect{});
    ResizeTracking::flush(window);

    const float knob = Graphic::knobWidth();
    NSPoint last = NSMakePoint(-1, -1);
    // The release is handled inside the body before the condition sees it, so its position still
    // moves the point.
    for (Ref<Event> current(event); current && current->type() != NSLeftMouseUp;) {
        current = ResizeTracking::nextEvent(window, PointDragMask, *current);
        const NSPoint p = view->gridOrGuide(view->convertPointFromBase(current->locationInWindow()));
        if (p == last)
            continue;
        // The code may come back changed, and the later calls must use the new one.
        code = path.moveCorner(code, p, constrain);
        if (constrain)
            path.constrainCorner(code, ratio);
        // The wipe needs the area of the previous drawing, before the new point enlarges it.
        const NSRect previous = dirty;
        path.addPointToRect(p, &dirty, code);
        if (window)
            window->disableFlushWindow();
        view->drawRect(NSInsetRect(previous, -knob, -knob));
        if (canScroll) {
            view->updateRulers(nullptr);
            view->scrollPointToVisible(p);
        }
        path.draw(NSRect{});
        path.doWhatYouNeedToInResize(code);
        view->updateRulers(VDRect::rect(NSMakeRect(p.x, p.y, 0, 0)).get());
        if (InspectorNudger* n = shownNudger())
            n->loadBounds(dirty);
        if (window)
            window->enableFlushWindow();
        ResizeTracking::flush(window);
        last = p;
        PSWait();
    }
    scope.end();
    path.select();
    // The bounds must be fresh before the union below reads them.
    path.updateAllRects();
    view->cache(NSUnionRect(dirty, path.extendedBounds()), false);
    view->updateRulers(nullptr);
    ResizeTracking::flush(window);
}
