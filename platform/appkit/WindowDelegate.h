#pragma once
#include "platform/appkit/Geometry.h"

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
    virtual NSSize windowWillResizeToSize(Window*, NSSize proposed) { return proposed; }
};
