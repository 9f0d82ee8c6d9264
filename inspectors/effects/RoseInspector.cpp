/*
 * Edits the petal count, spread angle, end colours and step method of a rose text effect. Most
 * controls share the single action loadValueOf, which finds out which one sent it by comparing
 * pointers and then records the change under that attribute's getter and setter names. Swapping
 * the colours has its own action, which hands both wells to flip. takeValuesFromGXG and
 * loadValuesIntoGXG move values between controls and graphic without going through record.
 */
#include "inspectors/effects/RoseInspector.h"
#include "app/controls/SliderDualActing.h"
#include "effects/text/GXGraphic.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/foundation/ConsoleNote.h"

QUILLO_DEFINE_CLASS(RoseInspector, EffectInspector)

RoseInspector::RoseInspector()
{
    addOutlet(QStringLiteral("startGray"), &startGray_);
    addOutlet(QStringLiteral("endGray"), &endGray_);
    addOutlet(QStringLiteral("endAngleSlider"), &endAngleSlider_);
    addOutlet(QStringLiteral("numberSlider"), &numberSlider_);
    addOutlet(QStringLiteral("roseMethodMatrix"), &roseMethodMatrix_);
    addActions<RoseInspector>({{"loadValueOf", &RoseInspector::loadValueOf},
                               {"flipColors", &RoseInspector::flipColors}});
}

bool RoseInspector::canInspect(Graphic* graphic)
{
    // Null is refused before the kind test, so a caller may ask with no graphic at hand.
    return graphic && graphic->isKindOf<GXGraphic>();
}

void RoseInspector::finalInit()
{
    if (numberSlider_) {
        numberSlider_->setUpTarget(this, QStringLiteral("loadValueOf"));
        // The arguments follow the order RotSliderView declares for the same message: maximum,
        // whether higher is allowed, minimum, whether lower is allowed. Petals thus run from 1 to
        // 35, with only the upper end open.
        numberSlider_->setMax(35, true, 1, false);
        numberSlider_->setAltStep(1, true, 5);
    }
    if (endAngleSlider_) {
        endAngleSlider_->setUpTarget(this, QStringLiteral("loadValueOf"));
        // Both flags are false, which closes the range at one full turn in either direction.
        endAngleSlider_->setMax(360, false, -360, false);
        endAngleSlider_->setAltStep(1, true, 360);
    }
}

void RoseInspector::takeValuesFromGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    if (numberSlider_) numberSlider_->setIntValue(g->numberRoseCopies());
    if (endAngleSlider_) endAngleSlider_->setFloatValue(g->roseAngle());
    if (endGray_) endGray_->setColor(g->roseEndColor());
    if (startGray_) startGray_->setColor(g->roseStartColor());
}

void RoseInspector::loadValuesIntoGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    if (numberSlider_) g->changeNumberRoseCopies(numberSlider_->intValue());
    if (endAngleSlider_) {
        const float angle = endAngleSlider_->floatValue();
        g->changeRoseAngle(&angle);
    }
    // A well may hold no colour; the graphic then keeps the end colour it has.
    if (endGray_ && endGray_->color()) g->changeRoseEndColor(endGray_->color());
    if (startGray_ && startGray_->color()) g->changeRoseStartColor(startGray_->color());
}

void RoseInspector::loadValueOf(Object* sender)
{
    // The test for a null sender matters because an unconnected outlet is null too. Without it a
    // null sender would equal an empty numberSlider_, and the next line would call intValue
    // through null.
    if (sender && sender == numberSlider_.get()) {
        record("numberRoseCopies", "changeNumberRoseCopies:", AttributeType::Int, "Number Petals",
               AttributeValue(numberSlider_->intValue()));
    } else if (sender && sender == startGray_.get()) {
        record("roseStartColor", "changeRoseStartColor:", AttributeType::Color, "Rose Start Color",
               AttributeValue(startGray_->color()));
    } else if (sender && sender == endGray_.get()) {
        record("roseEndColor", "changeRoseEndColor:", AttributeType::Color, "Color", AttributeValue(endGray_->color()));
    } else if (sender && sender == endAngleSlider_.get()) {
        record("roseAnglePtr", "changeRoseAngle:", AttributeType::Float, "Rose Angle",
               AttributeValue(endAngleSlider_->floatValue()));
    } else if (sender && sender == roseMethodMatrix_.get()) {
        record("roseStepMethod", "changeRoseStepMethod:", AttributeType::Int, "Rose Step Method",
               AttributeValue(roseMethodMatrix_->selectedTag()));
    } else {
        // A sender that matches no connected control changes nothing and only leaves this note on
        // the console.
        consoleNote("Rose: no one answereed\n");
    }
}

void RoseInspector::flipColors(Object*)
{
    // Getters, setters and wells are each passed start first and end second. Keep the three pairs
    // in the same order, or a colour would be matched with the wrong attribute.
    flip("roseStartColor", "roseEndColor", "changeRoseStartColor:", "changeRoseEndColor:", "Flip Rose Colors",
         startGray_.get(), endGray_.get(), false);
}

void RoseInspector::displayChangesAfterBlit()
{
    if (!isLoaded() || !view()->window()) return;
    for (SliderDualActing* slider : {numberSlider_.get(), endAngleSlider_.get()})
        if (slider) slider->displayAll();
    // The list type is spelled out because the wells and the matrix have different pointer types,
    // from which no common element type can be deduced.
    for (View* part : std::initializer_list<View*>{startGray_.get(), endGray_.get(), roseMethodMatrix_.get()})
        if (part) part->display();
}
