#pragma once
#include "inspectors/geometry/SizeLocInspector.h"

class Button;
class RotSliderView;
class SliderDualActing;

// The scale and rotation inspector: the selected graphics' rotation on a dial, their horizontal and
// vertical scales in percent, one percentage for both, steps of 5 percent, the reset to 100 percent and
// the natural aspect ratio, beside the size and location fields it inherits.
class ScaleRotInspector : public SizeLocInspector {
    QUILLO_CLASS(ScaleRotInspector)
public:
    ScaleRotInspector();

    QString inspectorName() const override { return QStringLiteral("Scale & Rotation"); }
    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadInspector(const QList<Graphic*>& selection, GraphicView* view) override;
    void loadView(GraphicView* view, const QList<Graphic*>& selection) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    Inspector* initializeGraphic(Graphic* graphic) override;
    void resetDefaults() override;

    void adjustRotation(Object* sender = nullptr);
    void setXScale(Object* sender = nullptr);
    void setYScale(Object* sender = nullptr);
    void scaleBothTo(Object* sender = nullptr);
    void resetTo100percent(Object* sender = nullptr);
    void changeAspectRatio(Object* sender = nullptr);
    void scaleByFactor(float factor);
    void scaleUp(Object* = nullptr) { scaleByFactor(1.05f); }
    void scaleDown(Object* = nullptr) { scaleByFactor(0.95f); }

    RotSliderView* rotSlider() const { return rotSlider_.get(); }
    SliderDualActing* xScaleSlider() const { return xScaleSlider_.get(); }
    SliderDualActing* yScaleSlider() const { return yScaleSlider_.get(); }
    TextField* scaleField() const { return scaleField_.get(); }

private:
    // One selector record of the selection around the message (the record's setter unless given), then
    // the size and location fields show the selected graphic.
    void recordScale(const char* getter, const char* setter, AttributeType type, const char* name,
                     const AttributeValue& value, const char* message = nullptr);
    // The same for the message sent with the value, under a record that keeps every graphic's shape.
    void recordShapeScale(const char* name, const char* message, const AttributeValue& value);
    void showSelectedGraphic();
    static float factorOf(const SliderDualActing* slider);
    // Whether a graphic of the selection turns when given a rotation; the dial shows only then.
    static bool selectionTurns(const GraphicView* view);
    void showRotation(bool shown);

    Ref<RotSliderView> rotSlider_;
    Ref<View> rotationLabel_;
    Ref<SliderDualActing> xScaleSlider_;
    Ref<SliderDualActing> yScaleSlider_;
    Ref<TextField> scaleField_;
};
