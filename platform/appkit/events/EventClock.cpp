/*
 * Gives one shared time in seconds, from the steady clock or from a number set by hand.
 */
#include "platform/appkit/events/EventClock.h"
#include <chrono>

EventClock& EventClock::shared()
{
    static EventClock clock;
    return clock;
}

double EventClock::now() const
{
    if (fake_) return fakeNow_;
    using namespace std::chrono;
    // The steady clock ignores changes to the system's date, so intervals stay right.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void EventClock::useFakeTime(double start)
{
    fake_ = true;
    fakeNow_ = start;
}

void EventClock::useSystemTime()
{
    fake_ = false;
}

void EventClock::advanceTo(double time)
{
    if (fake_ && time > fakeNow_) fakeNow_ = time;
}
