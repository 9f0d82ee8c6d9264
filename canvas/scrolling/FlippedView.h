#pragma once
#include "platform/appkit/views/View.h"

// A plain view that is flipped and takes the first mouse-down; it hosts the field editor of a text
// graphic edited on a page.
class FlippedView : public View {
    QUILLO_CLASS(FlippedView)
public:
    FlippedView() { setFlipped(true); }
    explicit FlippedView(NSRect frame) : View(frame) { setFlipped(true); }

    bool acceptsFirstMouse(Event*) override { return true; }
};
