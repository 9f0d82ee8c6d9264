/*
 * Declares the effect inspector panel for a graphic's outline and its neon rings. Values travel
 * two ways, from a graphic into the controls and from the controls back into a graphic, while the
 * methods taking a sender are shaped to serve as control actions. The controls are held in Ref
 * fields, and the accessors return the bare pointer inside, so a caller gains no ownership through
 * them and must expect null while a field is empty.
 */
#pragma once
#include "inspectors/effects/EffectInspector.h"

class Box;
class Button;
class ColorWell;
class LineWidthView;
class Matrix;
class SliderDualActing;

// The outline inspector: the outline's colour and width, the neon rings (their count, end colour, end
// width and step method), whether only the top copy is outlined, and whether the graphic is filled with
// its plain colour where needed.
class OutlineInspector : public EffectInspector {
    QUILLO_CLASS(OutlineInspector)
public:
    OutlineInspector();

    QString inspectorName() const override { return QStringLiteral("Outline"); }
    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    void loadValueOf(Object* sender) override;
    void displayChangesAfterBlit();

    void setUseNeon(Object* sender);
    void setFillTopIfNeeded(Object* sender);
    void alterFillColor(Object* sender);
    void strokeTop(Object* sender);
    void setTheLineWidth(Object* sender);
    void setTheStartLineWidth(Object* sender);
    void flipColors(Object* sender);

    // Of the four show-or-hide calls, the two marked override can be reached through an
    // EffectInspector pointer. The plain colour well's one differs from its neighbours in
    // returning an OutlineInspector pointer.
    void hideShowNeonAcc(bool show);
    void hideShowTopOnly(bool show) override;
    void hideShowFillTop(bool show) override;
    OutlineInspector* hideShowPlainColorWell(bool show);

    LineWidthView* lineWidthView() const { return lineWidthView_.get(); }
    LineWidthView* startLineWidthView() const { return startLineWidthView_.get(); }
    ColorWell* startColorWell() const { return startColorWell_.get(); }
    ColorWell* endColorWell() const { return endColorWell_.get(); }
    View* neonAcc() const { return neonAcc_.get(); }
    Button* neonSwitch() const { return neonSwitch_.get(); }
    Button* onlyTopOutlinedSwitch() const { return onlyTopOutlinedSwitch_.get(); }
    Button* fillTopIfNeededSwitch() const { return fillTopIfNeededSwitch_.get(); }
    Matrix* stepMethodMatrix() const { return stepMethodMatrix_.get(); }
    SliderDualActing* neonNumberSlider() const { return neonNumberSlider_.get(); }
    ColorWell* plainColorWell() const { return plainColorWell_.get(); }

private:
    Ref<LineWidthView> lineWidthView_;
    Ref<LineWidthView> startLineWidthView_;
    Ref<ColorWell> startColorWell_;
    Ref<ColorWell> endColorWell_;
    // This view, like neonLineBox_, onlyTopSuper_ and fillTopSuper_, has no accessor here.
    Ref<View> neonSuper_;
    Ref<View> neonAcc_;
    Ref<Button> neonSwitch_;
    Ref<View> neonLineBox_;
    Ref<Button> onlyTopOutlinedSwitch_;
    Ref<Button> fillTopIfNeededSwitch_;
    Ref<Matrix> stepMethodMatrix_;
    Ref<SliderDualActing> neonNumberSlider_;
    Ref<ColorWell> plainColorWell_;
    Ref<View> onlyTopSuper_;
    Ref<View> fillTopSuper_;
};
