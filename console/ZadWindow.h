#pragma once
#include "platform/appkit/views/Window.h"

// The console's windows: the output window and the code windows.
class ZadWindow : public Window {
    QUILLO_CLASS(ZadWindow)
public:
    ZadWindow() = default;
    explicit ZadWindow(NSRect contentRect) : Window(contentRect) {}

    // A window of the content's size holding the content's views, as an interface file gave them.
    static Ref<ZadWindow> holding(View* content);

    // Key equivalents go to the window's views first (the code's own text keys), and only to them.
    bool performKeyEquivalent(Event* event) override;
};
