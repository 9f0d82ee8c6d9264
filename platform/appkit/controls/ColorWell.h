#pragma once
#include "platform/appkit/controls/Control.h"

class Color;
class QMimeData;
class View;

// A well that shows a colour. Clicking it makes it the active well of the shared colour panel; it then
// takes the colours the user settles on there, and colours dropped on it, and sends its action once for
// each.
class ColorWell : public Control {
    QUILLO_CLASS(ColorWell)
public:
    ColorWell();
    explicit ColorWell(NSRect frame);
    ~ColorWell() override;

    Ref<Color> color() const;
    // Shows a colour; no action.
    void setColor(Ref<Color> color);
    // A colour the user chose for the well: it shows it and sends the action.
    void takeColor(Ref<Color> color);
    // A colour dropped on the well; false when the data holds none.
    bool takeDroppedColor(const QMimeData& data);

    bool isActive() const { return active_; }
    // Connects the well to the colour panel, which comes to the front showing the well's colour; only one
    // well is active.
    void activate();
    void deactivate();
    // Disconnects every well in a view tree.
    static void deactivateAllWells(View* tree);

protected:
    QWidget* makeWidget() override;

private:
    Ref<Color> color_;
    bool active_ = false;
};
