#pragma once
#include "platform/foundation/Geometry.h"

class Object;
class View;
class Window;

// What a window tells its delegate, and what it asks it. Every notice does nothing by default.
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual bool windowShouldClose(Window*) { return true; }
    virtual void windowWillClose(Window*) {}
    virtual void windowDidBecomeKey(Window*) {}
    virtual void windowDidResignKey(Window*) {}
    virtual void windowDidBecomeMain(Window*) {}
    virtual void windowDidResignMain(Window*) {}
    virtual void windowDidResize(Window*) {}
    virtual void windowDidMove(Window*) {}
    // The window goes to the window manager's icons, by the program's request or the window manager's own,
    // and comes back from them.
    virtual void windowWillMiniaturize(Window*) {}
    virtual void windowDidMiniaturize(Window*) {}
    virtual void windowDidDeminiaturize(Window*) {}
    virtual NSSize windowWillResizeToSize(Window*, NSSize proposed) { return proposed; }
    // The text editor for the object, or null for the window's own.
    virtual View* windowWillReturnFieldEditor(Window*, Object*) { return nullptr; }
};
