#pragma once
#include "inspectors/effects/EffectInspector.h"

class Matrix;
class SliderDualActing;

// The corner-radius inspector of rounded boxes: the radius in points, or in percent of half the shorter
// side.
class ObjectRadiusInspector : public EffectInspector {
    QUILLO_CLASS(ObjectRadiusInspector)
public:
    enum Unit { Points = 0, Percent = 1 };

    ObjectRadiusInspector();

    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    Inspector* initializeGraphic(Graphic* graphic) override;

    // One undoable "Radius" change of the selection to the sender's value in the matrix's unit.
    void setRadius(Object* sender);
    // The unit changes on every selected graphic without a record; the slider's value is then applied.
    void setRadiusRelative(Object* sender);

    SliderDualActing* radiusSlider() const { return radiusSlider_.get(); }
    Matrix* absoluteRelativeMatrix() const { return absoluteRelativeMatrix_.get(); }

private:
    bool showsPercent() const;

    Ref<SliderDualActing> radiusSlider_;
    Ref<Matrix> absoluteRelativeMatrix_;
};
