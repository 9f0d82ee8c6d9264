#pragma once
#include "platform/appkit/controls/Control.h"

class Font;

// A strip of black bars of growing width (bar i is i points wide); the user picks a line width by the
// bar under the pointer, or types one in the custom width panel after a double click. The width shows
// at the right end of the strip, where a click picks nothing.
class LineWidthView : public Control {
    QUILLO_CLASS(LineWidthView)
public:
    static constexpr float ThinnestWidth = 0.15f;

    LineWidthView() : LineWidthView(NSMakeRect(0, 0, 100, 20)) {}
    explicit LineWidthView(NSRect frame);

    int barCount() const { return doubleUp_ ? 50 : 25; }
    float step() const { return step_; }
    // The width of the bar at x; the thinnest width left of the second bar, no limit to the right.
    void setValue(float x);
    void setFloatValue(float width);
    float floatValue() const { return value_; }
    // Runs the custom width panel; on OK takes its width and sends the action, unless the width is past
    // the widest line (then the person is told why). Always true.
    bool handleDoubleClick(Event* event);

    void drawRect(NSRect rect) override;
    void mouseDown(Event* event) override;
    bool acceptsFirstMouse(Event*) override { return true; }
    bool acceptsFirstResponder() override { return true; }
    // Where the width's label starts.
    float labelX() const;

private:
    static Font* sharedFont();

    float value_ = ThinnestWidth;
    float step_ = 0;
    float yPosition_ = 0;
    bool doubleUp_ = false;
};
