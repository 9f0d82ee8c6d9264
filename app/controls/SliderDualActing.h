#pragma once
#include "app/controls/SliderCellFine.h"
#include "platform/appkit/interface/OutletTable.h"
#include "platform/appkit/controls/Slider.h"
#include "platform/appkit/controls/TextField.h"



// The program's slider with a linked text field. Its owner hears two actions: the slider's own while the
// knob moves, and the up action once a change is complete (the mouse goes up, a value is typed, a step
// is taken). Typed values go through the range check; text that is not one number changes nothing.
// It keeps one value for a one-step undo. In an interface file its outlet "textPal" names the field.
class SliderDualActing : public Slider, public OutletTable {
    QUILLO_CLASS(SliderDualActing)
public:
    SliderDualActing();
    explicit SliderDualActing(NSRect frame);

    SliderCellFine* fineCell() { return static_cast<SliderCellFine*>(cell()); }
    TextField* textPal() const { return textPal_.get(); }
    void setTextPal(Ref<TextField> field) { textPal_ = std::move(field); }

    // Sent by the owner once its interface is loaded.
    void finalInit();
    void setMax(float max, bool allowHigher, float min, bool allowLower);
    void setAltStep(float step, bool whole, float defaultValue);
    void setFormat(bool autoRange, int leftDigits, int rightDigits);
    void setDefault(float value) { fineCell()->setDefault(value); }
    void setUpTarget(Responder* target, const QString& action);
    void setUpTarget(Responder* target, const QString& action, bool isContinuous);
    void setUpTarget(Responder* target) { upTarget_ = target; }
    void setUpAction(const QString& action) { upAction_ = action; }
    void setUndoTarg(Responder* target, int position);

    void setFloatValue(float value) override;
    void setIntValue(int value) { setFloatValue(float(value)); }
    bool isDecimal() { return fineCell()->isDecimal(); }

    void sendTextAction(Object* sender);
    void increment(Object* sender);
    void decrement(Object* sender);
    // A two-cell control: tag 0 steps down, any other up.
    void incrementDecrement(Object* sender);
    void displayAll();

    void setLastThing(Object* sender);
    void undo();
    float lastValue() const { return float(lastValue_); }
    void sendSetLastThing();
    void sendIt();

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    Ref<SliderCell> makeCell() override;
    void trackingEnded() override { sendIt(); }

private:
    void registerActions();
    void displayAndSend();

    Ref<TextField> textPal_;
    Responder* upTarget_ = nullptr;    // not retained
    QString upAction_;
    Responder* undoTarget_ = nullptr;  // not retained
    int undoPosition_ = 0;
    double lastValue_ = 0;
};
