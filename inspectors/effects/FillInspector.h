#pragma once
#include "inspectors/effects/EffectInspector.h"

class Button;
class ColorWell;
class FillOffsetView;
class LineWidthView;
class Matrix;
class SliderDualActing;
class TextField;

// The fill inspector: a graduated fill from a start to an end colour in a number of steps, with its step
// method and direction (bands, wedges, or circles about a highlight picked on a pad), optionally drawn
// as lines over an under colour and only on the top copy; or a named tiling pattern instead.
class FillInspector : public EffectInspector {
    QUILLO_CLASS(FillInspector)
public:
    enum Direction { Horizontal = 0, Vertical = 1, Wedges = 2, Circles = 3 };

    FillInspector();

    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    void loadValueOf(Object* sender) override;
    void displayChangesAfterBlit();

    void chooseFillOrLines(Object* sender);
    void chooseVertHorzRad(Object* sender);
    void setFillMethod(Object* sender);
    void setNumSteps(Object* sender);
    void setTheLineWidth(Object* sender);
    void changeTheOffset(Object* sender);
    void setFillUnderLines(Object* sender);
    void setOnlyTopFilled(Object* sender);
    void changeFillOrPattern(Object* sender);
    // Records the typed pattern name when such a pattern exists; otherwise says so and changes nothing. The
    // name field's action: Return in the field, or a pattern dropped on the drop field beside it.
    void changePatternName(Object* sender);
    // Opens the pattern editor on the selected graphic or the named pattern, just after this event.
    void editPattern(Object* sender);
    void reallyEditPattern(Object* sender);
    void flipColors(Object* sender);

    void hideShowTopOnly(bool show) override;
    void hideShowUnderColor(bool show);
    void hideShowLineView(bool show);
    void hideShowOffsetView(bool show);
    // The pattern part in place of the colour and fill-settings parts, or back.
    void hideShowAll(bool usePattern);

    ColorWell* startColorWell() const { return startColorWell_.get(); }
    ColorWell* endColorWell() const { return endColorWell_.get(); }
    ColorWell* underColorWell() const { return underColorWell_.get(); }
    Matrix* fillLineMatrix() const { return fillLineMatrix_.get(); }
    LineWidthView* fillLineWidthView() const { return fillLineWidthView_.get(); }
    View* fillLineStuff() const { return fillLineStuff_.get(); }
    Matrix* vertHorzRadMatrix() const { return vertHorzRadMatrix_.get(); }
    SliderDualActing* numStepsSlider() const { return numStepsSlider_.get(); }
    FillOffsetView* fillOffsetView() const { return fillOffsetView_.get(); }
    Button* onlyTopFilledSwitch() const { return onlyTopFilledSwitch_.get(); }
    Button* fillUnderLinesSwitch() const { return fillUnderLinesSwitch_.get(); }
    Matrix* fillMethodMatrix() const { return fillMethodMatrix_.get(); }
    Matrix* fillOrPatternMatrix() const { return fillOrPatternMatrix_.get(); }
    View* colorSuper() const { return colorSuper_.get(); }
    View* allFillSuper() const { return allFillSuper_.get(); }
    View* patternSuper() const { return patternSuper_.get(); }
    TextField* patternNameField() const { return patternNameField_.get(); }

private:
    void recordSwitch(Object* sender, const char* getter, const char* setter, const char* name,
                      const std::function<void(bool)>& panel = {});
    void recordTag(Object* sender, const char* getter, const char* setter, AttributeType type, const char* name,
                   const std::function<void(int)>& panel = {});
    void showPatternMissing(const QString& name, bool given);

    Ref<ColorWell> endColorWell_;
    Ref<ColorWell> startColorWell_;
    Ref<ColorWell> underColorWell_;
    Ref<Matrix> fillLineMatrix_;
    Ref<LineWidthView> fillLineWidthView_;
    Ref<View> fillLineSuper_;
    Ref<View> fillLineStuff_;
    Ref<Matrix> vertHorzRadMatrix_;
    Ref<SliderDualActing> numStepsSlider_;
    Ref<FillOffsetView> fillOffsetView_;
    Ref<View> fillOffsetSuper_;
    Ref<Button> onlyTopFilledSwitch_;
    Ref<Button> fillUnderLinesSwitch_;
    Ref<Matrix> fillMethodMatrix_;
    Ref<View> fillTopSuper_;
    Ref<View> underColorSuper_;
    Ref<Matrix> fillOrPatternMatrix_;
    Ref<View> colorSuper_;
    Ref<View> colorSuperDuper_;
    Ref<View> allFillSuper_;
    Ref<View> patternSuper_;
    Ref<TextField> patternNameField_;
    Ref<View> superDuper_;
};
