#pragma once
#include "platform/appkit/controls/SliderCell.h"

class TextField;

// The cell of a dual-acting slider: a fine step for Alternate-dragging (halved with Shift, quartered with
// Shift and Control), a default value and range that Command restores, ranges that may grow when the
// user steps or types past them, and the linked text field that shows the value.
class SliderCellFine : public SliderCell {
    QUILLO_CLASS(SliderCellFine)
public:
    static constexpr int ClassVersion = 420;
    // Archives older than this hold the flags as one word in the old bit order.
    static constexpr int FlagWordVersion = 300;

    TextField* textPal() const { return textPal_; }
    void setTextPal(TextField* field) { textPal_ = field; }

    void finalInit();
    void setMax(float max, bool allowHigher, float min, bool allowLower);
    void setAltStep(float step, bool whole, float defaultValue);
    void setDefault(float value) { defaultValue_ = value; }

    // Steps by the fine step; false when the range would be left and may not grow.
    bool increment();
    bool decrement();
    // The value to take for `v`: v itself inside the range or where the range may grow to it (it then
    // grows), else the current value.
    float checkValue(float v);
    bool continueTracking(float proposed, unsigned modifierFlags) override;
    // The field shows the value, with decimals or as a whole number.
    void showValue();

    float altStep() const { return altStep_; }
    float defaultValue() const { return defaultValue_; }
    float defaultMax() const { return defaultMax_; }
    float defaultMin() const { return defaultMin_; }
    bool isWhole() const { return isWhole_; }
    bool isDecimal() const { return isDecimal_; }
    bool allowsLower() const { return allowLower_; }
    bool allowsHigher() const { return allowHigher_; }
    bool sendsContinuously() const { return sendContinuously_; }
    void setSendsContinuously(bool flag) { sendContinuously_ = flag; }

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    void useWholeFormat();
    void useDecimalFormat();

    TextField* textPal_ = nullptr;  // not retained
    float altStep_ = 1;
    float defaultValue_ = 0;
    float defaultMax_ = 0;
    float defaultMin_ = 0;
    bool isWhole_ = false;
    bool isDecimal_ = false;
    bool allowLower_ = false;
    bool allowHigher_ = false;
    bool sendContinuously_ = false;
};
