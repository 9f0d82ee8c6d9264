#pragma once
#include "effects/text/GXGraphic.h"
#include "inspectors/effects/EffectInspector.h"
#include "inspectors/effects/TextEffectSettings.h"
#include "platform/appkit/text/TextEditingDelegate.h"

class Button;
class ColorWell;
class Event;
class Font;
class Matrix;
class PlainText;
class SliderDualActing;
class TextField;

// The text inspector of text effects: the text (typed here also for new text effects, which the Enter
// key makes), its point size, kerning, text and background colours and layout. Kerning acts on the
// selected text effects without undo records; everything else is one undoable change each.
class FontKernInspector : public EffectInspector, public TextEffectSettings, public TextEditingDelegate {
    QUILLO_CLASS(FontKernInspector)
public:
    // The size slider's range before the user types past it.
    static constexpr float DefaultMaxFontSize = 140;

    FontKernInspector();

    QString inspectorName() const override { return QStringLiteral("Super Text"); }
    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    // Runs whether or not the interface is loaded; without it the graphic is straight with no background.
    Inspector* initializeGraphic(Graphic* graphic) override;

    // ---- What the controller asks
    PlainText* theText() const { return theText_.get(); }
    QString string() const override;
    void setString(const QString& text) override;
    int textPathMode() const override;
    void setTextPathMode(int mode) override;
    Matrix* modeMatrix() const { return modeMatrix_.get(); }
    void updateFontSize(float size) override;
    void resetKernArray() override { resetKernArray(nullptr); }

    // ---- Actions
    void setTextPath(Object* sender);
    void loadValueOf(Object* sender) override;
    void setUseKern(Object* sender);
    void setFontSize(Object* sender);
    // The size slider's up action.
    FontKernInspector* adjustKernFactor(Object* sender = nullptr);
    void getNewFontSize();
    void showSelectedFontSize();
    void kern(Object* sender);
    void kernIn(Object* sender);
    void kernOut(Object* sender);
    void resetKernArray(Object* sender);
    void factorKernValue(float factor);
    void setStartPos(int start, int end);
    bool useKern() const;
    FontKernInspector* autoSetUseKern();
    float fontSize() const;
    // The font manager's face of the font's family, traits and weight at the size; the font itself when
    // there is none.
    static Ref<Font> newFontFrom(const Ref<Font>& font, float size);

    // ---- The kern range and field
    const GXGraphic::KernRange& kernRange() const { return kInfo_; }
    void echoKern();
    void updateRange();
    void updateRangeAndEchoKern();

    // ---- Ending the text
    // A key-down whose characters begin with the Enter character.
    static bool keyEventIsEnter(const Event* event);
    FontKernInspector* theTextDidEnd();
    bool textShouldBeginEditing(Object* text) override;
    void textDidBeginEditing(const Notification& notice) override;
    void textDidChange(const Notification& notice) override;
    void textDidEndEditing(const Notification& notice) override;

    SliderDualActing* fontSizeSlider() const { return fontSizeSlider_.get(); }
    TextField* kernField() const { return kernField_.get(); }
    Button* useKernSwitch() const { return useKernSwitch_.get(); }
    ColorWell* textColorWell() const { return textColorWell_.get(); }
    ColorWell* bgColorWell() const { return bgColorWell_.get(); }
    Button* useBgColorSwitch() const { return useBgColorSwitch_.get(); }
    Button* overSampleSwitch() const { return overSampleSwitch_.get(); }

private:
    void registerActions();
    void setKerningSwitch(bool on);
    void kernByAmount(float amount);
    void selectKernedCharacters();
    void giveColors(Graphic* graphic);
    Window* controlsWindow() const;

    GXGraphic::KernRange kInfo_;
    Ref<SliderDualActing> fontSizeSlider_;
    Ref<TextField> kernField_;
    Ref<Button> useKernSwitch_;
    Ref<ColorWell> textColorWell_;
    Ref<ColorWell> bgColorWell_;
    Ref<Button> useBgColorSwitch_;
    Ref<Button> overSampleSwitch_;
    Ref<Matrix> modeMatrix_;
    Ref<PlainText> theText_;
    Ref<Button> setButton_;
    Ref<Button> clearButton_;
};
