#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"

class Event;
class Graphic;
class PageViewServices;
class Window;

// The graphics' resize loop and the pieces it and the creation loops share: focus and tracking state held
// for the length of a loop, the loop's next event, and the steps that lift a graphic off its page, show it
// after each change and flush the window.
class ResizeTracking {
public:
    // Holds the page's focus for the lifetime of the object.
    class FocusLock {
    public:
        explicit FocusLock(PageViewServices* view);
        ~FocusLock();
        FocusLock(const FocusLock&) = delete;
        FocusLock& operator=(const FocusLock&) = delete;

    private:
        PageViewServices* view_;
    };

    // DrawStatus 1 and, when asked, periodic events while a tracking loop runs; both are restored by
    // end() or, when the loop ends by an exception, on leaving the scope.
    class Scope {
    public:
        explicit Scope(bool periodic);
        ~Scope() { end(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        void end();

    private:
        int savedDrawStatus_;
        bool startedPeriodic_ = false;
        bool ended_ = false;
    };

    // The next event of the loop; a periodic event comes as a copy at the location of the event before
    // it, so that autoscrolling keeps following the last mouse position.
    static Ref<Event> nextEvent(Window* window, unsigned mask, const Event& current);
    // Redraws the page's cache without the graphic and shows the graphic on top of it, where the loop
    // redraws it after each change. Answers the rectangle the graphic covered.
    static NSRect liftOffThePage(Graphic& graphic, PageViewServices* view);
    // After a change: the old place repainted from the page, the graphic drawn anew, rulers and the
    // size inspector told.
    static void showStep(Graphic& graphic, PageViewServices* view, const NSRect& oldRect, NSPoint point,
                         bool canScroll);
    static void flush(Window* window);
    // The resize loop, from the press until the button goes up: the knob's edges follow the mouse
    // (snapped to the grid or a guide), held to the box's ratio when asked, and the graphic is shown
    // after each step. The bounds are the graphic's own box, which the loop changes.
    static void track(Graphic& graphic, NSRect& bounds, Event* event, int code, PageViewServices* view);
};
