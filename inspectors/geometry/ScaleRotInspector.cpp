/*
 * Connects the rotation and scale controls to the selected graphics. loadInspector fills the
 * controls from the view's selected graphic; in the other direction an action turns a control's
 * value into an angle or a factor, and recordScale or recordShapeScale opens a ChangeScope, sends
 * the message to the graphics through the controller and reloads the bounds. Sliders work in
 * percent and graphics in factors, so scales are multiplied or divided by 100 on the way. Several
 * actions end by reading the graphic again, so that the sliders show what it holds.
 */
#include "inspectors/geometry/ScaleRotInspector.h"
#include "app/controls/SliderDualActing.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/Reset100Change.h"
#include "canvas/undo/ScaleShapeChange.h"
#include "canvas/undo/SelectorChange.h"
#include "effects/text/GXGraphic.h"
#include "graphics/Graphic.h"
#include "graphics/GraphicCapabilities.h"
#include "inspectors/InspectorController.h"
#include "inspectors/effects/RotSliderView.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Window.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(ScaleRotInspector, SizeLocInspector)

namespace {
// This is a factor, so scales from the sliders stop at 1000 percent; scaleBothTo does not use this
// limit.
constexpr float MaxScale = 10;
}

ScaleRotInspector::ScaleRotInspector()
{
    addOutlet(QStringLiteral("rotSlider"), &rotSlider_);
    addOutlet(QStringLiteral("rotationLabel"), &rotationLabel_);
    addOutlet(QStringLiteral("xScaleSlider"), &xScaleSlider_);
    addOutlet(QStringLiteral("yScaleSlider"), &yScaleSlider_);
    addOutlet(QStringLiteral("scaleField"), &scaleField_);
    addActions<ScaleRotInspector>({{"adjustRotation", &ScaleRotInspector::adjustRotation},
                                   {"setXScale", &ScaleRotInspector::setXScale},
                                   {"setYScale", &ScaleRotInspector::setYScale},
                                   {"scaleBothTo", &ScaleRotInspector::scaleBothTo},
                                   {"resetTo100percent", &ScaleRotInspector::resetTo100percent},
                                   {"changeAspectRatio", &ScaleRotInspector::changeAspectRatio},
                                   {"scaleUp", &ScaleRotInspector::scaleUp},
                                   {"scaleDown", &ScaleRotInspector::scaleDown}});
}

void ScaleRotInspector::finalInit()
{
    SizeLocInspector::finalInit();
    // The action names have to match those registered in the constructor.
    for (const auto& [slider, action] : {std::pair{xScaleSlider_.get(), "setXScale"}, {yScaleSlider_.get(), "setYScale"}})
        if (slider) {
            slider->setUpTarget(this, QString::fromLatin1(action));
            slider->setMax(300, true, 1, false);
            slider->setAltStep(5, true, 100);
        }
    if (rotSlider_) {
        rotSlider_->setUpTarget(this, QStringLiteral("adjustRotation"));
        rotSlider_->setMax(180, false, -180, false);
        rotSlider_->setAltStep(1, true, 0);
        rotSlider_->setFloatValue(0);
        rotSlider_->finalInit();
    }
    if (scaleField_) scaleField_->setFloatingPointFormat(false, 4, 0);
    // Runs last, once the sliders have their ranges, and starts them at no rotation and 100
    // percent.
    resetDefaults();
}

void ScaleRotInspector::takeValuesFromGXG(Graphic* graphic)
{
    if (!graphic || !isLoaded()) return;
    if (rotSlider_) rotSlider_->setFloatValue(graphic->rotation());
    // A factor of 1.5 on the graphic shows as 150 on the slider.
    if (xScaleSlider_) xScaleSlider_->setFloatValue(graphic->xscale() * 100);
    if (yScaleSlider_) yScaleSlider_->setFloatValue(graphic->yscale() * 100);
    loadBoundsOf(graphic, graphicView());
}

void ScaleRotInspector::loadInspector(const QList<Graphic*>&, GraphicView* view)
{
    // The view's own selected graphic decides what is shown; the list passed in is not used.
    // Without one, the sliders keep their values and the rotation controls are shown.
    Graphic* graphic = view ? view->selectedGraphic() : nullptr;
    if (graphic)
        takeValuesFromGXG(graphic);
    else
        loadBoundsOf(nullptr, view);
    showRotation(!graphic || selectionTurns(view));
}

bool ScaleRotInspector::selectionTurns(const GraphicView* view)
{
    if (!view)
        return false;
    // One graphic that can turn is enough; a missing view or an empty selection gives false.
    for (const Ref<Graphic>& graphic : view->slist())
        if (!GraphicCapabilities::can(graphic.get(), Capability::NeverTurns))
            return true;
    return false;
}

void ScaleRotInspector::showRotation(bool shown)
{
    // The casts give the list one element type. textPal is asked for only when there is a slider,
    // and null parts are passed over.
    for (View* part : {static_cast<View*>(rotSlider_.get()), rotSlider_ ? static_cast<View*>(rotSlider_->textPal()) : nullptr,
                       rotationLabel_.get()})
        if (part)
            part->setHidden(!shown);
    // The widgets follow at once, not at the panel's next layout.
    if (Window* window = rotSlider_ ? rotSlider_->window() : nullptr)
        window->update();
}

void ScaleRotInspector::loadView(GraphicView* view, const QList<Graphic*>& selection)
{
    loadInspector(selection, view);
}

// Applies the controls to one graphic without opening a ChangeScope here. The change methods get
// pointers to locals, which are valid only inside each block.
void ScaleRotInspector::loadValuesIntoGXG(Graphic* graphic)
{
    if (!graphic || !isLoaded()) return;
    if (rotSlider_) {
        const float rotation = rotSlider_->floatValue();
        graphic->changeRotation(&rotation);
    }
    if (xScaleSlider_) {
        const float x = factorOf(xScaleSlider_.get());
        graphic->changeXscale(&x);
    }
    if (yScaleSlider_) {
        const float y = factorOf(yScaleSlider_.get());
        graphic->changeYscale(&y);
    }
}

// Only a new text effect takes the panel's rotation as it is made.
Inspector* ScaleRotInspector::initializeGraphic(Graphic* graphic)
{
    if (!isLoaded()) return nullptr;
    if (graphic && graphic->isKindOf<GXGraphic>() && rotSlider_) graphic->setRotation(rotSlider_->floatValue());
    return this;
}

void ScaleRotInspector::resetDefaults()
{
    if (rotSlider_) rotSlider_->setFloatValue(0);
    if (xScaleSlider_) xScaleSlider_->setFloatValue(100);
    if (yScaleSlider_) yScaleSlider_->setFloatValue(100);
    if (scaleField_) scaleField_->setIntValue(100);
}

// A slider at 150 gives 1.5, while 1200 is cut to 10. There is no lower limit, and the slider must
// not be null.
float ScaleRotInspector::factorOf(const SliderDualActing* slider)
{
    return std::min(slider->floatValue() / 100, MaxScale);
}

// The graphics are sent the message, or the setter when message is null. A value that
// keepsGeometryBound refuses returns before the scope is opened, so no change is recorded here.
void ScaleRotInspector::recordScale(const char* getter, const char* setter, AttributeType type, const char* name,
                                    const AttributeValue& value, const char* message)
{
    GraphicView* view = graphicView();
    if (!controller() || !view || !keepsGeometryBound(type, message ? message : setter, value)) return;
    // The scope opens before the graphics change and closes when the function returns, so the
    // change to the whole selection falls within it.
    ChangeScope scope(makeRef<SelectorChange>(view, QString::fromLatin1(getter), QString::fromLatin1(setter), int(type),
                                              QString::fromLatin1(name)),
                      view);
    controller()->graphicsPerform(QString::fromLatin1(message ? message : setter), value);
    reloadBounds();
}

void ScaleRotInspector::showSelectedGraphic()
{
    GraphicView* view = graphicView();
    if (Graphic* graphic = view ? view->selectedGraphic() : nullptr) takeValuesFromGXG(graphic);
}

void ScaleRotInspector::adjustRotation(Object*)
{
    // A selection that cannot turn records no step that would change nothing.
    if (!rotSlider_ || !selectionTurns(graphicView())) return;
    float rotation = rotSlider_->floatValue();
    // A slider without decimals gets the whole number written back, so the angle shown is the one
    // recorded.
    if (!rotSlider_->isDecimal()) {
        rotation = float(rotSlider_->intValue());
        rotSlider_->setFloatValue(rotation);
    }
    recordScale("rotationPtr", "changeRotation:", AttributeType::Float, "Rotation", AttributeValue(rotation));
}

void ScaleRotInspector::setXScale(Object*)
{
    if (xScaleSlider_)
        recordScale("xscalePtr", "changeXscale:", AttributeType::Float, "X Scale",
                    AttributeValue(factorOf(xScaleSlider_.get())));
}

void ScaleRotInspector::setYScale(Object*)
{
    if (yScaleSlider_)
        recordScale("yscalePtr", "changeYscale:", AttributeType::Float, "Y Scale",
                    AttributeValue(factorOf(yScaleSlider_.get())));
}

// A percentage above 5000 or below 0 is taken as 100; 0 and text that is no number change nothing.
void ScaleRotInspector::scaleBothTo(Object*)
{
    const std::optional<float> typed = scaleField_ ? scaleField_->numberValue() : std::nullopt;
    if (!typed || *typed == 0) return;
    float percent = *typed;
    if (percent > 5000 || percent < 0) {
        percent = 100;
        scaleField_->setIntValue(100);
    }
    // 250 becomes 2.5 for both axes; the largest percentage let through, 5000, becomes 50.
    const float factor = percent / 100;
    recordScale("xscaleAndYscale", "changeXscaleAndYscalePtr:", AttributeType::Size, "Scale",
                AttributeValue(NSMakeSize(factor, factor)));
    // The sliders are set from the graphic and not from the typed number, so they also match it
    // when recordScale returned early.
    GraphicView* view = graphicView();
    if (Graphic* graphic = view ? view->selectedGraphic() : nullptr) {
        if (xScaleSlider_) xScaleSlider_->setFloatValue(graphic->xscale() * 100);
        if (yScaleSlider_) yScaleSlider_->setFloatValue(graphic->yscale() * 100);
    }
}

void ScaleRotInspector::resetTo100percent(Object*)
{
    GraphicView* view = graphicView();
    if (!controller() || !view) return;
    {
        // The inner block closes the scope before the controls are loaded again.
        ChangeScope scope(makeRef<Reset100Change>(view), view);
        controller()->graphicsPerform(QStringLiteral("revertToDefaultMatrix"));
    }
    showSelectedGraphic();
}

void ScaleRotInspector::changeAspectRatio(Object*)
{
    // The message takes no argument, so an empty value goes with it.
    recordShapeScale("Aspect Ratio", "sizeToNaturalAspectRatio", AttributeValue());
    showSelectedGraphic();
}

void ScaleRotInspector::scaleByFactor(float factor)
{
    recordShapeScale("Scale By", "scaleBy:", AttributeValue(factor));
    showSelectedGraphic();
}

// Each kind carries these out its own way, so the record keeps each graphic's whole shape.
void ScaleRotInspector::recordShapeScale(const char* name, const char* message, const AttributeValue& value)
{
    GraphicView* view = graphicView();
    if (!controller() || !view || !keepsGeometryBound(AttributeType::Float, message, value)) return;
    // Unlike in recordScale, no getter or setter is named: the change gets only the view and a
    // name, and must exist before the graphics are altered.
    ChangeScope scope(makeRef<ScaleShapeChange>(view, QString::fromLatin1(name)), view);
    controller()->graphicsPerform(QString::fromLatin1(message), value);
    reloadBounds();
}
