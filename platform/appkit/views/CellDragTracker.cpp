/*
 * Follows a dragged cell with a private event loop until the left button goes up or no event
 * comes. Each pass of run() takes an event, turns the pointer's window position into matrix
 * coordinates, clamps the frame to the bounds, scrolls if needed and only then calls show.
 * Scrolling and event choice depend on each other through periodic_: scrollIfOutside() starts and
 * stops it, and nextEvent() accepts its ticks only while it runs.
 */
#include "platform/appkit/views/CellDragTracker.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include <algorithm>

namespace {
constexpr unsigned DragOrUpMask = NSLeftMouseDraggedMask | NSLeftMouseUpMask;

Ref<Event> nextFrom(Window* window, unsigned mask, double until, bool dequeue)
{
    return window ? window->nextEventMatchingMask(mask, until, RunLoop::EventTrackingMode, dequeue)
                  : EventQueue::shared().nextEvent(mask, until, RunLoop::EventTrackingMode, dequeue);
}

bool containsRect(NSRect outer, NSRect inner)
{
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y && NSMaxX(inner) <= NSMaxX(outer)
        && NSMaxY(inner) <= NSMaxY(outer);
}
}

CellDragTracker::CellDragTracker(View* matrix, NSRect cellFrame, NSPoint press, bool verticalOnly, bool autoscroll)
    : matrix_(matrix), frame_(cellFrame), offset_(NSMakePoint(press.x - cellFrame.origin.x, press.y - cellFrame.origin.y)),
      release_(press), verticalOnly_(verticalOnly), autoscroll_(autoscroll),
      lastWindowLocation_(matrix->convertPointToView(press, nullptr))
{
}

void CellDragTracker::run(const std::function<void(NSRect frame)>& show)
{
    for (;;) {
        Ref<Event> event = nextEvent();
        if (!event)
            break;
        if (event->type() != NSPeriodic)
            lastWindowLocation_ = event->locationInWindow();
        // Converted again even on a periodic tick: after a scroll the same window point lies
        // elsewhere in the matrix, and this is what carries the cell on under a resting pointer.
        release_ = matrix_->convertPointFromView(lastWindowLocation_, nullptr);
        follow(release_);
        scrollIfOutside();
        show(frame_);
        if (event->type() == NSLeftMouseUp)
            break;
    }
    periodic_.stop();
}

// Before waiting, a pending mouse event wins: periodic events are taken only when none is waiting, so a
// resting pointer scrolls on and a moving one is followed at once.
Ref<Event> CellDragTracker::nextEvent()
{
    Window* window = matrix_->window();
    unsigned mask = DragOrUpMask;
    // The peek neither waits, since its limit is the present time, nor removes the event, so the
    // call below still finds it.
    if (periodic_.running() && !nextFrom(window, DragOrUpMask, EventClock::shared().now(), false))
        mask |= NSPeriodicMask;
    Ref<Event> event = nextFrom(window, mask, EventClock::distantFuture, true);
    if (event && event->type() == NSPeriodic)
        return periodicEventWithLocationSetToPoint(event.get(), lastWindowLocation_);
    return event;
}

// The pointer keeps its press offset within the cell. With bounds from 0 to 100, a cell 30 wide
// and an offset of 10, a pointer at 95 asks for 85 and gets 70. The inner max keeps the upper
// limit from falling below the lower one, which std::clamp forbids, when the cell is larger than
// the matrix.
void CellDragTracker::follow(NSPoint pointer)
{
    const NSRect area = matrix_->bounds();
    if (!verticalOnly_)
        frame_.origin.x = std::clamp(pointer.x - offset_.x, area.origin.x,
                                     std::max(area.origin.x, NSMaxX(area) - frame_.size.width));
    frame_.origin.y = std::clamp(pointer.y - offset_.y, area.origin.y,
                                 std::max(area.origin.y, NSMaxY(area) - frame_.size.height));
}

void CellDragTracker::scrollIfOutside()
{
    if (!autoscroll_ || !matrix_->enclosingClipView())
        return;
    if (containsRect(matrix_->visibleRect(), frame_)) {
        periodic_.stop();
        return;
    }
    Window* window = matrix_->window();
    // While flushing is held, the flush that ends ClipView::scrollToPoint does not reach the
    // screen. The hold must be paired with the enable below, so nothing may return in between.
    if (window)
        window->disableFlushWindow();
    if (matrix_->scrollRectToVisible(frame_))
        ++scrolls_;
    if (window)
        window->enableFlushWindow();
    periodic_.start();
}

void CellDragTracker::drawEmptySlot(DrawContext* context, NSRect slot)
{
    if (!context || NSIsEmptyRect(slot))
        return;
    const float x = slot.origin.x, y = slot.origin.y, w = slot.size.width, h = slot.size.height;
    // Two pixels of edge on each side: the outer dark-grey and white, the inner black and white.
    context->setgray(1.0 / 3.0);
    context->rectfill(x, y, 1, h);
    context->rectfill(x, y, w, 1);
    context->setgray(1);
    context->rectfill(x + w - 1, y, 1, h);
    context->rectfill(x, y + h - 1, w, 1);
    context->setgray(0);
    context->rectfill(x + 1, y + 1, 1, h - 2);
    context->rectfill(x + 1, y + 1, w - 2, 1);
    // The order of the fills settles the shared corners. In a slot 10 wide at x 0 this one covers
    // 2 to 9, leaving the white column at 9.
    context->setgray(0.17);
    context->rectfill(x + 2, y + 2, w - 3, h - 3);
}
