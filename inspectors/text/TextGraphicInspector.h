#pragma once
#include "inspectors/effects/EffectInspector.h"

class Button;

// The paragraph text inspector ("Paragraph Text"): the selected texts' alignment, colour (with a matrix
// of four greys) and anti-aliasing.
class TextGraphicInspector : public EffectInspector {
    QUILLO_CLASS(TextGraphicInspector)
public:
    TextGraphicInspector();

    QString inspectorName() const override { return QStringLiteral("Paragraph Text"); }
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadInspector(const QList<Graphic*>& selection, GraphicView* view) override;
    void loadValuesIntoGXG(Graphic* graphic) override;

    void changeTheTextColor(Object* sender = nullptr);
    void changeTextGray(Object* sender);
    void changeAlignment(Object* sender);

    Matrix* alignmentMatrix() const { return alignmentMatrix_.get(); }
    Matrix* textGrayMatrix() const { return textGrayMatrix_.get(); }
    ColorWell* colorWell() const { return colorWell_.get(); }
    Button* overSampleSwitch() const { return overSampleSwitch_.get(); }

    // The page's alignment with the tag, then the graphic selected before is selected again, the window
    // drawn once (shared with the date inspector).
    static void setPageAlignment(GraphicView* view, int alignment);

private:
    Ref<TextField> lineHeightField_;
    Ref<Matrix> alignmentMatrix_;
    Ref<Matrix> textGrayMatrix_;
    Ref<ColorWell> colorWell_;
    Ref<View> box1_;
    Ref<View> box2_;
    Ref<Button> overSampleSwitch_;
};
