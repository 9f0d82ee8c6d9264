#pragma once
#include "inspectors/effects/ShearInspector.h"

class Button;
class ColorWell;
class ShadowView;
class SliderDualActing;

// The shadow inspector: the shadow's shear pair on its pad and fields, its colour (applied without a
// record), its vertical offset and the switches that use it and put it under the top copy.
class ShadowInspector : public ShearInspector {
    QUILLO_CLASS(ShadowInspector)
public:
    ShadowInspector();

    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    void loadValueOf(Object* sender) override;
    void displayChangesAfterBlit();

    void setUseOffset(Object* sender);
    void setOffset(Object* sender);
    void setTopCopy(Object* sender);

    ShearPad* pad() const override;
    ColorWell* colorWell() const { return colorWell_.get(); }
    SliderDualActing* offsetSlider() const { return offsetSlider_.get(); }
    Button* useOffsetSwitch() const { return useOffsetSwitch_.get(); }
    Button* topCopySwitch() const { return topCopySwitch_.get(); }

protected:
    PairChange pairChange() const override { return {"xAndYShadPtr", "changeShadXandY:", "Shadow"}; }
    NSPoint defaultPair() const override { return NSMakePoint(1, -1); }

private:
    Ref<ShadowView> shadowView_;
    Ref<ColorWell> colorWell_;
    Ref<SliderDualActing> offsetSlider_;
    Ref<Button> useOffsetSwitch_;
    Ref<Button> topCopySwitch_;
};
