/*
 * Declares an inspector that keeps its controls as outlets, hands them out through plain
 * accessors, and remembers the attributes of the graphic it last loaded. Values arrive through
 * loadInspector() and takeValuesFromGXG(), and leave through initializeGraphic() or the alter
 * actions.
 */
#pragma once
#include "inspectors/effects/EffectInspector.h"

class Button;

// The line and fill inspector: the plain drawing attributes of every graphic (colour, fill type, cap,
// join, arrows, dash, miter limit, flatness, close path, note and anti-aliasing), edited on the
// selection and given to new graphics.
class GraphicInspector : public EffectInspector {
    QUILLO_CLASS(GraphicInspector)
public:
    GraphicInspector();

    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadInspector(const QList<Graphic*>& selection, GraphicView* view) override;
    Inspector* initializeGraphic(Graphic* graphic) override;
    // The same path as for a new graphic, so the same bounds hold: a flatness of 0.5 in the field
    // is written as 1.
    void loadValuesIntoGXG(Graphic* graphic) override { initializeGraphic(graphic); }

    // Actions with a default sender read their own outlet; the others take the value from the
    // sender and do nothing without a suitable one.
    void alterFillColor(Object* sender = nullptr);
    void alterFill(Object* sender);
    void alterLineCap(Object* sender);
    void alterLineArrow(Object* sender);
    void alterLineJoin(Object* sender);
    void alterDash(Object* sender);
    void alterClosePath(Object* sender = nullptr);
    void alterMiterLimit(Object* sender);
    void alterFlat(Object* sender);
    void changeTheNote(Object* sender = nullptr);

    // The accessors keep ownership here and answer null for an outlet that is not connected.
    ColorWell* fillColorWell() const { return fillColorWell_.get(); }
    Matrix* filledButton() const { return filledButton_.get(); }
    Matrix* lineCapButton() const { return lineCapButton_.get(); }
    Matrix* lineArrowButton() const { return lineArrowButton_.get(); }
    Matrix* lineJoinButton() const { return lineJoinButton_.get(); }
    Matrix* closePathButton() const { return closePathButton_.get(); }
    Matrix* dashMatrix() const { return dashMatrix_.get(); }
    TextField* flatField() const { return flatField_.get(); }
    TextField* miterField() const { return miterField_.get(); }
    TextField* noteField() const { return noteField_.get(); }
    Button* overSampleSwitch() const { return overSampleSwitch_.get(); }
    int oldDash() const { return oldDash_; }

private:
    // Needs a graphic that is not null.
    void show(Graphic* graphic);
    void alterColumn(Object* sender, const char* getter, const char* setter, const char* name);
    // low must not exceed high, as std::clamp requires.
    void alterBounded(Object* sender, const char* getter, const char* setter, const char* name, float low, float high);

    // Values of the selected graphic at the last loadInspector(); edits made afterwards do not
    // change them.
    Ref<Color> oldColor_;
    int oldFill_ = 0, oldLineCap_ = 0, oldLineJoin_ = 0, oldArrow_ = 0, oldClosepath_ = 0, oldDash_ = 0;
    float oldMiter_ = 10, oldFlat_ = 1;
    Ref<ColorWell> fillColorWell_;
    Ref<Matrix> filledButton_;
    Ref<Matrix> lineCapButton_;
    Ref<Matrix> lineArrowButton_;
    Ref<Matrix> lineJoinButton_;
    Ref<TextField> flatField_;
    Ref<TextField> miterField_;
    Ref<Matrix> closePathButton_;
    Ref<View> colorWellText_;
    Ref<Matrix> dashMatrix_;
    Ref<TextField> noteField_;
    Ref<Button> overSampleSwitch_;
};
