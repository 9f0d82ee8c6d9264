#pragma once
#include "inspectors/effects/EffectInspector.h"

class ColorWell;
class Matrix;
class SliderDualActing;

// The rose inspector: the petals of a text effect in the rose layout: how many, the angle they spread
// over, the colour ramp from the first petal to the last and its step method.
class RoseInspector : public EffectInspector {
    QUILLO_CLASS(RoseInspector)
public:
    RoseInspector();

    bool canInspect(Graphic* graphic) override;
    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    void loadValueOf(Object* sender) override;
    void flipColors(Object* sender);
    void displayChangesAfterBlit();

    ColorWell* startGray() const { return startGray_.get(); }
    ColorWell* endGray() const { return endGray_.get(); }
    SliderDualActing* endAngleSlider() const { return endAngleSlider_.get(); }
    SliderDualActing* numberSlider() const { return numberSlider_.get(); }
    Matrix* roseMethodMatrix() const { return roseMethodMatrix_.get(); }

private:
    Ref<ColorWell> startGray_;
    Ref<ColorWell> endGray_;
    Ref<SliderDualActing> endAngleSlider_;
    Ref<SliderDualActing> numberSlider_;
    Ref<Matrix> roseMethodMatrix_;
};
