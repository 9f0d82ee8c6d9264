#pragma once
// Scripted mouse and key input for a test that runs a tracking loop (a graphic's create or resize, a
// page's mouse handler, a modal run) without a person. Hold one ScriptedEvents in the fixture (or in the
// test), queue events on its script with their times, then start the loop: the loop takes each event
// when the fake clock reaches its time.
//
//     ScriptedEvents events;
//     KnobFakePageView view;
//     events.createBy(*line, view, NSMakePoint(0, 0), {NSMakePoint(60, 30), NSMakePoint(100, 50)});
//     events.script.mouse(NSLeftMouseDragged, 0, NSMakePoint(130, 70), 0.05);
//
// By default the object runs the event clock on fake time from 0 and empties the event queue and the run
// loop, at its start and again at its end, when the clock goes back to system time. Under a fixture that
// keeps the clock and queue itself (AppTest, MainMenuFixture), KeepClockAndQueue installs the script alone.
// A fixture whose own set-up must come first holds it in a std::optional and emplaces it there.
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventScript.h"
#include "tests/support/KnobFakePageView.h"
#include <vector>

class Graphic;

class ScriptedEvents {
public:
    enum Scope {
        FakeClockAndEmptyQueue,  // fake time from 0, the queue and run loop emptied, then the script
        KeepClockAndQueue,       // the script alone, over the clock and queue of the fixture
    };

    explicit ScriptedEvents(Scope scope = FakeClockAndEmptyQueue);
    ~ScriptedEvents();
    ScriptedEvents(const ScriptedEvents&) = delete;
    ScriptedEvents& operator=(const ScriptedEvents&) = delete;

    // Starts again within a test: the clock back at 0, the queue and run loop emptied, the script kept.
    void restart();

    // The press of the left button at the point (no window, time 0) that starts a tracking loop.
    static Ref<Event> press(NSPoint at, unsigned flags = 0);

    // Creation as a page runs it: the press at from, drags through the points `step` seconds apart, the
    // release at the last (at from when there are none), all with the flags. Answers what create answered.
    bool createBy(Graphic& g, KnobFakePageView& view, NSPoint from, const std::vector<NSPoint>& through,
                  unsigned flags = 0, double step = 0.05);
    // A knob drag as a page runs it: the press at from with the flags, one drag to `to` and the release
    // there.
    void dragKnob(Graphic& g, KnobFakePageView& view, int knob, NSPoint from, NSPoint to, unsigned flags = 0);
    // One drag to the point and the release there, at 0.05 and 0.1 seconds, before the loop starts.
    void dragThenRelease(NSPoint to);

    EventScript script;

private:
    Scope scope_;
};
