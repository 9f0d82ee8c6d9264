/*
 * Keeps a panel of outline controls and the graphics it edits in step, in both directions.
 * takeValuesFromGXG sets the controls from one graphic and decides which parts of the panel show;
 * loadValuesIntoGXG writes the controls into a graphic by calling its setters directly. The
 * control actions go through record or flip instead, naming getter and setter as strings, and some
 * add a callback that shows or hides a part. Visibility depends partly on switch states, so a
 * switch has to be set before a hideShow method reads it.
 */
#include "inspectors/effects/OutlineInspector.h"
#include "app/controls/SliderDualActing.h"
#include "graphics/Graphic.h"
#include "inspectors/lines/LineWidthView.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/ConsoleNote.h"

QUILLO_DEFINE_CLASS(OutlineInspector, EffectInspector)

namespace {

// A switch that is not connected counts as off.
bool switchIsOn(const Button* button)
{
    return button && button->state() != 0;
}

}

OutlineInspector::OutlineInspector()
{
    addOutlet(QStringLiteral("lineWidthView"), &lineWidthView_);
    addOutlet(QStringLiteral("startLineWidthView"), &startLineWidthView_);
    addOutlet(QStringLiteral("startColorWell"), &startColorWell_);
    addOutlet(QStringLiteral("endColorWell"), &endColorWell_);
    addOutlet(QStringLiteral("neonSuper"), &neonSuper_);
    addOutlet(QStringLiteral("neonAcc"), &neonAcc_);
    addOutlet(QStringLiteral("neonSwitch"), &neonSwitch_);
    addOutlet(QStringLiteral("neonLineBox"), &neonLineBox_);
    addOutlet(QStringLiteral("onlyTopOutlinedSwitch"), &onlyTopOutlinedSwitch_);
    addOutlet(QStringLiteral("fillTopIfNeededSwitch"), &fillTopIfNeededSwitch_);
    addOutlet(QStringLiteral("stepMethodMatrix"), &stepMethodMatrix_);
    addOutlet(QStringLiteral("neonNumberSlider"), &neonNumberSlider_);
    addOutlet(QStringLiteral("plainColorWell"), &plainColorWell_);
    addOutlet(QStringLiteral("onlyTopSuper"), &onlyTopSuper_);
    addOutlet(QStringLiteral("fillTopSuper"), &fillTopSuper_);
    // Three of these names, loadValueOf, setTheLineWidth and setTheStartLineWidth, are spelled
    // again in finalInit as the actions of controls, so a rename has to be made in both places.
    addActions<OutlineInspector>({{"loadValueOf", &OutlineInspector::loadValueOf},
                                  {"setUseNeon", &OutlineInspector::setUseNeon},
                                  {"setFillTopIfNeeded", &OutlineInspector::setFillTopIfNeeded},
                                  {"alterFillColor", &OutlineInspector::alterFillColor},
                                  {"strokeTop", &OutlineInspector::strokeTop},
                                  {"setTheLineWidth", &OutlineInspector::setTheLineWidth},
                                  {"setTheStartLineWidth", &OutlineInspector::setTheStartLineWidth},
                                  {"flipColors", &OutlineInspector::flipColors}});
}

void OutlineInspector::finalInit()
{
    // The enclosing views are handed over before the hideShow calls below, which pass them to
    // showPart.
    adoptEnclosedViews(view(), {neonSuper_.get(), neonAcc_.get(), onlyTopSuper_.get(), fillTopSuper_.get()});
    if (lineWidthView_) {
        lineWidthView_->setTarget(this);
        lineWidthView_->setAction(QStringLiteral("setTheLineWidth"));
    }
    if (startLineWidthView_) {
        startLineWidthView_->setTarget(this);
        startLineWidthView_->setAction(QStringLiteral("setTheStartLineWidth"));
    }
    if (neonNumberSlider_) {
        neonNumberSlider_->setUpTarget(this, QStringLiteral("loadValueOf"));
        neonNumberSlider_->setMax(50, true, 1, false);
        neonNumberSlider_->setAltStep(1, true, 20);
    }
    // The optional parts start hidden; takeValuesFromGXG brings back the ones that the graphic
    // calls for.
    hideShowNeonAcc(false);
    hideShowFillTop(false);
    hideShowTopOnly(false);
    displayChangesAfterBlit();
}

void OutlineInspector::hideShowNeonAcc(bool show)
{
    showPart(neonAcc_.get(), neonSuper_.get(), show, false);
}

void OutlineInspector::hideShowTopOnly(bool show)
{
    showPart(onlyTopOutlinedSwitch_.get(), onlyTopSuper_.get(), show);
}

void OutlineInspector::hideShowFillTop(bool show)
{
    showPart(fillTopIfNeededSwitch_.get(), fillTopSuper_.get(), show);
    // Hiding takes the colour well away along with the switch, but showing brings it back only
    // when the switch is on. With the switch off, a call with true shows the switch alone. Callers
    // must therefore set the switch's state first.
    if (!show || switchIsOn(fillTopIfNeededSwitch_.get())) showPart(plainColorWell_.get(), fillTopSuper_.get(), show);
}

OutlineInspector* OutlineInspector::hideShowPlainColorWell(bool show)
{
    // The well never appears without its switch: a request to show it is ignored while the switch
    // is hidden, whereas a request to hide it goes through in either case.
    if (!show || isShown(fillTopIfNeededSwitch_.get())) showPart(plainColorWell_.get(), fillTopSuper_.get(), show);
    return this;
}

void OutlineInspector::takeValuesFromGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    const bool neon = g->useNeon(), fin = g->fillIfNeeded(), top = g->outlineTopCopy(), mult = g->useMultiple();
    Window* w = view()->window();
    // Flushing is held off so that the changed controls and the parts that come and go reach the
    // screen together. The enable at the end has to balance this call, so no early return may be
    // added in between.
    if (w) w->disableFlushWindow();
    if (neonSwitch_) neonSwitch_->setState(neon);
    if (neonNumberSlider_) neonNumberSlider_->setIntValue(g->outlineNeonNumber());
    // Despite its name, this strip holds the end width, the one used for neon; loadValuesIntoGXG
    // and setTheStartLineWidth pair it the same way.
    if (startLineWidthView_) startLineWidthView_->setFloatValue(g->outEndWidth());
    hideShowNeonAcc(neon);
    if (lineWidthView_) lineWidthView_->setFloatValue(g->outWidth());
    if (startColorWell_) startColorWell_->setColor(g->outColor());
    if (endColorWell_) endColorWell_->setColor(g->outEndColor());
    if (stepMethodMatrix_) stepMethodMatrix_->selectCellWithTag(g->outlineNeonStepMethod());
    if (onlyTopOutlinedSwitch_) onlyTopOutlinedSwitch_->setState(top);
    // The top-copy switch is offered only for a graphic that uses multiple copies, though its
    // state is set above even when it stays hidden.
    hideShowTopOnly(mult);
    if (fillTopIfNeededSwitch_) fillTopIfNeededSwitch_->setState(fin);
    if (plainColorWell_) plainColorWell_->setColor(g->color());
    // A graphic with a fill of its own gets neither the fill switch nor the plain colour well.
    // This relies on the switch state set just above.
    hideShowFillTop(!g->useFill());
    if (mult && !g->useFill()) hideShowPlainColorWell(top && fin);
    if (w) {
        w->enableFlushWindow();
        w->flushWindow();
    }
}

void OutlineInspector::loadValuesIntoGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    // A missing switch is written to the graphic as off, here and for the two switches at the end.
    // A missing slider, strip, well or matrix leaves the graphic's value as it was.
    g->changeUseNeon(switchIsOn(neonSwitch_.get()));
    if (neonNumberSlider_) g->changeOutlineNeonNumber(neonNumberSlider_->intValue());
    if (startLineWidthView_) {
        const float width = startLineWidthView_->floatValue();
        g->changeOutEndWidth(&width);
    }
    if (lineWidthView_) {
        const float width = lineWidthView_->floatValue();
        g->changeOutWidth(&width);
    }
    // A well that has no colour is skipped, so the graphic keeps the colour it has.
    if (startColorWell_ && startColorWell_->color()) g->changeOutColor(startColorWell_->color());
    if (endColorWell_ && endColorWell_->color()) g->changeOutEndColor(endColorWell_->color());
    if (plainColorWell_ && plainColorWell_->color()) g->changeColor(plainColorWell_->color());
    if (stepMethodMatrix_) g->changeOutlineNeonStepMethod(stepMethodMatrix_->selectedTag());
    g->changeOutlineTopCopy(switchIsOn(onlyTopOutlinedSwitch_.get()));
    g->changeFillIfNeeded(switchIsOn(fillTopIfNeededSwitch_.get()));
}

void OutlineInspector::loadValueOf(Object* sender)
{
    // Several controls share this action, and the sender is told apart by identity. The test for a
    // null sender matters because null would otherwise equal the first outlet that is not
    // connected and then be used through it.
    if (sender && sender == startColorWell_.get()) {
        record("outColor", "changeOutColor:", AttributeType::Color, "Outline Color", AttributeValue(startColorWell_->color()));
    } else if (sender && sender == endColorWell_.get()) {
        record("outEndColor", "changeOutEndColor:", AttributeType::Color, "Neon Color", AttributeValue(endColorWell_->color()));
    } else if (sender && sender == stepMethodMatrix_.get()) {
        record("outlineNeonStepMethod", "changeOutlineNeonStepMethod:", AttributeType::Int, "Outline Step Method",
               AttributeValue(stepMethodMatrix_->selectedTag()));
    } else if (sender && sender == neonNumberSlider_.get()) {
        record("outlineNeonNumber", "changeOutlineNeonNumber:", AttributeType::Int, "Neon Rings",
               AttributeValue(neonNumberSlider_->intValue()));
    } else {
        // Any other sender ends here with a console note and no change to the selection.
        consoleNote("someone called, but no one answereed\n");
    }
}

void OutlineInspector::setUseNeon(Object* sender)
{
    auto* button = dynamic_cast<Button*>(sender);
    if (!button) return;
    const bool on = button->state() != 0;
    // The callback captures the local by reference, so record has to run it before returning and
    // must not keep it; the same holds for the other switch actions below.
    record("useNeon", "changeUseNeon:", AttributeType::Bool, "Use Neon", AttributeValue(on), [&] { hideShowNeonAcc(on); });
}

void OutlineInspector::setFillTopIfNeeded(Object* sender)
{
    auto* button = dynamic_cast<Button*>(sender);
    if (!button) return;
    const bool on = button->state() != 0;
    record("fillIfNeeded", "changeFillIfNeeded:", AttributeType::Bool, "Fill Outline", AttributeValue(on), [&] {
        const Button* top = onlyTopOutlinedSwitch_.get();
        // A hidden top-copy switch can still be on from the last graphic loaded, so its state
        // counts only while it is shown.
        if (!(switchIsOn(top) && isShown(top))) hideShowPlainColorWell(on);
    });
}

void OutlineInspector::alterFillColor(Object*)
{
    // This well edits the graphic's own colour, not one of the two outline colours.
    if (plainColorWell_) record("color", "changeColor:", AttributeType::Color, "Color", AttributeValue(plainColorWell_->color()));
}

void OutlineInspector::strokeTop(Object* sender)
{
    auto* button = dynamic_cast<Button*>(sender);
    if (!button) return;
    const bool on = button->state() != 0;
    record("outlineTopCopy", "changeOutlineTopCopy:", AttributeType::Bool, "Outline Top Copy", AttributeValue(on), [&] {
        if (switchIsOn(fillTopIfNeededSwitch_.get())) hideShowPlainColorWell(!on);
    });
}

void OutlineInspector::setTheLineWidth(Object* sender)
{
    // A sender of another type, or null, fails the cast and nothing is recorded.
    if (auto* strip = dynamic_cast<LineWidthView*>(sender))
        record("outWidthPtr", "changeOutWidth:", AttributeType::Float, "Outline Width", AttributeValue(strip->floatValue()));
}

void OutlineInspector::setTheStartLineWidth(Object* sender)
{
    if (auto* strip = dynamic_cast<LineWidthView*>(sender))
        record("outEndWidthPtr", "changeOutEndWidth:", AttributeType::Float, "Neon Width", AttributeValue(strip->floatValue()));
}

void OutlineInspector::flipColors(Object*)
{
    // Getters, setters and wells each go in with the plain outline colour first and the end colour
    // second, the pairing used in takeValuesFromGXG; the order has to stay the same in all three
    // pairs.
    flip("outColor", "outEndColor", "changeOutColor:", "changeOutEndColor:", "Flip Outline Colors", startColorWell_.get(),
         endColorWell_.get(), true);
}

void OutlineInspector::displayChangesAfterBlit()
{
    // finalInit calls this too, possibly before the view is in a window, and then there is nothing
    // to draw.
    if (!isLoaded() || !view()->window()) return;
    for (View* part : std::initializer_list<View*>{startColorWell_.get(), endColorWell_.get(), lineWidthView_.get(),
                                                   stepMethodMatrix_.get(), neonSwitch_.get()})
        if (part) part->display();
    // The neon controls are redrawn only while their part is on the panel.
    if (isShown(neonAcc_.get())) {
        if (neonNumberSlider_) neonNumberSlider_->displayAll();
        for (View* part : std::initializer_list<View*>{startLineWidthView_.get(), neonLineBox_.get()})
            if (part) part->display();
    }
    for (View* part : std::initializer_list<View*>{plainColorWell_.get(), fillTopIfNeededSwitch_.get(),
                                                   onlyTopOutlinedSwitch_.get()})
        if (isShown(part)) part->display();
}
