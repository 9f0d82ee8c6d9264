#pragma once
#include "platform/appkit/views/Window.h"

// A window of a panel (progress, alerts of the program's own, palettes): it becomes key but never the
// main window, so the document in front stays the current one while the panel shows.
class PanelWindow : public Window {
    QUILLO_CLASS(PanelWindow)
public:
    PanelWindow() = default;
    explicit PanelWindow(NSRect contentRect, unsigned styleMask = NSTitledWindowMask | NSClosableWindowMask)
        : Window(contentRect, styleMask)
    {
    }

    bool canBecomeMainWindow() const override { return false; }
};

// Whether the window is a panel: one that never becomes main.
inline bool isPanelWindow(const Window* window)
{
    return !window->canBecomeMainWindow();
}
