/*
 * Keeps the skew pair in step between two fields, a pad and the selected graphics.
 * takeValuesFromGXG brings a graphic's pair into the fields, from which updateView sets the pad;
 * loadValuesIntoGXG goes the other way for one graphic. The buttons either negate one field
 * through reflect or set a fixed pair, and hand the result on to be recorded.
 */
#include "inspectors/effects/SkewInspector.h"
#include "graphics/Graphic.h"
#include "inspectors/effects/ShearPad.h"
#include "platform/appkit/controls/TextField.h"
#include <cmath>

QUILLO_DEFINE_CLASS(SkewInspector, ShearInspector)

SkewInspector::SkewInspector()
{
    addOutlet(QStringLiteral("skewView"), &skewView_);
    addActions<SkewInspector>({{"setXReflect", &SkewInspector::setXReflect},
                               {"setYReflect", &SkewInspector::setYReflect},
                               {"mirrorPlain", &SkewInspector::mirrorPlain},
                               {"reset", &SkewInspector::reset}});
}

ShearPad* SkewInspector::pad() const
{
    return skewView_.get();
}

void SkewInspector::finalInit()
{
    for (TextField* field : {xOffsetText_.get(), yOffsetText_.get()})
        if (field) field->setFloatingPointFormat(false, 3, 1);
    if (skewView_) skewView_->setController(this);
    // The fields come first, because updateView takes the pad's pair from them.
    setShear(0, 1);
    updateView();
}

// The sign survives: -0.004 becomes -0.01, while 0.004 and 0 become 0.01.
NSPoint SkewInspector::typedPair(NSPoint pair) const
{
    // A y factor nearer 0 than 0.01 would flatten the graphic and its inverse blow up.
    if (std::fabs(pair.y) < 0.01f) pair.y = std::copysign(0.01f, pair.y);
    return pair;
}

void SkewInspector::takeValuesFromGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    setShear(g->xShear(), g->yShear());
    updateView();
}

void SkewInspector::loadValuesIntoGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    // If either field holds no number, the default pair (0, 1) is used; typedPair keeps the y
    // factor off 0.
    const NSPoint pair = typedPair(fieldPair().value_or(defaultPair()));
    g->changeXShearAndY(&pair);
}

void SkewInspector::reflect(TextField* field, const char* getter, const char* setter, const char* name)
{
    const std::optional<float> typed = field ? field->numberValue() : std::nullopt;
    if (!typed) return;
    const float v = -*typed;
    // The lambda refers to local variables, so it may run only before reflect returns.
    record(getter, setter, AttributeType::Float, name, AttributeValue(v), [&] {
        field->setFloatValue(v);
        updateView();
    });
}

void SkewInspector::setXReflect(Object*)
{
    reflect(xOffsetText_.get(), "xShearPtr", "changeXShear:", "Skew X");
}

void SkewInspector::setYReflect(Object*)
{
    reflect(yOffsetText_.get(), "yShearPtr", "changeYShear:", "Skew Y");
}

void SkewInspector::mirrorPlain(Object*)
{
    if (skewView_) skewView_->setShear(0, -1);
    setShearAndDisplay(0, -1);
}

void SkewInspector::reset(Object*)
{
    resetDefaults();
}

void SkewInspector::displayChangesAfterBlit()
{
    if (!isLoaded() || !view()->window()) return;
    // The list's type is spelled out because the fields and the pad have different pointer types.
    for (View* part : std::initializer_list<View*>{xOffsetText_.get(), yOffsetText_.get(), skewView_.get()})
        if (part) part->display();
}
