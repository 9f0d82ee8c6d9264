/*
 * Starts the shared queue's periodic events on request, and stops them only if this object was the
 * one that started them.
 */
#include "platform/appkit/events/PeriodicEvents.h"
#include "platform/appkit/events/EventQueue.h"

void PeriodicEvents::start()
{
    EventQueue& queue = EventQueue::shared();
    if (started_ || queue.periodicEventsRunning())
        return;
    queue.startPeriodicEvents(delay_, period_);
    started_ = true;
}

void PeriodicEvents::stop()
{
    if (!started_)
        return;
    EventQueue::shared().stopPeriodicEvents();
    started_ = false;
}
