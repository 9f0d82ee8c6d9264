/*
 * Holds scripted events in order of timestamp and hands them out as time reaches them. Both
 * nextTime() and takeDue() look at the front alone, so they depend on add() keeping the order.
 */
#include "platform/appkit/EventScript.h"
#include "platform/appkit/EventClock.h"
#include <algorithm>

void EventScript::add(Ref<Event> event)
{
    // Finds the first event strictly later, so events with equal times stay in the order they were
    // added: a second event at 2 goes after the first and before one at 3.
    auto later = std::upper_bound(events_.begin(), events_.end(), event->timestamp(),
                                  [](double t, const Ref<Event>& e) { return t < e->timestamp(); });
    events_.insert(later, std::move(event));
}

void EventScript::mouse(EventType type, int windowNumber, NSPoint location, double time, unsigned flags,
                        int clickCount)
{
    // Only presses and releases carry a click count; moves and drags get 0.
    bool press = type == NSLeftMouseDown || type == NSLeftMouseUp || type == NSRightMouseDown
        || type == NSRightMouseUp;
    add(Event::mouseEventWithType(type, location, flags, time, windowNumber, press ? clickCount : 0));
}

void EventScript::key(EventType type, int windowNumber, const QString& characters, double time, unsigned flags)
{
    add(Event::keyEventWithType(type, {}, flags, time, windowNumber, characters, characters));
}

double EventScript::nextTime() const
{
    return events_.empty() ? EventClock::distantFuture : events_.front()->timestamp();
}

bool EventScript::hasEventMatching(unsigned mask) const
{
    return std::any_of(events_.begin(), events_.end(), [mask](const Ref<Event>& e) { return e->matches(mask); });
}

std::vector<Ref<Event>> EventScript::takeDue(double time)
{
    std::vector<Ref<Event>> due;
    while (!events_.empty() && events_.front()->timestamp() <= time) {
        due.push_back(events_.front());
        events_.pop_front();
    }
    return due;
}
