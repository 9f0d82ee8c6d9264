#pragma once
#include "inspectors/effects/EffectInspector.h"
#include "inspectors/effects/OffsetPadTarget.h"

class ColorWell;
class Matrix;
class MultipleView;
class SliderDualActing;
class TextField;

// The multiple-copies inspector: how many copies, their offset (on a pad or typed), the colour ramp from
// the farthest copy to the last with its step method, and the reduction (applied without a record).
class MultipleInspector : public EffectInspector, public OffsetPadTarget {
    QUILLO_CLASS(MultipleInspector)
public:
    MultipleInspector();

    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    void loadValueOf(Object* sender) override;
    void displayChangesAfterBlit();

    void setNumberAndDisplay(Object* sender);
    void setXOffset(Object* sender);
    void setYOffset(Object* sender);
    void flipColors(Object* sender);

    // Records the offset on the selection as one change; the pad shows it.
    void changeBoth(float x, float y);
    // The fields show the offset, which is then recorded.
    void changeOffsets(float x, float y) override;
    void updateOffsets(float x, float y) override;
    // Both fields' offset; false when either holds no number.
    bool offset(float* x, float* y) const;
    void setOffset(const NSPoint* offset);

    MultipleView* multipleView() const { return multipleView_.get(); }
    ColorWell* startColorWell() const { return startColorWell_.get(); }
    ColorWell* endColorWell() const { return endColorWell_.get(); }
    SliderDualActing* numberSlider() const { return numberSlider_.get(); }
    TextField* xOffsetText() const { return xOffsetText_.get(); }
    TextField* yOffsetText() const { return yOffsetText_.get(); }
    Matrix* stepMethodMatrix() const { return stepMethodMatrix_.get(); }
    TextField* reductionField() const { return reductionField_.get(); }

private:
    void setTypedOffset();

    Ref<MultipleView> multipleView_;
    Ref<ColorWell> startColorWell_;
    Ref<ColorWell> endColorWell_;
    Ref<SliderDualActing> numberSlider_;
    Ref<TextField> xOffsetText_;
    Ref<TextField> yOffsetText_;
    Ref<Matrix> stepMethodMatrix_;
    Ref<TextField> reductionField_;
};
