/*
 * Edits a corner radius through one slider whose number means points or percent, as the unit
 * matrix says. takeValuesFromGXG, loadValuesIntoGXG and setRadius ask showsPercent which accessors
 * to use, so the matrix has to hold the right unit before the slider is set or read. In percent
 * these methods convert between the slider's 0 to 100 scale and the graphic's fraction.
 */
#include "inspectors/effects/ObjectRadiusInspector.h"
#include "app/controls/SliderDualActing.h"
#include "graphics/Graphic.h"
#include "platform/appkit/views/Matrix.h"
#include <cmath>

QUILLO_DEFINE_CLASS(ObjectRadiusInspector, EffectInspector)

ObjectRadiusInspector::ObjectRadiusInspector()
{
    addOutlet(QStringLiteral("radiusSlider"), &radiusSlider_);
    addOutlet(QStringLiteral("absoluteRelativeMatrix"), &absoluteRelativeMatrix_);
    addActions<ObjectRadiusInspector>({{"setRadius", &ObjectRadiusInspector::setRadius},
                                       {"setRadiusRelative", &ObjectRadiusInspector::setRadiusRelative}});
}

void ObjectRadiusInspector::finalInit()
{
    if (!radiusSlider_) return;
    radiusSlider_->setUpTarget(this, QStringLiteral("setRadius"));
    radiusSlider_->setMax(100, true, 0, true);
    radiusSlider_->setAltStep(1, true, 20);
    radiusSlider_->setFloatValue(20);
    radiusSlider_->setFormat(false, 3, 0);
}

bool ObjectRadiusInspector::showsPercent() const
{
    // Without a matrix the unit is points.
    return absoluteRelativeMatrix_ && absoluteRelativeMatrix_->selectedTag() == Percent;
}

void ObjectRadiusInspector::takeValuesFromGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    // The matrix is set first because showsPercent, asked below, reads the matrix and not the
    // graphic.
    if (absoluteRelativeMatrix_) absoluteRelativeMatrix_->selectCellWithTag(g->radiusIsRelative() ? Percent : Points);
    if (!radiusSlider_) return;
    // The fraction is shown as a whole percent, rounded to the nearest: 0.254 becomes 25.4, then
    // 25.9 before the floor, and shows as 25.
    if (showsPercent())
        radiusSlider_->setFloatValue(std::floor(g->radiusToRelative() * 100 + 0.5f));
    else
        radiusSlider_->setFloatValue(g->radius());
}

void ObjectRadiusInspector::loadValuesIntoGXG(Graphic* g)
{
    if (!g || !isLoaded() || !radiusSlider_) return;
    if (showsPercent()) {
        const float fraction = radiusSlider_->floatValue() / 100;
        g->changeRelativeRadius(&fraction);
    } else {
        const float radius = radiusSlider_->floatValue();
        g->changeRadius(&radius);
    }
}

Inspector* ObjectRadiusInspector::initializeGraphic(Graphic* g)
{
    if (!g || !isLoaded()) return nullptr;
    if (absoluteRelativeMatrix_) g->changeRadiusIsRelative(absoluteRelativeMatrix_->selectedTag() == Percent);
    if (radiusSlider_) {
        const float radius = radiusSlider_->floatValue();
        g->changeRadius(&radius);
    }
    return this;
}

// In percent the record reads the radius as a fraction too, so that undo gives each box its own radius
// back rather than its radius in points taken as a fraction.
void ObjectRadiusInspector::setRadius(Object* sender)
{
    auto* slider = dynamic_cast<Slider*>(sender);
    if (!slider) return;
    // A slider at 25 is recorded as 0.25 in percent and as 25 in points; getter and setter must be
    // of the same unit as the value.
    if (showsPercent())
        record("relativeRadiusPtr", "changeRelativeRadius:", AttributeType::Float, "Radius",
               AttributeValue(slider->floatValue() / 100));
    else
        record("radiusPtr", "changeRadius:", AttributeType::Float, "Radius", AttributeValue(slider->floatValue()));
}

void ObjectRadiusInspector::setRadiusRelative(Object* sender)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    if (!matrix) return;
    // The unit has to change before setRadius records the value. The slider keeps its number, so
    // 20 points turns into 20 percent, recorded as 0.2.
    performWithoutRecord("changeRadiusIsRelative:", AttributeValue(matrix->selectedTag() == Percent));
    setRadius(radiusSlider_.get());
}
