#pragma once
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/views/Window.h"

// A scripted application test with one key window whose content view holds the control under test.
class InspectorControlTest : public ScriptedAppTest {
protected:
    void SetUp() override
    {
        ScriptedAppTest::SetUp();
        window = makeKeyWindow(240, 160);
    }

    // A press at `press`, drags through `drags` and the release at the last point (or the press).
    Ref<Event> scriptDrag(NSPoint press, const std::vector<NSPoint>& drags, unsigned dragFlags, unsigned upFlags)
    {
        double t = EventClock::shared().now();
        for (NSPoint p : drags)
            script.mouse(NSLeftMouseDragged, window->windowNumber(), p, t += 0.01, dragFlags);
        script.mouse(NSLeftMouseUp, window->windowNumber(), drags.empty() ? press : drags.back(), t += 0.01, upFlags);
        return Event::mouseEventWithType(NSLeftMouseDown, press, 0, EventClock::shared().now(), window->windowNumber());
    }

    Ref<Window> window;
};

// Counts the actions a control sends.
class ActionLog : public Responder {
public:
    explicit ActionLog(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            addAction(QString::fromLatin1(name), [this, name](Object* sender) {
                received.push_back(name);
                senders.push_back(sender);
            });
    }
    std::vector<std::string> received;
    std::vector<Object*> senders;
};
