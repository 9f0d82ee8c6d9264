#pragma once
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/PeriodicEvents.h"

class Window;

// The events of one mouse tracking loop, taken through the page's window (or the shared queue when the
// page is in none). Periodic events are started and stopped on demand and never outlive the loop.
class TrackingEvents {
public:
    static constexpr unsigned DragOrUpMask = NSLeftMouseUpMask | NSLeftMouseDraggedMask;
    static constexpr unsigned DragUpOrPeriodicMask = DragOrUpMask | NSPeriodicMask;
    static constexpr double PeriodicDelay = 0.1;
    static constexpr double PeriodicPeriod = 0.1;

    explicit TrackingEvents(Window* window) : window_(window) {}
    TrackingEvents(const TrackingEvents&) = delete;
    TrackingEvents& operator=(const TrackingEvents&) = delete;

    Ref<Event> next(unsigned mask);
    // As next, with a periodic event turned into one at the last known mouse location.
    Ref<Event> next(unsigned mask, NSPoint lastLocation);
    // Whether a drag or mouse-up is already waiting in the queue (nothing is taken).
    bool dragOrUpWaiting();

    void startPeriodic() { periodic_.start(); }
    void stopPeriodic() { periodic_.stop(); }
    bool periodicRunning() const { return periodic_.running(); }

private:
    Window* window_;
    PeriodicEvents periodic_{PeriodicDelay, PeriodicPeriod};
};
