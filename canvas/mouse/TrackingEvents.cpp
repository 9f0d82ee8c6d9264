/*
 * Feeds mouse loops from the window or the shared queue, and gives periodic events the last mouse
 * location so that loops can treat them like drags.
 */
#include "canvas/mouse/TrackingEvents.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/views/Window.h"

Ref<Event> TrackingEvents::next(unsigned mask)
{
    return window_ ? window_->nextEventMatchingMask(mask) : EventQueue::shared().nextEvent(mask);
}

Ref<Event> TrackingEvents::next(unsigned mask, NSPoint lastLocation)
{
    Ref<Event> event = next(mask);
    return event->type() == NSPeriodic ? periodicEventWithLocationSetToPoint(event.get(), lastLocation) : event;
}

bool TrackingEvents::dragOrUpWaiting()
{
    // Using the present time as the limit makes this a poll that returns at once when nothing is
    // queued.
    const double now = EventClock::shared().now();
    Ref<Event> waiting = window_ ? window_->nextEventMatchingMask(DragOrUpMask, now, RunLoop::EventTrackingMode, false)
                                 : EventQueue::shared().nextEvent(DragOrUpMask, now, RunLoop::EventTrackingMode, false);
    return bool(waiting);
}
