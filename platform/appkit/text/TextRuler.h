#pragma once
#include "platform/appkit/text/TextAttributes.h"
#include "platform/appkit/views/View.h"
#include <functional>

class TextView;

// The ruler of a rich text being edited: a scale from the text's left edge in the page's units, and the
// selected paragraphs' first-line indent (the upper triangle), left indent (the lower triangle), right
// indent (the triangle at the right) and tab stops (the marks along the bottom). Dragging a marker moves
// it; a press on the scale's free part adds a tab stop there; a tab stop dragged off the ruler goes.
// Each change is applied to the selected paragraphs when the mouse goes up. The ruler follows the text
// as the page is zoomed and scrolled: its places are the text's own, converted through the window.
class TextRuler : public View {
    QUILLO_CLASS(TextRuler)
public:
    static constexpr float Height = 28;

    TextRuler() = default;
    explicit TextRuler(TextView* client) : View(NSMakeRect(0, 0, 100, Height)), client_(client) {}

    TextView* client() const { return client_; }
    void setClient(TextView* client) { client_ = client; }
    // The unit the scale counts in: 0 inches, 1 centimetres, 2 points, 3 picas.
    int units() const { return units_; }
    void setUnits(int code);
    static float pointsPerUnit(int code);

    // The markers a press at a point (ruler coordinates) takes, and where a text position stands.
    enum class Marker { None, FirstLine, Left, Right, Tab };
    Marker markerAt(NSPoint point, int* tabIndex = nullptr) const;
    float xForTextPosition(float position) const;
    float textPositionForX(float x) const;
    // The scale's step, snapped to, in text points.
    float snapStep() const;

    void drawRect(NSRect rect) override;
    void mouseDown(Event* event) override;
    bool acceptsFirstMouse(Event*) override { return true; }

private:
    TextAttributes paragraph() const;
    float textWidth() const;
    void drawScale(float left, float right);
    void drawMarkers(const TextAttributes& paragraph);
    // The change goes to the selected paragraphs and, under the name, to the text's delegate.
    void apply(const QString& name, const std::function<void(TextAttributes&)>& edit);

    TextView* client_ = nullptr;  // the text owns its ruler
    int units_ = 0;
};
