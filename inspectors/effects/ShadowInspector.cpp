/*
 * Edits a graphic's shadow on top of the shear pair machinery inherited from ShearInspector. The
 * base class handles the two fields, the pad and the recording of the pair; this class supplies
 * the pad, the default pair and the names under which the pair is recorded. The offset and the two
 * switches are recorded through their own actions, whereas a colour change is applied by
 * performWithoutRecord. The text fields are the source for the pad, so they are filled before
 * updateView runs.
 */
#include "inspectors/effects/ShadowInspector.h"
#include "app/controls/SliderDualActing.h"
#include "graphics/Graphic.h"
#include "inspectors/effects/ShearPad.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/foundation/ConsoleNote.h"

QUILLO_DEFINE_CLASS(ShadowInspector, ShearInspector)

ShadowInspector::ShadowInspector()
{
    addOutlet(QStringLiteral("shadowView"), &shadowView_);
    addOutlet(QStringLiteral("colorWell"), &colorWell_);
    addOutlet(QStringLiteral("offsetSlider"), &offsetSlider_);
    addOutlet(QStringLiteral("useOffsetSwitch"), &useOffsetSwitch_);
    addOutlet(QStringLiteral("topCopySwitch"), &topCopySwitch_);
    addActions<ShadowInspector>({{"loadValueOf", &ShadowInspector::loadValueOf},
                                 {"setUseOffset", &ShadowInspector::setUseOffset},
                                 {"setOffset", &ShadowInspector::setOffset},
                                 {"setTopCopy", &ShadowInspector::setTopCopy}});
}

ShearPad* ShadowInspector::pad() const
{
    // The base class reaches the pad only through this call and checks it for null, so an
    // unconnected shadowView_ is allowed.
    return shadowView_.get();
}

void ShadowInspector::finalInit()
{
    for (TextField* field : {xOffsetText_.get(), yOffsetText_.get()})
        if (field) field->setFloatingPointFormat(true, 2, 1);
    // Gives the pad its way back to this inspector.
    if (shadowView_) shadowView_->setController(this);
    if (offsetSlider_) {
        offsetSlider_->setUpTarget(this, QStringLiteral("setOffset"));
        offsetSlider_->setMax(30, true, -30, true);
        offsetSlider_->setAltStep(1, true, 0);
    }
    // The fields must be set before updateView, which reads the pair from them to position the
    // pad. The numbers repeat defaultPair and have to change with it.
    setShear(1, -1);
    updateView();
    if (offsetSlider_) offsetSlider_->setFormat(false, 3, 0);
}

void ShadowInspector::takeValuesFromGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    setShear(g->shadX(), g->shadY());
    if (colorWell_) colorWell_->setColor(g->shadColor());
    if (offsetSlider_) offsetSlider_->setFloatValue(g->shadOff());
    if (useOffsetSwitch_) useOffsetSwitch_->setState(g->useShadowOffset());
    if (topCopySwitch_) topCopySwitch_->setState(g->shadowTopCopy());
    updateView();
}

void ShadowInspector::loadValuesIntoGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    // A well without a colour leaves the graphic's shadow colour as it is.
    if (colorWell_ && colorWell_->color()) g->changeShadColor(colorWell_->color());
    // If either field is missing or holds no number, both values are replaced by the default pair.
    // With x reading 3 and y unreadable the graphic gets 1 and -1, not 3 and -1.
    const NSPoint pair = fieldPair().value_or(defaultPair());
    // Here x and y go to the graphic one at a time, while a recorded change sends them as one
    // point through changeShadXandY:.
    g->changeShadX(&pair.x);
    g->changeShadY(&pair.y);
    if (topCopySwitch_) g->changeShadowTopCopy(topCopySwitch_->state() != 0);
    if (useOffsetSwitch_) g->changeUseShadowOffset(useOffsetSwitch_->state() != 0);
    if (offsetSlider_) {
        const float offset = offsetSlider_->floatValue();
        g->changeShadOff(&offset);
    }
}

void ShadowInspector::loadValueOf(Object* sender)
{
    // The null test keeps a null sender from matching an unconnected well, whose colour would then
    // be read through null.
    if (sender && sender == colorWell_.get()) {
        performWithoutRecord("changeShadColor:", AttributeValue(colorWell_->color()));
        return;
    }
    consoleNote("shadow: no one answereed\n");
}

void ShadowInspector::setUseOffset(Object* sender)
{
    if (auto* button = dynamic_cast<Button*>(sender))
        record("useShadowOffset", "changeUseShadowOffset:", AttributeType::Bool, "Use Shadow Offset",
               AttributeValue(button->state() != 0));
}

void ShadowInspector::setOffset(Object* sender)
{
    auto* slider = dynamic_cast<Slider*>(sender);
    if (!slider) return;
    const float v = slider->floatValue();
    // The closure puts the value into offsetSlider_, which need not be the slider that sent the
    // action. It captures v by reference and so must not be kept beyond this call.
    record("shadOffPtr", "changeShadOff:", AttributeType::Float, "Shadow Offset", AttributeValue(v), [&] {
        if (offsetSlider_) offsetSlider_->setFloatValue(v);
    });
}

void ShadowInspector::setTopCopy(Object* sender)
{
    if (auto* button = dynamic_cast<Button*>(sender))
        record("shadowTopCopy", "changeShadowTopCopy:", AttributeType::Bool, "Shadow Top Copy",
               AttributeValue(button->state() != 0));
}

void ShadowInspector::displayChangesAfterBlit()
{
    // The window test keeps the controls from being drawn while the panel is not on display.
    if (!isLoaded() || !view()->window()) return;
    for (View* part : std::initializer_list<View*>{xOffsetText_.get(), yOffsetText_.get(), colorWell_.get(),
                                                   topCopySwitch_.get(), useOffsetSwitch_.get()})
        if (part) part->display();
    if (offsetSlider_) offsetSlider_->displayAll();
}
