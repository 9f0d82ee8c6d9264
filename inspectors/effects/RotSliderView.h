#pragma once
#include "platform/appkit/interface/OutletTable.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/View.h"
#include <QImage>



// A dial for angles: a ball dragged around the centre of a dial face, with a text field that shows and
// takes the value in degrees. It answers the set-up messages of the dual-acting slider; the owner hears
// the up action once a change is complete. Alternate drags in steps toward the pointer (Shift halves
// them and shows decimals, Shift with Command quarters them); Command at the release gives 0. In an
// interface file its outlet "textPal" names the field.
class RotSliderView : public View, public OutletTable {
    QUILLO_CLASS(RotSliderView)
public:
    RotSliderView() : RotSliderView(NSMakeRect(0, 0, 64, 64)) {}
    explicit RotSliderView(NSRect frame);

    TextField* textPal() const { return textPal_.get(); }
    void setTextPal(Ref<TextField> field) { textPal_ = std::move(field); }
    void finalInit();

    void setUpTarget(Responder* target) { upTarget_ = target; }
    void setUpAction(const QString& action) { upAction_ = action; }
    void setUpTarget(Responder* target, const QString& action);
    void setAltStep(float step, bool whole, float defaultValue);
    void setMax(float max, bool allowHigher, float min, bool allowLower);
    void setDefault(float value) { defaultValue_ = value; }

    float floatValue() const { return value_; }
    // The angle as a whole number; 0 when it does not fit an int.
    int intValue() const;
    void setFloatValue(float value);
    bool isDecimal() const { return decimal_; }
    float altStep() const { return altStep_; }

    void sendTextAction(Object* sender);
    void increment(Object* sender);
    void decrement(Object* sender);
    void incrementDecrement(Object* sender);
    void displayAll();
    void sendSetLastThing() {}

    void drawRect(NSRect rect) override;
    void mouseDown(Event* event) override;
    bool acceptsFirstMouse(Event*) override { return true; }
    // Where the ball's lower left corner goes for the current value.
    NSPoint ballOrigin() const;

private:
    void stepped();
    void sendUp();
    void trackStep(NSPoint p, unsigned flags);

    bool whole_ = false;
    bool decimal_ = false;
    bool allowHigher_ = false;
    bool allowLower_ = false;
    QImage sliderbitmap_;
    QImage knobbitmap_;
    Responder* upTarget_ = nullptr;  // not retained
    Ref<TextField> textPal_;
    QString upAction_;
    float value_ = 0;
    float altStep_ = 1;
    float defaultValue_ = 0;
    float defaultMax_ = 0;
    float defaultMin_ = 0;
};
