/*
 * Keeps pending events in one deque and lets a loop wait for the first one its mask accepts.
 * nextEvent picks the wait by the clock: on fake time the wait itself moves the clock from one
 * arrival to the next, on system time it runs Qt's event processing until a match is queued or the
 * deadline passes. Events that do not match stay where they are. Input comes in through receive or
 * the script, program-made events through postEvent. The dispatcher is called only while
 * waitDepth_ is zero.
 */
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/events/EventScript.h"
#include "platform/appkit/events/ModeScope.h"
#include "platform/foundation/Exception.h"
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {
// On fake time, a wait that would run longer than this without an event is a test that can never end.
constexpr double longestFakeWait = 3600;

int milliseconds(double seconds)
{
    // Rounds up so that a timer does not fire before its time: 0.0004 s gives 1 ms, not 0. The
    // clamp makes negative times 0 and keeps huge ones within int.
    return int(std::clamp(std::ceil(seconds * 1000), 0.0, 1e9));
}

// Keeps the count of waiting loops right when a wait ends by an exception.
struct WaitScope {
    int& depth;
    explicit WaitScope(int& d) : depth(d) { ++depth; }
    ~WaitScope() { --depth; }
};
}

EventQueue& EventQueue::shared()
{
    static EventQueue* queue = new EventQueue();  // never destroyed: Qt objects inside must not outlive Qt
    return *queue;
}

// Defined here, where QTimer is a complete type; the header only declares it, and unique_ptr needs
// the whole type to delete the timer.
EventQueue::~EventQueue() = default;

Ref<Event> EventQueue::nextEvent(unsigned mask, double until, const QString& mode, bool dequeue)
{
    // Raised before anything else, so that input coming in during the wait is queued and not
    // dispatched. Both scopes also unwind when the wait raises an exception.
    WaitScope waiting(waitDepth_);
    ModeScope inMode(mode);
    if (EventClock::shared().isFake()) return waitOnFakeTime(mask, until, mode, dequeue);
    return waitOnSystemTime(mask, until, dequeue);
}

Ref<Event> EventQueue::find(unsigned mask, bool dequeue)
{
    auto it = std::find_if(queue_.begin(), queue_.end(), [mask](const Ref<Event>& e) { return e->matches(mask); });
    if (it == queue_.end()) return nullptr;
    // Taken before the erase, which destroys the queue's own element.
    Ref<Event> event = *it;
    if (dequeue) queue_.erase(it);
    return event;
}

// Each round lets in what is due, looks, then jumps to the next arrival. From 10 with `until` 12,
// a timer at 10.4 and a matching event at 11.5, the clock goes to 10.4, the timer fires, then to
// 11.5, where the event is found.
Ref<Event> EventQueue::waitOnFakeTime(unsigned mask, double until, const QString& mode, bool dequeue)
{
    EventClock& clock = EventClock::shared();
    const double start = clock.now();
    RunLoop& runLoop = RunLoop::current();
    for (;;) {
        deliverDueEvents();
        // Timers fire before the search, so an event that a timer posts is found in the same
        // round.
        runLoop.fireDueEntries();
        if (Ref<Event> event = find(mask, dequeue)) return event;

        // Periodic events count only when the mask asks for them. A timer counts whatever the mask
        // is, since its code may post a matching event.
        bool periodicCanMatch = periodicRunning_ && (mask & NSPeriodicMask);
        double timerTime = runLoop.nextFireTime(mode);
        bool canMatch = periodicCanMatch || timerTime < EventClock::distantFuture
            || (script_ && script_->hasEventMatching(mask));
        double next = std::min(nextArrivalTime(periodicRunning_), timerTime);
        if (!canMatch && until >= EventClock::distantFuture)
            Exception::raise(Exception::InternalInconsistency,
                             QStringLiteral("No event of mask 0x%1 can arrive").arg(mask, 0, 16));
        // Nothing can match by `until`, so the clock goes straight there. Events of other kinds
        // that fall due on the way are still queued. An arrival exactly at `until` does not end
        // the wait here; the loop goes on to it.
        if (!canMatch || next > until) {
            clock.advanceTo(until);
            deliverDueEvents();
            return find(mask, dequeue);
        }
        // Needed because a timer that keeps rescheduling itself leaves canMatch true for good. It
        // counts from the start of the wait: with start 100, a next arrival at 3701 raises and one
        // at 3700 does not.
        if (next - start > longestFakeWait)
            Exception::raise(Exception::InternalInconsistency,
                             QStringLiteral("Waited an hour of fake time for an event of mask 0x%1").arg(mask, 0, 16));
        clock.advanceTo(next);
    }
}

Ref<Event> EventQueue::waitOnSystemTime(unsigned mask, double until, bool dequeue)
{
    if (!QCoreApplication::instance()) return find(mask, dequeue);
    // Runs before the first look, so that a call whose `until` has already passed still sees input
    // pending in Qt.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Has no slot: its timeout only wakes the blocking processEvents below, which could otherwise
    // sleep past `until`.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    for (;;) {
        // Events posted before a loop that started inside the delivery of a posted event are not
        // delivered again by a nested wait on every event dispatcher; send them explicitly.
        QCoreApplication::sendPostedEvents();
        // Looks before checking the time, so a queued match is answered even when the deadline has
        // passed.
        if (Ref<Event> event = find(mask, dequeue)) return event;
        double left = until - EventClock::shared().now();
        if (left <= 0) return nullptr;
        // If the timer fires with time still left, as with a wait longer than milliseconds() can
        // express, the next round starts it again with the rest.
        if (until < EventClock::distantFuture && !deadline.isActive()) deadline.start(milliseconds(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void EventQueue::postEvent(Ref<Event> event, bool atStart)
{
    // Does not go through arrive, so a program-made mouse event leaves the last mouse location
    // unchanged.
    if (atStart)
        queue_.push_front(std::move(event));
    else
        queue_.push_back(std::move(event));
    requestDispatch();
}

void EventQueue::receive(Ref<Event> event)
{
    arrive(std::move(event));
    if (!isWaiting() && dispatcher_) dispatcher_();
}

void EventQueue::arrive(Ref<Event> event)
{
    if (event->isMouseEvent()) {
        // Read before the event is moved into the queue; it must not be used after that.
        lastMouseLocation_ = event->locationInWindow();
        lastMouseWindow_ = event->windowNumber();
    }
    queue_.push_back(std::move(event));
}

// A program-made event on the system clock is dispatched from the main loop soon after; on fake time the
// test's driver dispatches.
void EventQueue::requestDispatch()
{
    // Several posts before the main loop turns share one dispatch. A waiting loop searches the
    // queue itself, so none is requested then.
    if (EventClock::shared().isFake() || isWaiting() || dispatchRequested_ || !QCoreApplication::instance()) return;
    dispatchRequested_ = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        // Cleared before dispatching, so that events posted by the handlers can request another
        // round. The wait is checked again because one may have begun since the request.
        dispatchRequested_ = false;
        if (!isWaiting() && dispatcher_) dispatcher_();
    });
}

Ref<Event> EventQueue::takeFirst()
{
    if (queue_.empty()) return nullptr;
    Ref<Event> event = queue_.front();
    queue_.pop_front();
    return event;
}

Ref<Event> EventQueue::takeFirstPassing(const std::function<bool(const Event&)>& test)
{
    auto it = std::find_if(queue_.begin(), queue_.end(), [&test](const Ref<Event>& e) { return test(*e); });
    if (it == queue_.end()) return nullptr;
    Ref<Event> event = *it;
    queue_.erase(it);
    return event;
}

void EventQueue::discardEventsMatchingMask(unsigned mask)
{
    std::erase_if(queue_, [mask](const Ref<Event>& e) { return e->matches(mask); });
}

void EventQueue::startPeriodicEvents(double delay, double period)
{
    if (periodicRunning_)
        Exception::raise(Exception::InternalInconsistency, QStringLiteral("Periodic events are already being generated"));
    periodicRunning_ = true;
    periodicDelay_ = std::max(0.0, delay);
    // The lower limit also lets the catch-up loop in deliverDueEvents end; a period of 0 would
    // never get past `now`.
    periodicPeriod_ = std::max(0.001, period);
    periodicStart_ = EventClock::shared().now() + periodicDelay_;
    periodicCount_ = 0;
    nextPeriodicTime_ = periodicStart_;
    if (!EventClock::shared().isFake()) startPeriodicTimer();
}

void EventQueue::stopPeriodicEvents()
{
    periodicRunning_ = false;
    if (periodicTimer_) periodicTimer_->stop();
    // Otherwise a leftover periodic event could reach a later loop that never started any.
    discardEventsMatchingMask(NSPeriodicMask);
}

void EventQueue::startPeriodicTimer()
{
    if (!QCoreApplication::instance()) return;
    if (!periodicTimer_) {
        periodicTimer_ = std::make_unique<QTimer>();
        periodicTimer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(periodicTimer_.get(), &QTimer::timeout, [this] {
            int period = milliseconds(periodicPeriod_);
            // The timer starts with the delay and changes to the period at its first tick: with
            // delay 0.5 and period 0.1 it waits 500 ms, then 100 ms each time. Reading the field
            // here lets one connection serve every later start.
            if (periodicTimer_->interval() != period) periodicTimer_->setInterval(period);
            addPeriodicEvent(EventClock::shared().now());
        });
    }
    periodicTimer_->start(milliseconds(periodicDelay_));
}

bool EventQueue::hasQueuedPeriodicEvent() const
{
    return std::any_of(queue_.begin(), queue_.end(), [](const Ref<Event>& e) { return e->type() == NSPeriodic; });
}

void EventQueue::addPeriodicEvent(double time)
{
    // A tick that finds the previous one still queued is dropped, so a slow loop builds up no
    // backlog.
    if (!periodicRunning_ || hasQueuedPeriodicEvent()) return;
    queue_.push_back(Event::otherEventWithType(NSPeriodic, lastMouseLocation_, 0, time, lastMouseWindow_,
                                               nullptr, 0, 0, 0));
}

void EventQueue::setScript(EventScript* script)
{
    script_ = script;
}

void EventQueue::deliverDueEvents()
{
    const double now = EventClock::shared().now();
    if (script_)
        for (Ref<Event>& event : script_->takeDue(now)) arrive(std::move(event));
    if (periodicRunning_ && EventClock::shared().isFake() && nextPeriodicTime_ <= now) {
        // However many periods the clock jumped over, one event is added. With start 10.5, period
        // 0.1 and now 10.75, it is stamped 10.5, the count goes to 3 and the next time is 10.8.
        // Multiplying from the start keeps rounding errors from adding up.
        addPeriodicEvent(nextPeriodicTime_);
        while (nextPeriodicTime_ <= now) nextPeriodicTime_ = periodicStart_ + ++periodicCount_ * periodicPeriod_;
    }
}

double EventQueue::nextArrivalTime(bool includePeriodic) const
{
    // distantFuture stands for nothing to come.
    double next = script_ ? script_->nextTime() : EventClock::distantFuture;
    if (includePeriodic && periodicRunning_) next = std::min(next, nextPeriodicTime_);
    return next;
}

void EventQueue::reset()
{
    // The script, the dispatcher and the wait count are left as they are.
    queue_.clear();
    stopPeriodicEvents();
    lastMouseLocation_ = {};
    lastMouseWindow_ = 0;
}
