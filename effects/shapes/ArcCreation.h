#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"

class Arc;
class Event;
class PageViewServices;
class Window;

// The two-phase loop in which an arc is made. The press places the centre and the drag to the release
// gives the radius and the start angle (on multiples of 15 degrees with Alternate held at the press);
// the next press and its drag sweep the end angle, the first movement deciding the direction. Shift
// held at the first press makes an open arc, else a wedge closed through the centre. A press in another
// window, or outside the page, ends the loop without a sweep and is handled again by whoever is under it.
class ArcCreation {
public:
    ArcCreation(Arc& arc, Event* event, PageViewServices* view);
    ArcCreation(const ArcCreation&) = delete;
    ArcCreation& operator=(const ArcCreation&) = delete;

    // Runs both phases; answers whether the arc is valid to keep.
    bool run();

private:
    void setUp();
    // The radius and start angle, until the first release.
    void trackRadius();
    // The next press, when it starts a sweep; otherwise it is kept to be posted again.
    bool pressStartsSweep();
    void trackSweep();
    bool finish();
    NSPoint pagePoint(const Event& event) const;
    void showRadiusLine(NSPoint point);
    void flush();

    Arc& arc_;
    Event* startEvent_;
    PageViewServices* view_;
    Window* window_;
    int windowNumber_;
    unsigned modifiers_;
    NSPoint center_;
    NSRect dirty_;
    Ref<Event> repost_;
};
