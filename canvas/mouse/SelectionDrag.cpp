// The selection-move loop: the selected graphics follow the mouse in the selection cache, snapped to the
// grid and the guides, and land as one undoable move.
#include "canvas/mouse/SelectionDrag.h"
#include "canvas/page/PageGrid.h"
#include "canvas/mouse/TrackingEvents.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/MoveGraphicsChange.h"
#include "graphics/ApplicationServices.h"
#include "graphics/GeometryBound.h"
#include "graphics/Graphic.h"
#include "graphics/InspectorServices.h"
#include "graphics/VDDefaults.h"
#include "graphics/VDRect.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/views/Window.h"
#include <cmath>

namespace {

// Answers null when there is no inspector, so callers test it at each use.
InspectorNudger* nudger()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->nudger() : nullptr;
}

// Alternate locks a drag to the axis of its first movement while it is held.
class AxisLock {
public:
    // The first step under Alternate picks the axis: (5, 2) locks horizontally and becomes (5, 0),
    // and a later (1, 8) still becomes (1, 0). Equal distances lock vertically. A step without
    // Alternate clears the lock, so the next press of the key chooses again.
    void apply(const Event& event, float* dx, float* dy)
    {
        if (!(event.modifierFlags() & NSAlternateKeyMask)) {
            axis_ = None;
            return;
        }
        if (axis_ == None)
            axis_ = std::fabs(*dy) < std::fabs(*dx) ? Horizontal : Vertical;
        if (axis_ == Horizontal)
            *dy = 0;
        else
            *dx = 0;
    }

private:
    enum Axis { None, Horizontal, Vertical } axis_ = None;
};

NSPoint difference(NSPoint a, NSPoint b)
{
    return NSMakePoint(a.x - b.x, a.y - b.y);
}

bool isEscapeKey(const Event& key)
{
    // The type is tested first because the drag loop also passes mouse events here, which have no
    // characters.
    return key.type() == NSKeyDown && key.charactersIgnoringModifiers() == QString(QChar(NSEscapeCharacter));
}

// The drag's next event; Escape ends the drag as cancelled, other keys pressed during it are dropped.
Ref<Event> nextDragEvent(TrackingEvents& events, unsigned mask, NSPoint lastLocation)
{
    for (;;) {
        // Key-downs are added to whatever the caller waits for, so unwanted keys leave the queue
        // here and are not delivered after the drag.
        Ref<Event> e = events.next(mask | NSKeyDownMask, lastLocation);
        if (e->type() != NSKeyDown || isEscapeKey(*e))
            return e;
    }
}

} // namespace

// Runs in three stages: wait for a real drag, follow the mouse by moving only a rectangle and the
// cached drawing, then apply the summed offset to the graphics once. After liftSelectionForDrag
// has run, each way out has to pass through settleSelectionAfterDrag, which undoes the focus lock
// and the suspended state.
bool SelectionDrag::move(Event* event)
{
    Window* window = page_.window();
    TrackingEvents events(window);
    const double startTime = std::trunc(event->timestamp());
    Ref<Event> e = events.next(TrackingEvents::DragOrUpMask);
    if (e->type() == NSLeftMouseUp)
        return false;
    // Press and mouse positions both go through the grid, so steps are differences of snapped
    // points: if the press snaps to 10 and the mouse to 30, dx is 20, and movement that snaps to
    // the same point gives no step.
    NSPoint previous = page_.grid(page_.convertPointFromView(event->locationInWindow(), nullptr));
    NSRect rect = GraphicView::getBBoxOfArray(page_.state().slist);
    // A refusal comes before anything is lifted, so repainting the area is enough and there is
    // nothing to settle.
    if (!page_.firstChanceInMove()) {
        page_.cache(rect);
        page_.flushWindow();
        return false;
    }

    // A copy of the selection, so that the same graphics are settled at the end as were lifted
    // here.
    const GraphicList moving = page_.state().slist;
    rect = liftSelectionForDrag(moving, rect);
    NSRect plain = GraphicView::getBBoxOfArray(moving, false);
    const NSRect start = rect;
    // The rulers and the inspector show the second box, while the drawing moves by the first.
    // Their distance is fixed once, so the second can be derived from the first at each step.
    const NSPoint plainOffset = difference(plain.origin, rect.origin);
    if (InspectorNudger* nudge = nudger())
        nudge->loadBounds(plain);

    NSRect visible = page_.visibleRect();
    // Autoscroll needs a selection smaller than the visible part in both directions. A larger one
    // could never be contained in it, and the scroll branch below would run on every pass.
    const bool canAutoscroll = !(visible == page_.bounds()) && rect.size.height < visible.size.height
        && rect.size.width < visible.size.width;
    AxisLock axisLock;
    for (;;) {
        const NSPoint n = page_.grid(page_.convertPointFromView(e->locationInWindow(), nullptr));
        float dx = n.x - previous.x, dy = n.y - previous.y;
        if (dx != 0 || dy != 0) {
            // The old place is redrawn before rect changes, while its position is still known.
            page_.drawRect(rect);
            axisLock.apply(*e, &dx, &dy);
            // Validation comes after the axis lock and may change the step through the pointers,
            // so rect gets the step as finally allowed. It is also given the distance travelled so
            // far.
            page_.validateMove(&dx, &dy, difference(rect.origin, start.origin));
            rect.origin.x += dx;
            rect.origin.y += dy;
            plain.origin = NSMakePoint(rect.origin.x + plainOffset.x, rect.origin.y + plainOffset.y);
            page_.updateRulers(VDRect::rect(plain).get());
            if (InspectorNudger* nudge = nudger())
                nudge->loadBounds(plain);
            // The full mouse position is kept even if the lock or the validation shortened the
            // step, so the part cut off is not made up by a later one.
            previous = n;
            // A selection that has left the visible part is not drawn here; the scroll branch
            // draws it after scrolling.
            if (!canAutoscroll || NSContainsRect(visible, rect)) {
                page_.moveDrawing(rect);
                events.stopPeriodic();
            }
        }
        // Tested after the step is applied, so the release position counts towards the move.
        if (e->type() == NSLeftMouseUp)
            break;
        if (canAutoscroll && !NSContainsRect(visible, rect)) {
            page_.updateRulers(nullptr);
            // With flushing disabled, the scrolled page and the selection on it appear together.
            if (window)
                window->disableFlushWindow();
            page_.scrollPointToVisible(n);
            visible = page_.visibleRect();
            page_.moveDrawing(rect);
            if (window) {
                window->update();
                window->enableFlushWindow();
                window->flushWindow();
            }
            // Periodic events keep the loop scrolling while the mouse rests outside: the same
            // window location then converts to a new page point and yields another step.
            events.startPeriodic();
        }
        const NSPoint lastLocation = e->locationInWindow();
        // Periodic events are asked for only when no drag or release is queued, so real mouse
        // input goes first.
        const unsigned mask = events.dragOrUpWaiting() ? TrackingEvents::DragOrUpMask : TrackingEvents::DragUpOrPeriodicMask;
        e = nextDragEvent(events, mask, lastLocation);
        if (isEscapeKey(*e))
            break;
    }
    events.stopPeriodic();
    // Escape: the graphics never moved; the page shows them where they were.
    if (isEscapeKey(*e)) {
        page_.updateRulers(nullptr);
        if (InspectorNudger* nudge = nudger())
            nudge->loadBounds(GraphicView::getBBoxOfArray(moving, false));
        // The union covers both the starting place and the last dragged one, so neither keeps a
        // stale image.
        settleSelectionAfterDrag(moving, NSUnionRect(start, rect));
        return true;
    }

    const NSPoint total = difference(rect.origin, start.origin);
    // A jiggle or a zero offset leaves the graphics in place and records no change, yet the drag
    // still counts as handled.
    if (!isJiggle(total, e->timestamp() - startTime) && (total.x != 0 || total.y != 0)) {
        if (PageGrid::gridIsEnabled(page_) && !PageGrid::overrideGrid(e.get()))
            moveGraphicsAlongGridBy(total, false);
        else
            moveGraphicsBy(total, false);
    }
    settleSelectionAfterDrag(moving, NSUnionRect(start, rect));
    return true;
}

// The selection leaves the page for the selection cache, which shows it while it is dragged.
NSRect SelectionDrag::liftSelectionForDrag(const GraphicList& moving, const NSRect& area)
{
    for (const Ref<Graphic>& graphic : moving)
        graphic->graphicWillMove();
    // The focus locked here is released in settleSelectionAfterDrag, and link updates stay
    // suspended until then as well.
    page_.lockFocus();
    page_.cacheSelection();
    page_.state().flags.suspendLinkUpdate = true;
    for (const Ref<Graphic>& graphic : moving)
        graphic->deactivate();
    page_.cache(area);
    // Measured again after deactivation, so the drag uses the box the graphics have in that state.
    const NSRect lifted = GraphicView::getBBoxOfArray(moving);
    page_.moveDrawing(lifted);
    return lifted;
}

// A move of less than 3 screen pixels in both axes, ended within the debounce time, is a jiggle of the
// hand; at a high zoom a deliberate move covers few points.
bool SelectionDrag::isJiggle(NSPoint total, double elapsed) const
{
    // A 2-point move at zoom 1 is 2 pixels and can be a jiggle; at zoom 2 it is 4 pixels and lands
    // however quick it was.
    return elapsed <= VDGetDefaultIntValue(QStringLiteral("MoveDebounceTime")) && std::fabs(total.x * page_.state().zoom) < 3
        && std::fabs(total.y * page_.state().zoom) < 3;
}

void SelectionDrag::settleSelectionAfterDrag(const GraphicList& moving, const NSRect& area)
{
    page_.state().flags.suspendLinkUpdate = true;
    for (const Ref<Graphic>& graphic : moving)
        graphic->activate();
    page_.lastChanceInMove();
    for (const Ref<Graphic>& graphic : moving)
        graphic->activate();
    // Link updates resume before graphicDidMove is sent, so the graphics get that call with the
    // suspension lifted.
    page_.state().flags.suspendLinkUpdate = false;
    for (const Ref<Graphic>& graphic : moving)
        graphic->graphicDidMove();
    page_.cache(area);
    page_.updateRulers(nullptr);
    page_.flushWindow();
    page_.unlockFocus();
}

// A move that would carry a graphic past the geometry bound is refused with a beep and records nothing.
void SelectionDrag::moveGraphicsBy(NSPoint vector, bool draw)
{
    if (!GeometryBound::holdsMoved(page_.state().slist, vector)) {
        Application::beep();
        return;
    }
    // The change is built before any graphic moves, and the scope stays open until the moves below
    // are done.
    ChangeScope change(makeRef<MoveGraphicsChange>(&page_, vector), &page_);
    auto moveAll = [this, &vector] {
        // Iterates over a copy of the list, so a change to the selection during moveBy cannot
        // disturb the loop.
        for (const Ref<Graphic>& graphic : GraphicList(page_.state().slist))
            graphic->moveBy(&vector);
    };
    // The drag passes false because settling repaints the whole area anyway.
    if (draw)
        page_.redrawGraphics(page_.state().slist, moveAll);
    else
        moveAll();
}

void SelectionDrag::moveGraphicsAlongGridBy(NSPoint vector, bool draw)
{
    // Nothing reads this object; it works by existing while moveGraphicsBy runs, so it has to
    // remain a named local declared before the call.
    Graphic::ExactMoves exact;
    moveGraphicsBy(vector, draw);
}

