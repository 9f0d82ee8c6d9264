/*
 * Edits a graphic's radius together with its default-radius and auto-centre flags. Showing a
 * graphic copies its values into the controls, and loadValuesIntoGXG copies them back by calling
 * the graphic directly. A user's change takes another path: the action reads its sender and passes
 * record a getter name, a setter name and the new value. Controls arrive through named outlets, so
 * each use first checks that its outlet is connected.
 */
#include "inspectors/effects/RadiusInspector.h"
#include "app/controls/SliderDualActing.h"
#include "graphics/Graphic.h"
#include "inspectors/InspectorController.h"
#include "platform/appkit/controls/Button.h"

QUILLO_DEFINE_CLASS(RadiusInspector, EffectInspector)

RadiusInspector::RadiusInspector()
{
    addOutlet(QStringLiteral("radiusSlider"), &radiusSlider_);
    addOutlet(QStringLiteral("useDefaultRadiusSwitch"), &useDefaultRadiusSwitch_);
    addOutlet(QStringLiteral("autoCenterSwitch"), &autoCenterSwitch_);
    addActions<RadiusInspector>({{"setRadius", &RadiusInspector::setRadius},
                                 {"setUseDefaultRadius", &RadiusInspector::setUseDefaultRadius},
                                 {"setAutoCenter", &RadiusInspector::setAutoCenter}});
}

void RadiusInspector::setRadiusSlider(SliderDualActing* slider)
{
    radiusSlider_ = Ref<SliderDualActing>(slider);
    if (!slider) return;
    // The target is this inspector and the action is looked up by name, so the string must match
    // the key given to addActions in the constructor.
    slider->setUpTarget(this, QStringLiteral("setRadius"));
    slider->setMax(250, true, 10, true);
    slider->setAltStep(1, true, 100);
    slider->setFloatValue(100);
}

// The slider is set up once the interface has connected it to its field.
void RadiusInspector::finalInit()
{
    // The slider already held is passed through its own setter to receive its target, limits and
    // starting value of 100. Values taken from a graphic must come later, or this call would
    // overwrite them.
    setRadiusSlider(radiusSlider_.get());
    if (radiusSlider_) radiusSlider_->setFormat(false, 4, 0);
}

void RadiusInspector::takeValuesFromGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    if (radiusSlider_) radiusSlider_->setFloatValue(g->radius());
    if (useDefaultRadiusSwitch_) useDefaultRadiusSwitch_->setState(g->useDefaultRadius());
    if (autoCenterSwitch_) autoCenterSwitch_->setState(g->autoCenter());
}

void RadiusInspector::loadValuesIntoGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    if (radiusSlider_) {
        // changeRadius takes a pointer, so the value needs a local variable, which lives only
        // until the end of this block.
        const float radius = radiusSlider_->floatValue();
        g->changeRadius(&radius);
    }
    if (autoCenterSwitch_) g->changeAutoCenter(autoCenterSwitch_->state() != 0);
    if (useDefaultRadiusSwitch_) g->changeUseDefaultRadius(useDefaultRadiusSwitch_->state() != 0);
}

void RadiusInspector::resetDefaults()
{
    // Only the two switches are turned on. The slider keeps its value, and the graphic is
    // unchanged until the values are loaded into it.
    for (Button* button : {useDefaultRadiusSwitch_.get(), autoCenterSwitch_.get()})
        if (button) button->setState(1);
}

void RadiusInspector::updateGXG()
{
    // A missing current graphic needs no check here, because loadValuesIntoGXG returns at once on
    // null.
    if (controller()) loadValuesIntoGXG(controller()->currGXG());
}

void RadiusInspector::setRadius(Object* sender)
{
    // The value is read from the sender, and a sender that is not a Slider is ignored.
    if (auto* slider = dynamic_cast<Slider*>(sender))
        record("radiusPtr", "changeRadius:", AttributeType::Float, "Radius", AttributeValue(slider->floatValue()));
}

void RadiusInspector::setUseDefaultRadius(Object* sender)
{
    if (auto* button = dynamic_cast<Button*>(sender))
        record("useDefaultRadius", "changeUseDefaultRadius:", AttributeType::Bool, "Use Default Radius",
               AttributeValue(button->state() != 0));
}

void RadiusInspector::setAutoCenter(Object* sender)
{
    if (auto* button = dynamic_cast<Button*>(sender))
        record("autoCenter", "changeAutoCenter:", AttributeType::Bool, "Auto Center", AttributeValue(button->state() != 0));
}

void RadiusInspector::displayChangesAfterBlit()
{
    // isLoaded comes first because view() is dereferenced straight after it.
    if (!isLoaded() || !view()->window()) return;
    if (radiusSlider_) radiusSlider_->displayAll();
    for (View* part : std::initializer_list<View*>{useDefaultRadiusSwitch_.get(), autoCenterSwitch_.get()})
        if (part) part->display();
}
