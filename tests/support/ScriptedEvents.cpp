/*
 * Queues mouse events on a script, then enters a graphic's own tracking loop, which takes them
 * through the shared event queue. The queue is handed the script by address, so the destructor
 * takes it out before the object dies. Events have to be queued before create or resize is called,
 * because the loop runs inside those calls.
 */
#include "ScriptedEvents.h"
#include "graphics/Graphic.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/events/RunLoop.h"

ScriptedEvents::ScriptedEvents(Scope scope) : scope_(scope)
{
    if (scope_ == FakeClockAndEmptyQueue)
        restart();
    EventQueue::shared().setScript(&script);
}

ScriptedEvents::~ScriptedEvents()
{
    EventQueue::shared().setScript(nullptr);
    if (scope_ == FakeClockAndEmptyQueue) {
        EventQueue::shared().reset();
        RunLoop::current().reset();
        EventClock::shared().useSystemTime();
    }
}

void ScriptedEvents::restart()
{
    EventClock::shared().useFakeTime(0);
    EventQueue::shared().reset();
    RunLoop::current().reset();
}

Ref<Event> ScriptedEvents::press(NSPoint at, unsigned flags)
{
    return Event::mouseEventWithType(NSLeftMouseDown, at, flags, 0, 0, 1);
}

bool ScriptedEvents::createBy(Graphic& g, KnobFakePageView& view, NSPoint from, const std::vector<NSPoint>& through,
                              unsigned flags, double step)
{
    // With the default step and two points, the drags fall at 0.05 and 0.10 and the release at
    // 0.15.
    double time = step;
    NSPoint last = from;
    for (NSPoint p : through) {
        script.mouse(NSLeftMouseDragged, 0, p, time, flags);
        time += step;
        last = p;
    }
    script.mouse(NSLeftMouseUp, 0, last, time, flags);
    view.graphic = &g;
    return g.create(press(from, flags).get(), &view);
}

void ScriptedEvents::dragKnob(Graphic& g, KnobFakePageView& view, int knob, NSPoint from, NSPoint to, unsigned flags)
{
    // Only the press below carries the flags.
    dragThenRelease(to);
    view.graphic = &g;
    g.resize(press(from, flags).get(), knob, &view);
}

void ScriptedEvents::dragThenRelease(NSPoint to)
{
    script.mouse(NSLeftMouseDragged, 0, to, 0.05);
    script.mouse(NSLeftMouseUp, 0, to, 0.1);
}
