#pragma once
#include "platform/appkit/views/View.h"
#include <functional>

// The button where the two rulers meet; a click cycles the measuring units. It draws a small circular
// arrow on the ruler's grey.
class RulerCornerButton : public View {
    QUILLO_CLASS(RulerCornerButton)
public:
    RulerCornerButton() = default;
    explicit RulerCornerButton(NSRect frame) : View(frame) {}

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    // Clicks the button as a press and release inside it would.
    void performClick();

    void mouseDown(Event* event) override;
    void drawRect(NSRect rect) override;

private:
    std::function<void()> action_;
};
