#pragma once
#include "app/ConsoleServices.h"

// The console as the application reaches it: its command opens the output window and a code window, and
// the find commands hand a code window's selection to the find panel.
class ConsoleHooks : public ConsoleServices {
public:
    void createWindow(Object* sender) override;
    bool isConsoleDelegate(const WindowDelegate* delegate) const override;
    bool doFindSelection(WindowDelegate* codeWindow, Object* sender) override;

    // Sets the console's hooks as the application's; called once at start-up.
    static void install();
};
