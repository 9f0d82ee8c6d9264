#pragma once
#include "platform/appkit/views/Window.h"

// A window that serves the documents (an inspector, a palette, a progress panel): it can become key but
// never main, and it floats above the document windows. A closable panel closes by the Close command
// (Ctrl+W) while it has the keyboard, and by Escape when nothing in it took the key.
class Panel : public Window {
    QUILLO_CLASS(Panel)
public:
    Panel();
    explicit Panel(NSRect contentRect, unsigned styleMask = NSTitledWindowMask | NSClosableWindowMask);

    bool canBecomeMainWindow() const override { return false; }
    // Whether the panel stays above every other window, not only above the documents. A shown panel
    // stays shown.
    bool isFloatingPanel() const { return floating_; }
    void setFloatingPanel(bool flag);

    void keyDown(Event* event) override;

    // Puts the shown panels (and the colour panel) back above the documents, after a document window
    // came to the front: by a click on it, which the window manager answers by raising it, or when it
    // is shown after the panels (at launch).
    static void raiseAboveDocuments();

private:
    bool closable() const;

    bool floating_ = false;
};
