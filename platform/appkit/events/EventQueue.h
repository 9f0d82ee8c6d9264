#pragma once
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/RunLoop.h"
#include <deque>
#include <functional>
#include <memory>

class EventScript;
class QTimer;

// The application's event queue. User input arrives from the Qt event filter of the window hosts (or from
// an EventScript in tests); tracking loops pull events of the kinds they want with nextEvent while the
// rest stays queued, in order, for dispatch once the loop is over. While a loop waits, all input is
// captured into the queue. Periodic events, when started, arrive at a fixed period and carry the last
// mouse location.
class EventQueue {
public:
    static EventQueue& shared();
    ~EventQueue();

    // The first queued event matching `mask`, waiting for one until `until` (a time of EventClock) in the
    // run-loop mode `mode`; null when none came in time. Without `dequeue` the event stays queued.
    // On fake time, waiting moves the clock to the next scripted event, periodic event or timer, and
    // raises an exception when no event of the mask can ever come.
    Ref<Event> nextEvent(unsigned mask, double until = EventClock::distantFuture,
                         const QString& mode = RunLoop::EventTrackingMode, bool dequeue = true);

    // Puts a program-made event into the queue, at its end or its start.
    void postEvent(Ref<Event> event, bool atStart = false);
    // Takes an event from the user; when no loop waits, the queue is dispatched at once.
    void receive(Ref<Event> event);

    Ref<Event> takeFirst();
    // Takes the first queued event that passes the test, leaving the others queued in order.
    Ref<Event> takeFirstPassing(const std::function<bool(const Event&)>& test);
    bool isEmpty() const { return queue_.empty(); }
    size_t count() const { return queue_.size(); }
    void discardEventsMatchingMask(unsigned mask);

    // Periodic events: the first after `delay` seconds, then one every `period` seconds; at most one waits
    // in the queue at a time. Starting them twice is an error, as on the original platform.
    void startPeriodicEvents(double delay, double period);
    void stopPeriodicEvents();
    bool periodicEventsRunning() const { return periodicRunning_; }

    NSPoint lastMouseLocation() const { return lastMouseLocation_; }
    int lastMouseWindowNumber() const { return lastMouseWindow_; }

    // True while some loop waits in nextEvent: the event filter then captures all input.
    bool isWaiting() const { return waitDepth_ > 0; }

    // Scripted input for tests, used while the clock runs on fake time (the script stays the caller's).
    void setScript(EventScript* script);
    EventScript* script() const { return script_; }
    // On fake time: lets in the scripted and periodic events whose time has come.
    void deliverDueEvents();
    // On fake time: when the next scripted event (or periodic event, when asked) arrives.
    double nextArrivalTime(bool includePeriodic) const;

    // Has the queue dispatched from the main loop soon, as after a loop that left input queued.
    void requestDispatch();
    // Called to dispatch the queue; the application installs it.
    void setDispatcher(std::function<void()> dispatcher) { dispatcher_ = std::move(dispatcher); }

    // Empties the queue and stops periodic events (between tests).
    void reset();

private:
    EventQueue() = default;
    Ref<Event> find(unsigned mask, bool dequeue);
    Ref<Event> waitOnFakeTime(unsigned mask, double until, const QString& mode, bool dequeue);
    Ref<Event> waitOnSystemTime(unsigned mask, double until, bool dequeue);
    void arrive(Ref<Event> event);
    void addPeriodicEvent(double time);
    bool hasQueuedPeriodicEvent() const;
    void startPeriodicTimer();

    std::deque<Ref<Event>> queue_;
    EventScript* script_ = nullptr;
    std::function<void()> dispatcher_;
    int waitDepth_ = 0;
    bool dispatchRequested_ = false;

    NSPoint lastMouseLocation_;
    int lastMouseWindow_ = 0;

    bool periodicRunning_ = false;
    double periodicDelay_ = 0;
    double periodicPeriod_ = 0;
    double periodicStart_ = 0;
    long periodicCount_ = 0;
    double nextPeriodicTime_ = 0;
    std::unique_ptr<QTimer> periodicTimer_;
};
