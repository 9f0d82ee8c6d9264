#pragma once
#include "platform/foundation/Object.h"

class Slider;

// The value part of a slider: a float value within a range, and the alternate increment by which the
// knob moves while Alternate is held. Its archive holds "ffff": value, minimum, maximum, increment.
class SliderCell : public Object {
    QUILLO_CLASS(SliderCell)
public:
    SliderCell() = default;

    float floatValue() const { return value_; }
    // Kept within the range.
    void setFloatValue(float value);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setMinValue(float value);
    void setMaxValue(float value);
    float altIncrementValue() const { return altIncrement_; }
    void setAltIncrementValue(float step) { altIncrement_ = step; }

    Slider* controlView() const { return controlView_; }
    void setControlView(Slider* slider) { controlView_ = slider; }

    // One movement of the knob while the mouse is down: `proposed` is the value under the pointer, the
    // flags those of the event. With Alternate and an increment the knob steps toward the pointer;
    // otherwise it goes there. Answers whether tracking goes on.
    virtual bool continueTracking(float proposed, unsigned modifierFlags);

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    float value_ = 0;
    float min_ = 0;
    float max_ = 1;
    float altIncrement_ = 0;
    Slider* controlView_ = nullptr;  // not retained
};
