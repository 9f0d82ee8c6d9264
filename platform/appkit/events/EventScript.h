#pragma once
#include "platform/appkit/events/Event.h"
#include <deque>
#include <functional>
#include <vector>

// A scripted source of input events for tests: each event arrives in the queue when the fake clock reaches
// its time stamp, as if the user had made it then. Install it with EventQueue::setScript.
class EventScript {
public:
    void add(Ref<Event> event);
    void mouse(EventType type, int windowNumber, NSPoint location, double time, unsigned flags = 0,
               int clickCount = 1);
    void key(EventType type, int windowNumber, const QString& characters, double time, unsigned flags = 0);

    // Runs the action when the clock reaches `time`, as the user looks at the screen between two events.
    void at(double time, std::function<void()> action);

    bool isEmpty() const { return events_.empty() && actions_.empty(); }
    double nextTime() const;
    bool hasEventMatching(unsigned mask) const;
    // Runs the actions due at `time` or earlier, then removes and answers the events due, in order.
    std::vector<Ref<Event>> takeDue(double time);
    void clear()
    {
        events_.clear();
        actions_.clear();
    }

private:
    struct Action {
        double time;
        std::function<void()> run;
    };
    std::deque<Ref<Event>> events_;  // sorted by time stamp; equal stamps keep the order they were added in
    std::deque<Action> actions_;     // sorted the same way
};
