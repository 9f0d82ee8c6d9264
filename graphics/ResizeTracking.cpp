/*
 * Runs the drag that resizes a graphic or sizes a new one. track lifts the graphic off the page,
 * so that the page's cache no longer holds it, then turns events into snapped points, moves the
 * knob and has showStep erase the old image from that cache and draw the graphic on top. When the
 * button goes up or Escape is pressed, the tracking state is put back first, and settleOnThePage
 * then draws the graphic into the cache again.
 */
#include "graphics/ResizeTracking.h"
#include "graphics/ApplicationServices.h"
#include "graphics/Graphic.h"
#include "graphics/InspectorServices.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "graphics/VDRect.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/Window.h"

namespace {
constexpr double PeriodicDelay = 0.1;
constexpr double PeriodicPeriod = 0.1;
}

ResizeTracking::FocusLock::FocusLock(PageViewServices* view) : view_(view) { view_->lockFocus(); }
ResizeTracking::FocusLock::~FocusLock() { view_->unlockFocus(); }

ResizeTracking::Scope::Scope(bool periodic) : savedDrawStatus_(Graphic::DrawStatus)
{
    Graphic::DrawStatus = 1;
    EventQueue& queue = EventQueue::shared();
    // Periodic events that already run were started elsewhere; startedPeriodic_ then stays false,
    // so end() leaves them running.
    if (periodic && !queue.periodicEventsRunning()) {
        queue.startPeriodicEvents(PeriodicDelay, PeriodicPeriod);
        startedPeriodic_ = true;
    }
}

void ResizeTracking::Scope::end()
{
    // track calls end() itself and the destructor calls it again; without this test the second
    // call would write the saved DrawStatus over whatever was set since.
    if (ended_)
        return;
    ended_ = true;
    if (startedPeriodic_)
        EventQueue::shared().stopPeriodicEvents();
    Graphic::DrawStatus = savedDrawStatus_;
}

Ref<Event> ResizeTracking::nextEvent(Window* window, unsigned mask, const Event& current)
{
    const NSPoint remembered = current.locationInWindow();
    Ref<Event> next = Graphic::nextTrackingEvent(window, mask);
    return next->type() == NSPeriodic ? next->withLocation(remembered) : next;
}

NSRect ResizeTracking::liftOffThePage(Graphic& graphic, PageViewServices* view)
{
    graphic.deselect();
    const NSRect covered = graphic.extendedBounds();
    // Inactive only while the cache is redrawn, which leaves the graphic out of it, then active
    // again for the drawing on top.
    graphic.deactivate();
    view->cache(covered, false);
    graphic.activate();
    graphic.draw(NSRect{});
    flush(view->window());
    return covered;
}

void ResizeTracking::showStep(Graphic& graphic, PageViewServices* view, const NSRect& oldRect, NSPoint point,
                              bool canScroll)
{
    Window* window = view->window();
    // With flushing held back, the erasing, scrolling and drawing reach the screen together at the
    // flush below.
    if (window)
        window->disableFlushWindow();
    view->drawRect(oldRect);
    if (canScroll) {
        view->updateRulers(nullptr);
        view->scrollPointToVisible(point);
    }
    graphic.draw(NSRect{});
    view->updateRulers(VDRect::rect(graphic.bounds()).get());
    InspectorServices* inspector = ApplicationServices::shared().inspector();
    if (InspectorNudger* nudger = inspector ? inspector->nudger() : nullptr)
        nudger->loadBounds(graphic.bounds());
    if (window)
        window->enableFlushWindow();
    flush(window);
    PSWait();
}

void ResizeTracking::flush(Window* window)
{
    if (window)
        window->flushWindow();
}

// ---- The resize loop

namespace {

bool isEscapeKey(const Event& key)
{
    return key.charactersIgnoringModifiers() == QString(QChar(NSEscapeCharacter));
}

// Puts the resized graphic back into the page's cache.
void settleOnThePage(Graphic& graphic, PageViewServices* view, const NSRect& startRect, const NSRect& lastRect)
{
    NSRect refresh = NSUnionRect(lastRect, graphic.extendedBounds());
    if (graphic.g2Flag(Graphic::RotationSet)) {
        graphic.recalcOuterBounds();
        refresh = NSUnionRect(refresh, graphic.extendedBounds());
    }
    graphic.freeCache();
    refresh = NSInsetRect(refresh, -2, -2);
    view->cache(refresh, false);
    // liftOffThePage already redrew the page under startRect without the graphic, so only the
    // links there still need updating.
    view->updateTrackedLinks(NSUnionRect(refresh, startRect));
    view->updateRulers(nullptr);
    ResizeTracking::flush(view->window());
}

// Alternate keeps the ratio of a box that has one (or of a new graphic); graphics that keep it by
// default are freed by Alternate instead.
bool keepsRatio(const Graphic& graphic, const Event& press, int code)
{
    const NSSize size = graphic.bounds().size;
    // A box with a zero side has no usable ratio, so Alternate is ignored there unless the graphic
    // is being created. For a graphic that constrains by default the answer is inverted, and such
    // a box counts as keeping its ratio.
    const bool keep = (press.modifierFlags() & NSAlternateKeyMask)
        && ((size.width != 0 && size.height != 0) || code == Graphic::CreationKnob);
    return graphic.constrainByDefault() ? !keep : keep;
}

}

void ResizeTracking::track(Graphic& graphic, NSRect& bounds, Event* event, int code, PageViewServices* view)
{
    if (!event || !view || !graphic.isVisible() || graphic.isLocked() || !graphic.isActive() || !graphic.isSelected()
        || code == Graphic::BodyHit)
        return;
    const bool keepRatio = keepsRatio(graphic, *event, code);
    // Taken before a new graphic's box is set to 1 by 1 below; a 200 by 100 box gives 2, a box of
    // height 0 gives 0.
    const float ratio = keepRatio && bounds.size.height != 0 ? bounds.size.width / bounds.size.height : 0;
    // Escape gives a resized graphic its box back; a graphic being made ends as the drag made it.
    const bool cancellable = code != Graphic::CreationKnob;
    const NSRect original = bounds;
    if (code == Graphic::CreationKnob) {
        bounds.size = NSMakeSize(1, 1);
        code = Graphic::UpperRightKnob;
    }

    FocusLock focus(view);
    const NSRect startRect = liftOffThePage(graphic, view);
    const bool canScroll = view->canScroll();
    Scope scope(canScroll);
    const unsigned mask = NSLeftMouseUpMask | NSLeftMouseDraggedMask | (canScroll ? NSPeriodicMask : 0)
        | (cancellable ? NSKeyDownMask : 0);

    NSRect lastRect = startRect;
    NSPoint lastPoint = NSMakePoint(-1, -1);
    for (Ref<Event> current(event); current->type() != NSLeftMouseUp;) {
        Ref<Event> next = nextEvent(view->window(), mask, *current);
        // A key event does not become current, so a later periodic event still borrows its
        // location from a mouse event.
        if (next->type() == NSKeyDown) {
            if (!isEscapeKey(*next))
                continue;  // other keys pressed during the drag are dropped
            bounds = original;
            graphic.recalcOuterBounds();
            showStep(graphic, view, lastRect, lastPoint, false);
            lastRect = graphic.extendedBounds();
            break;
        }
        current = next;
        const NSPoint mouse = view->convertPointFromBase(current->locationInWindow());
        const NSPoint p = view->gridOrGuide(graphic.extraPointConvertInResize(mouse));
        // A periodic event repeats the last window point, so it leads to a new step only when that
        // point now converts to another page point, as after scrolling.
        if (p == lastPoint)
            continue;
        // The returned code replaces the knob, and both the constraint and the next step go by it.
        code = graphic.moveCorner(code, p, keepRatio);
        if (keepRatio)
            graphic.constrainCorner(code, ratio);
        graphic.afterConstrainInResize();
        const NSRect newRect = graphic.extendedBounds();
        showStep(graphic, view, lastRect, p, canScroll);
        lastRect = newRect;
        lastPoint = p;
    }

    scope.end();
    graphic.select();
    graphic.afterResize();
    settleOnThePage(graphic, view, startRect, lastRect);
}
