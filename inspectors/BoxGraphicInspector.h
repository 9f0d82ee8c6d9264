#pragma once
#include "inspectors/effects/EffectInspector.h"

class Button;
class SliderDualActing;

// The box inspector: a box graphic's look, whether it uses its own colours, and its background and
// border colours, each with a grey slider and a matrix of four greys that follow the well.
class BoxGraphicInspector : public EffectInspector {
    QUILLO_CLASS(BoxGraphicInspector)
public:
    BoxGraphicInspector();

    void takeValuesFromGXG(Graphic* graphic) override;
    Inspector* initializeGraphic(Graphic* graphic) override;

    void changeBgColor(Object* sender = nullptr);
    void changeBgGray(Object* sender = nullptr);
    void changeBgGrayWithMatrix(Object* sender);
    void changeBorderCol(Object* sender = nullptr);
    void changeBorderGray(Object* sender = nullptr);
    void changeBorderGrayWithMatrix(Object* sender);
    void changeBoxType(Object* sender);
    void changeUseCustom(Object* sender = nullptr);

    Button* styleIsCustomSwitch() const { return styleIsCustomSwitch_.get(); }
    ColorWell* bgColorWell() const { return bgColorWell_.get(); }
    Matrix* bgGrayMatrix() const { return bgGrayMatrix_.get(); }
    SliderDualActing* bgGraySlider() const { return bgGraySlider_.get(); }
    ColorWell* borderColorWell() const { return borderColorWell_.get(); }
    Matrix* borderGrayMatrix() const { return borderGrayMatrix_.get(); }
    SliderDualActing* borderGraySlider() const { return borderGraySlider_.get(); }
    Matrix* boxTypeMatrix() const { return boxTypeMatrix_.get(); }

    void finalInit() override;

private:
    // The well takes the slider's grey; the colour is applied unless the slider is being dragged.
    void grayFromSlider(Object* sender, SliderDualActing* slider, ColorWell* well, void (BoxGraphicInspector::*apply)(Object*));
    void grayFromMatrix(Object* sender, ColorWell* well, void (BoxGraphicInspector::*apply)(Object*));

    Ref<Color> oldBgColor_, oldBorderColor_;
    int oldBoxType_ = 0, oldBoxStyle_ = 0;
    Ref<Button> styleIsCustomSwitch_;
    Ref<ColorWell> bgColorWell_;
    Ref<Matrix> bgGrayMatrix_;
    Ref<SliderDualActing> bgGraySlider_;
    Ref<ColorWell> borderColorWell_;
    Ref<Matrix> borderGrayMatrix_;
    Ref<SliderDualActing> borderGraySlider_;
    Ref<Matrix> boxTypeMatrix_;
};
