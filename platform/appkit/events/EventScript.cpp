/*
 * Keeps input events and actions in two lists sorted by time, and takeDue empties both from the
 * front as the clock passes them. nextTime and hasEventMatching look ahead without removing
 * anything, so a wait can decide where to move the clock.
 */
#include "platform/appkit/events/EventScript.h"
#include "platform/appkit/events/EventClock.h"
#include <algorithm>

void EventScript::add(Ref<Event> event)
{
    // Finds the place after equal stamps: a new event at 2 among 1, 2, 3 goes between 2 and 3.
    auto later = std::upper_bound(events_.begin(), events_.end(), event->timestamp(),
                                  [](double t, const Ref<Event>& e) { return t < e->timestamp(); });
    events_.insert(later, std::move(event));
}

void EventScript::mouse(EventType type, int windowNumber, NSPoint location, double time, unsigned flags,
                        int clickCount)
{
    // Only presses and releases carry a click count; a drag or move gets 0 even though the
    // parameter defaults to 1.
    bool press = type == NSLeftMouseDown || type == NSLeftMouseUp || type == NSRightMouseDown
        || type == NSRightMouseUp;
    add(Event::mouseEventWithType(type, location, flags, time, windowNumber, press ? clickCount : 0));
}

void EventScript::key(EventType type, int windowNumber, const QString& characters, double time, unsigned flags)
{
    add(Event::keyEventWithType(type, {}, flags, time, windowNumber, characters, characters));
}

void EventScript::at(double time, std::function<void()> action)
{
    auto later = std::upper_bound(actions_.begin(), actions_.end(), time,
                                  [](double t, const Action& a) { return t < a.time; });
    actions_.insert(later, Action{time, std::move(action)});
}

double EventScript::nextTime() const
{
    double next = events_.empty() ? EventClock::distantFuture : events_.front()->timestamp();
    return actions_.empty() ? next : std::min(next, actions_.front().time);
}

bool EventScript::hasEventMatching(unsigned mask) const
{
    return std::any_of(events_.begin(), events_.end(), [mask](const Ref<Event>& e) { return e->matches(mask); });
}

std::vector<Ref<Event>> EventScript::takeDue(double time)
{
    while (!actions_.empty() && actions_.front().time <= time) {
        // Moved out and popped before it runs, because the action may itself call at() or clear().
        // An action it adds that is already due runs in this same loop, and events it adds can
        // still join the batch below.
        const std::function<void()> action = std::move(actions_.front().run);
        actions_.pop_front();
        action();
    }
    std::vector<Ref<Event>> due;
    while (!events_.empty() && events_.front()->timestamp() <= time) {
        due.push_back(events_.front());
        events_.pop_front();
    }
    return due;
}
