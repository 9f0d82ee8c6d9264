#pragma once
#include "platform/appkit/views/Window.h"

// A window that serves the documents (an inspector, a palette, a progress panel): it can become key but
// never main, and it floats above the document windows.
class Panel : public Window {
    QUILLO_CLASS(Panel)
public:
    Panel();
    explicit Panel(NSRect contentRect, unsigned styleMask = NSTitledWindowMask | NSClosableWindowMask);

    bool canBecomeMainWindow() const override { return false; }
    // Whether the panel stays above every other window, not only above the documents.
    bool isFloatingPanel() const { return floating_; }
    void setFloatingPanel(bool flag);

private:
    bool floating_ = false;
};
