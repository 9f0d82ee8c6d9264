#pragma once
#include "platform/appkit/views/View.h"

// A plain view that is flipped and takes the first mouse-down; interface files name it.
class AcceptingView : public View {
    QUILLO_CLASS(AcceptingView)
public:
    AcceptingView() { setFlipped(true); }
    explicit AcceptingView(NSRect frame) : View(frame) { setFlipped(true); }

    bool acceptsFirstMouse(Event*) override { return true; }
};
