#pragma once
#include "platform/appkit/views/View.h"

// The data well of a tool strip. For now a square that draws its bezel; dragging the page out as a
// file comes with the well itself.
class QLDataWell : public View {
    QUILLO_CLASS(QLDataWell)
public:
    QLDataWell() = default;
    explicit QLDataWell(NSRect frame) : View(frame) {}

    // Fills the type list beside the well once the strip is loaded; nothing to fill yet.
    void attachList() {}
    void drawRect(NSRect rect) override;
};
