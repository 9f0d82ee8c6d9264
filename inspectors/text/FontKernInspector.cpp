/*
 * Edits a text effect's string, font size, colours, text path mode and kerning, and creates new
 * text effects from the typed text. Controls send actions that either make an undoable record or,
 * for kerning, change the selection without one. The kerning methods share kInfo_, the range of
 * gaps taken from the selection in theText_; it is worked out before a kern is sent and read again
 * when the kern field is refreshed. Size changes all pass through the slider, which getNewFontSize
 * reads, so a new size must be put there first.
 */
#include "inspectors/text/FontKernInspector.h"
#include "app/controls/SliderDualActing.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/SelectorChange.h"
#include "inspectors/GravixController.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/text/PlainText.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/ConsoleNote.h"
#include <optional>

QUILLO_DEFINE_CLASS(FontKernInspector, EffectInspector)

namespace {

// The number a control holds: typed text through the field's number reader, or a slider's value.
std::optional<float> floatValueOf(Object* sender)
{
    // Typed text that gives no number yields no value, so the callers return without a change
    // instead of applying zero.
    if (auto* field = dynamic_cast<TextField*>(sender)) {
        const std::optional<float> typed = field->numberValue();
        return typed ? std::optional<float>(float(*typed)) : std::nullopt;
    }
    if (auto* slider = dynamic_cast<Slider*>(sender)) return slider->floatValue();
    return std::nullopt;
}

bool isReturnOrEnter(const Event* event)
{
    // The characters are tested for emptiness because the first one is read next.
    if (!event || event->type() != NSKeyDown || event->characters().isEmpty()) return false;
    const char16_t c = event->characters().at(0).unicode();
    return c == NSEnterCharacter || c == NSCarriageReturnCharacter;
}

}

FontKernInspector::FontKernInspector()
{
    addOutlet(QStringLiteral("fontSizeSlider"), &fontSizeSlider_);
    addOutlet(QStringLiteral("kernField"), &kernField_);
    addOutlet(QStringLiteral("useKernSwitch"), &useKernSwitch_);
    addOutlet(QStringLiteral("textColorWell"), &textColorWell_);
    addOutlet(QStringLiteral("bgColorWell"), &bgColorWell_);
    addOutlet(QStringLiteral("useBgColorSwitch"), &useBgColorSwitch_);
    addOutlet(QStringLiteral("overSampleSwitch"), &overSampleSwitch_);
    addOutlet(QStringLiteral("modeMatrix"), &modeMatrix_);
    addOutlet(QStringLiteral("theText"), &theText_);
    addOutlet(QStringLiteral("setButton"), &setButton_);
    addOutlet(QStringLiteral("clearButton"), &clearButton_);
    registerActions();
}

void FontKernInspector::registerActions()
{
    addActions<FontKernInspector>({{"setTextPath", &FontKernInspector::setTextPath},
                                   {"loadValueOf", &FontKernInspector::loadValueOf},
                                   {"setUseKern", &FontKernInspector::setUseKern},
                                   {"setFontSize", &FontKernInspector::setFontSize},
                                   {"kern", &FontKernInspector::kern},
                                   {"kernIn", &FontKernInspector::kernIn},
                                   {"kernOut", &FontKernInspector::kernOut},
                                   {"resetKernArray", &FontKernInspector::resetKernArray}});
    // This method returns the inspector and not void, so it is wrapped in a lambda instead of
    // being listed in the table above.
    addAction(QStringLiteral("adjustKernFactor"), [this](Object* sender) { adjustKernFactor(sender); });
    addAction(QStringLiteral("changeUseOfOverSample"), [this](Object* sender) { changeUseOfOverSample(sender); });
}

void FontKernInspector::finalInit()
{
    if (theText_) {
        theText_->setRichText(false);
        // As a field editor the text ends editing on Return or Tab instead of inserting the
        // character, which is what brings control to textDidEndEditing.
        theText_->setFieldEditor(true);
        theText_->setCentered(true);
        theText_->setFont(*Font::userFixedPitchFontOfSize(12));
        theText_->setDrawsWhiteBackground(true);
        // The text's editing callbacks arrive here; they commit the string and keep the kerning
        // range current.
        theText_->setDelegate(this);
    }
    if (kernField_) {
        kernField_->setFloatingPointFormat(false, 2, 2);
        kernField_->setFloatValue(0);
    }
    if (fontSizeSlider_) {
        fontSizeSlider_->setUpTarget(this, QStringLiteral("adjustKernFactor"));
        fontSizeSlider_->setAltStep(1, true, 24);
        fontSizeSlider_->setMax(DefaultMaxFontSize, true, 1, false);
        fontSizeSlider_->setFloatValue(GXGraphic::SelectedFontSize);
    }
}

// ---- Showing a graphic and giving values to new ones

void FontKernInspector::takeValuesFromGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    if (textColorWell_) textColorWell_->setColor(g->textColor());
    if (bgColorWell_) bgColorWell_->setColor(g->bgColor());
    if (useBgColorSwitch_) useBgColorSwitch_->setState(g->useBgColor());
    if (overSampleSwitch_) overSampleSwitch_->setState(g->overSample());
    // The text is replaced only when it differs, so showing the same graphic again does not reset
    // the range being kerned. A new text is selected whole: for "word" the range becomes gaps 1 to
    // 3.
    if (theText_ && g->stringValue() != theText_->string()) {
        theText_->setString(g->stringValue());
        theText_->selectAll();
        updateRange();
    }
    // The switch has to be set before echoKern, which reads it to decide whether there is a value
    // to show.
    if (useKernSwitch_) useKernSwitch_->setState(g->useKern());
    selectKernedCharacters();
    echoKern();
    if (modeMatrix_) modeMatrix_->selectCellWithTag(g->effect());
    auto* text = dynamic_cast<GXGraphic*>(g);
    if (text && text->font()) {
        FontManager::shared().setSelectedFont(text->font(), false);
        if (fontSizeSlider_) {
            fontSizeSlider_->setFloatValue(text->font()->pointSize());
            fontSizeSlider_->displayAll();
        }
    }
}

// The characters on both sides of the kerned gaps, or the insertion point at a single gap.
void FontKernInspector::selectKernedCharacters()
{
    // A negative start means that no gap is chosen, and the selection is left alone.
    if (!theText_ || kInfo_.start < 0) return;
    if (kInfo_.start == kInfo_.end) {
        theText_->setSelectedRange(kInfo_.start, 0);
        return;
    }
    // Gaps 1 to 3 select four characters from index 0, one more than there are gaps. A range that
    // starts at gap 0 has no character before it, so the start is held at 0.
    const int from = std::max(kInfo_.start - 1, 0);
    theText_->setSelectedRange(from, kInfo_.end - from + 1);
}

// The graphic must not be null. A missing or empty colour well leaves that colour as it is, but
// the background flag is always written, and is off when there is no switch.
void FontKernInspector::giveColors(Graphic* g)
{
    if (textColorWell_ && textColorWell_->color()) g->changeTextColor(textColorWell_->color());
    if (bgColorWell_ && bgColorWell_->color()) g->changeBgColor(bgColorWell_->color());
    g->changeUseBgColor(useBgColorSwitch_ && useBgColorSwitch_->state() != 0);
}

Inspector* FontKernInspector::initializeGraphic(Graphic* g)
{
    if (!g) return this;
    // A new graphic takes its mode and colours here; its font is given in loadValuesIntoGXG.
    g->setEffect(textPathMode());
    giveColors(g);
    return this;
}

// The font panel's font, size included, is what the graphic takes; the slider only follows it.
void FontKernInspector::loadValuesIntoGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    const Ref<Font> font = GXGraphic::selectedFont();
    // Only a GXGraphic takes the font, while the colours at the end go to any graphic.
    if (auto* text = dynamic_cast<GXGraphic*>(g)) text->setFont(font);
    FontManager::shared().setSelectedFont(font, false);
    if (fontSizeSlider_ && font && fontSizeSlider_->floatValue() != font->pointSize())
        fontSizeSlider_->setFloatValue(font->pointSize());
    giveColors(g);
}

// ---- What the controller asks

QString FontKernInspector::string() const
{
    return theText_ ? theText_->string() : QString();
}

void FontKernInspector::setString(const QString& text)
{
    if (theText_) theText_->setString(text);
}

int FontKernInspector::textPathMode() const
{
    // With no column selected the mode falls back to 0. The mode is read by column but selected by
    // tag elsewhere, so each cell's tag must equal its column.
    return modeMatrix_ ? std::max(modeMatrix_->selectedColumn(), 0) : 0;
}

void FontKernInspector::setTextPathMode(int mode)
{
    // A mode without a matching cell clears the matrix instead of leaving the old mode selected.
    if (modeMatrix_ && !modeMatrix_->selectCellWithTag(mode)) modeMatrix_->deselectAllCells();
}

void FontKernInspector::updateFontSize(float size)
{
    if (fontSizeSlider_) fontSizeSlider_->setFloatValue(size);
}

// ---- Undoable changes

void FontKernInspector::setTextPath(Object* sender)
{
    if (auto* matrix = dynamic_cast<Matrix*>(sender))
        record("effect", "setEffect:", AttributeType::Int, "Text Path", AttributeValue(matrix->selectedColumn()));
}

void FontKernInspector::loadValueOf(Object* sender)
{
    // Testing the sender for null first matters: a null sender would equal an outlet that is null,
    // and that outlet is then dereferenced.
    if (sender && sender == textColorWell_.get()) {
        record("textColor", "changeTextColor:", AttributeType::Color, "Text Color", AttributeValue(textColorWell_->color()));
    } else if (sender && sender == bgColorWell_.get()) {
        record("bgColor", "changeBgColor:", AttributeType::Color, "Background Color", AttributeValue(bgColorWell_->color()));
    } else if (sender && sender == useBgColorSwitch_.get()) {
        record("useBgColor", "changeUseBgColor:", AttributeType::Bool, "Use Background",
               AttributeValue(useBgColorSwitch_->state() != 0));
    } else if (sender && sender == modeMatrix_.get()) {
        setTextPath(sender);
    } else {
        consoleNote("fontkern isnspect someone called, but no one answereed\n");
    }
}

void FontKernInspector::setUseKern(Object* sender)
{
    auto* button = dynamic_cast<Button*>(sender);
    GraphicView* view = graphicView();
    if (!button || !view || !controller()) return;
    // The scope is opened before the change is sent, so that the undo record is in place around
    // it, and it lasts until the method returns.
    ChangeScope scope(makeRef<SelectorChange>(view, QStringLiteral("useKern"), QStringLiteral("changeUseKern:"),
                                              int(AttributeType::Bool), QStringLiteral("Use Kern")),
                      view);
    controller()->graphicsPerform(QStringLiteral("changeUseKern:"), AttributeValue(button->state() != 0));
    echoKern();
}

void FontKernInspector::setFontSize(Object* sender)
{
    const std::optional<float> size = floatValueOf(sender);
    if (!size || !fontSizeSlider_) return;
    // The slider is written first because getNewFontSize takes the size from it; a size it refuses
    // is replaced there.
    fontSizeSlider_->setFloatValue(*size);
    getNewFontSize();
}

FontKernInspector* FontKernInspector::adjustKernFactor(Object*)
{
    if (!fontSizeSlider_) return this;
    // Despite its name this action changes the font size. Unless the slider is in decimal mode the
    // size is a whole number, and it is written back so that the slider shows the size actually
    // applied.
    const float v = fontSizeSlider_->isDecimal() ? fontSizeSlider_->floatValue() : float(fontSizeSlider_->intValue());
    fontSizeSlider_->setFloatValue(v);
    getNewFontSize();
    return this;
}

void FontKernInspector::getNewFontSize()
{
    if (!fontSizeSlider_) return;
    const float v = fontSizeSlider_->floatValue();
    // The check comes before the record, so a refused size leaves neither a change nor an undo
    // step.
    if (!Font::isUsablePointSize(v)) {
        showSelectedFontSize();
        return;
    }
    record("fontSizePtr", "getNewFontSize:", AttributeType::Float, "Font Size", AttributeValue(v));
    // The font panel is given the new size too, since later graphics take their font from the
    // selected font.
    FontManager::shared().setSelectedFont(newFontFrom(GXGraphic::selectedFont(), v), false);
    // The kern values scaled with the size.
    echoKern();
}

// A size text cannot be set in is refused where it is typed: the slider goes back to the size in use.
void FontKernInspector::showSelectedFontSize()
{
    const Ref<Font> font = GXGraphic::selectedFont();
    // The selected font's size is itself checked; with no font or an unusable size the default is
    // shown, so the slider does not return to a value that would be refused again.
    const float size = font && Font::isUsablePointSize(font->pointSize()) ? font->pointSize() : GXGraphic::SelectedFontSize;
    // A range reaching beyond the largest usable size is put back to the default before the value
    // is set.
    if (fontSizeSlider_->maxValue() > Font::MaxPointSize) fontSizeSlider_->setMax(DefaultMaxFontSize, true, 1, false);
    fontSizeSlider_->setFloatValue(size);
}

Ref<Font> FontKernInspector::newFontFrom(const Ref<Font>& font, float size)
{
    if (!font) return font;
    const FontManager& manager = FontManager::shared();
    // Family, traits and weight are kept and only the size changes. If the manager finds no such
    // font, the old one is returned at its old size.
    Ref<Font> made = manager.fontWithFamily(font->familyName(), manager.traitsOfFont(*font), manager.weightOfFont(*font), size);
    return made ? made : font;
}

// ---- Kerning, without undo records

void FontKernInspector::setKerningSwitch(bool on)
{
    // Only the switch changes here; nothing is sent to the graphics.
    if (useKernSwitch_) useKernSwitch_->setState(on ? 1 : 0);
}

void FontKernInspector::kern(Object* sender)
{
    const std::optional<float> amount = floatValueOf(sender);
    if (!amount) return;
    setKerningSwitch(true);
    // The range is taken from the selection at this moment, and the amount must be stored before
    // kInfo_ is packed into the value that is sent.
    updateRange();
    kInfo_.amount = *amount;
    performWithoutRecord("kernTo:", GXGraphic::kernRangeValue(kInfo_));
}

void FontKernInspector::kernByAmount(float amount)
{
    setKerningSwitch(true);
    updateRange();
    kInfo_.amount = amount;
    // The amount goes out as a step, not as a final value, so the field is refreshed afterwards
    // from the graphic.
    performWithoutRecord("kernBy:", GXGraphic::kernRangeValue(kInfo_));
    echoKern();
}

void FontKernInspector::kernIn(Object*)
{
    kernByAmount(-1.0f);
}

void FontKernInspector::kernOut(Object*)
{
    kernByAmount(1.0f);
}

void FontKernInspector::resetKernArray(Object*)
{
    // With the switch off first, echoKern empties the field.
    setKerningSwitch(false);
    performWithoutRecord("resetKernArray", AttributeValue());
    echoKern();
}

void FontKernInspector::factorKernValue(float factor)
{
    // Neither the switch nor the chosen range is touched; only the field is refreshed.
    performWithoutRecord("factorKernArray:", AttributeValue(factor));
    echoKern();
}

void FontKernInspector::setStartPos(int start, int end)
{
    // A start of -1 stands for no position and makes echoKern empty the field.
    kInfo_.start = start;
    kInfo_.end = end;
    echoKern();
}

bool FontKernInspector::useKern() const
{
    return useKernSwitch_ && useKernSwitch_->state() != 0;
}

FontKernInspector* FontKernInspector::autoSetUseKern()
{
    setKerningSwitch(true);
    return this;
}

float FontKernInspector::fontSize() const
{
    return fontSizeSlider_ ? fontSizeSlider_->floatValue() : 0;
}

// With no single graphic selected there is no kern value to show, and the field is empty.
void FontKernInspector::echoKern()
{
    if (!kernField_) return;
    GraphicView* view = graphicView();
    Graphic* selected = view ? view->selectedGraphic() : nullptr;
    if (useKern() && kInfo_.start != -1 && selected)
        kernField_->setFloatValue(selected->kernForWhere(kInfo_.start));
    else
        kernField_->setStringValue(QString());
}

// A kern value at index i moves character i and all later ones: the whole text selects every gap
// between letters but not the space before the first, and a partial selection the space before each
// selected character.
void FontKernInspector::updateRange()
{
    if (!theText_) return;
    const int p = theText_->selectedLocation();
    const int n = theText_->selectedLength();
    const int length = int(theText_->string().size());
    // Length 1 has to be tested first: the whole-text case would give start 1 and end 0, a
    // reversed range.
    if (length == 1) {
        kInfo_.start = kInfo_.end = 0;
    } else if (n == 0) {
        // An insertion point is a single gap: between the second and third letters it is 2 to 2.
        // An empty text gives 0 to 0.
        kInfo_.start = kInfo_.end = p;
    } else if (n == length) {
        // For "word" fully selected this is 1 to 3, the three gaps between its letters.
        kInfo_.start = 1;
        kInfo_.end = length - 1;
    } else {
        // Selecting the "or" of "word" gives p = 1 and n = 2, hence gaps 1 to 2.
        kInfo_.start = p;
        kInfo_.end = p + n - 1;
    }
}

void FontKernInspector::updateRangeAndEchoKern()
{
    updateRange();
    echoKern();
}

// ---- Ending the text

bool FontKernInspector::keyEventIsEnter(const Event* event)
{
    // Enter alone counts, not Return: Enter asks for a new text effect, while Return changes the
    // selected one.
    return event && event->type() == NSKeyDown && !event->characters().isEmpty()
        && event->characters().at(0).unicode() == NSEnterCharacter;
}

Window* FontKernInspector::controlsWindow() const
{
    return theText_ ? theText_->window() : nullptr;
}

// Enter, or no single selected graphic, makes a new text effect; otherwise the selected one takes the
// text. An empty text makes no text effect: the user hears a beep when a key ended the editing.
FontKernInspector* FontKernInspector::theTextDidEnd()
{
    const QString t = string();
    Window* window = controlsWindow();
    // The application's current event stands in when the text is in no window; the event may still
    // be null, which both key tests accept.
    const Event* e = window ? window->currentEvent() : (NSApp ? NSApp->currentEvent() : nullptr);
    GraphicView* view = graphicView();
    if (keyEventIsEnter(e) || !view || !view->selectedGraphic()) {
        if (t.isEmpty()) {
            if (isReturnOrEnter(e)) Application::beep();
        } else if (GravixController* app = gravix()) {
            app->newGXG(this);
        }
        return this;
    }
    // An empty text is not held back here: a selected graphic takes it as an undoable change.
    record("string", "setStringValue:", AttributeType::String, "Text Change", AttributeValue(t));
    return this;
}

bool FontKernInspector::textShouldBeginEditing(Object*)
{
    // The range is read before the first edit, so the kern field matches the place where typing
    // starts.
    updateRangeAndEchoKern();
    return true;
}

void FontKernInspector::textDidBeginEditing(const Notification&)
{
    updateRangeAndEchoKern();
}

void FontKernInspector::textDidChange(const Notification&)
{
    updateRangeAndEchoKern();
}

void FontKernInspector::textDidEndEditing(const Notification&)
{
    // The text is committed first, so the kern field then reflects whichever graphic is selected
    // afterwards.
    theTextDidEnd();
    updateRangeAndEchoKern();
}
