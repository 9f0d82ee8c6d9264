/*
 * Shows a graphic's multiple-copy settings in the panel's controls and records edits of them on
 * the selection. takeValuesFromGXG fills the controls, loadValuesIntoGXG writes them back into a
 * graphic, and the actions record a single attribute at a time, apart from the colour flip. The
 * offset comes in by two routes: the pad calls updateOffsets during a drag and changeOffsets at
 * its end, while typed values pass through setTypedOffset. Both routes finish in changeBoth, which
 * makes the record.
 */
#include "inspectors/MultipleInspector.h"
#include "app/controls/SliderDualActing.h"
#include "graphics/Graphic.h"
#include "inspectors/MultipleView.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/foundation/ConsoleNote.h"

QUILLO_DEFINE_CLASS(MultipleInspector, EffectInspector)

MultipleInspector::MultipleInspector()
{
    addOutlet(QStringLiteral("multipleView"), &multipleView_);
    addOutlet(QStringLiteral("startColorWell"), &startColorWell_);
    addOutlet(QStringLiteral("endColorWell"), &endColorWell_);
    addOutlet(QStringLiteral("numberSlider"), &numberSlider_);
    addOutlet(QStringLiteral("xOffsetText"), &xOffsetText_);
    addOutlet(QStringLiteral("yOffsetText"), &yOffsetText_);
    addOutlet(QStringLiteral("stepMethodMatrix"), &stepMethodMatrix_);
    addOutlet(QStringLiteral("reductionField"), &reductionField_);
    addActions<MultipleInspector>({{"loadValueOf", &MultipleInspector::loadValueOf},
                                   {"setNumberAndDisplay", &MultipleInspector::setNumberAndDisplay},
                                   {"setXOffset", &MultipleInspector::setXOffset},
                                   {"setYOffset", &MultipleInspector::setYOffset},
                                   {"flipColors", &MultipleInspector::flipColors}});
}

void MultipleInspector::finalInit()
{
    // The pad keeps this pointer without retaining it, so the inspector has to live as long as the
    // pad may call it.
    if (multipleView_) multipleView_->setMultController(this);
    if (numberSlider_) {
        numberSlider_->setUpTarget(this, QStringLiteral("setNumberAndDisplay"));
        numberSlider_->setMax(50, true, 1, false);
        numberSlider_->setAltStep(1, true, 4);
        numberSlider_->setFloatValue(4);
    }
    for (TextField* field : {xOffsetText_.get(), yOffsetText_.get()})
        if (field) {
            field->setFloatingPointFormat(true, 2, 3);
            field->setFloatValue(2);
        }
    // The pad starts with the same offset of 2 and 2 as the fields above, before a graphic is
    // loaded.
    const NSPoint shown = NSMakePoint(2, 2);
    if (multipleView_) multipleView_->setOffset(shown.x, shown.y);
}

void MultipleInspector::takeValuesFromGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    const NSPoint delta = NSMakePoint(g->deltaX(), g->deltaY());
    // setOffset changes only the fields and the pad. Going through changeOffsets here would record
    // a change just for showing a graphic.
    setOffset(&delta);
    if (numberSlider_) numberSlider_->setIntValue(g->number());
    if (endColorWell_) endColorWell_->setColor(g->multipleEndColor());
    if (startColorWell_) startColorWell_->setColor(g->multipleStartColor());
    if (stepMethodMatrix_) stepMethodMatrix_->selectCellWithTag(g->multipleStepMethod());
    if (reductionField_) reductionField_->setFloatValue(g->multipleReduction());
}

void MultipleInspector::loadValuesIntoGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    if (numberSlider_) g->changeNumber(numberSlider_->intValue());
    float x = 0, y = 0;
    // Written only when both fields hold a number; otherwise the graphic keeps its own offset on
    // both axes.
    if (offset(&x, &y)) {
        g->changeDeltaX(&x);
        g->changeDeltaY(&y);
    }
    if (startColorWell_ && startColorWell_->color()) g->changeMultipleStartColor(startColorWell_->color());
    if (endColorWell_ && endColorWell_->color()) g->changeMultipleEndColor(endColorWell_->color());
    if (stepMethodMatrix_) g->changeMultipleStepMethod(stepMethodMatrix_->selectedTag());
    if (std::optional<float> reduction = reductionField_ ? reductionField_->numberValue() : std::nullopt) {
        const float r = float(*reduction);
        g->changeMultipleReduction(&r);
    }
}

void MultipleInspector::loadValueOf(Object* sender)
{
    // An outlet that is not connected is null, so a null sender would match it; each comparison
    // therefore rules out null first, which also makes the use of the outlet inside the branch
    // valid.
    if (sender && sender == startColorWell_.get()) {
        record("multipleStartColor", "changeMultipleStartColor:", AttributeType::Color, "Multiple Start Color",
               AttributeValue(startColorWell_->color()));
    } else if (sender && sender == endColorWell_.get()) {
        record("multipleEndColor", "changeMultipleEndColor:", AttributeType::Color, "Multiple End Color",
               AttributeValue(endColorWell_->color()));
    } else if (sender && sender == stepMethodMatrix_.get()) {
        record("multipleStepMethod", "changeMultipleStepMethod:", AttributeType::Int, "Multiple Interpolation",
               AttributeValue(stepMethodMatrix_->selectedTag()));
    } else if (sender && sender == reductionField_.get()) {
        if (std::optional<float> reduction = reductionField_->numberValue())
            performWithoutRecord("changeMultipleReduction:", AttributeValue(float(*reduction)));
    } else {
        consoleNote("multiple: no one answereed\n");
    }
}

void MultipleInspector::setNumberAndDisplay(Object* sender)
{
    if (auto* slider = dynamic_cast<Slider*>(sender))
        record("number", "changeNumber:", AttributeType::Int, "Multiple Copies", AttributeValue(slider->intValue()));
}

void MultipleInspector::changeBoth(float x, float y)
{
    // Both axes travel as one point, so one record covers them. The callback moves the pad only;
    // the text fields are left to the callers.
    record("deltaXAndY", "changeDeltaXandY:", AttributeType::Point, "Multiple Offset", AttributeValue(NSMakePoint(x, y)),
           [&] {
               if (multipleView_) multipleView_->setOffset(x, y);
           });
}

void MultipleInspector::changeOffsets(float x, float y)
{
    // The fields are set first because changeBoth does not touch them.
    updateOffsets(x, y);
    changeBoth(x, y);
}

void MultipleInspector::updateOffsets(float x, float y)
{
    if (xOffsetText_) xOffsetText_->setFloatValue(x);
    if (yOffsetText_) yOffsetText_->setFloatValue(y);
}

bool MultipleInspector::offset(float* x, float* y) const
{
    const std::optional<float> tx = xOffsetText_ ? xOffsetText_->numberValue() : std::nullopt;
    const std::optional<float> ty = yOffsetText_ ? yOffsetText_->numberValue() : std::nullopt;
    // Both fields are read before either result is written, so on false the caller's x and y are
    // unchanged.
    if (!tx || !ty) return false;
    *x = float(*tx);
    *y = float(*ty);
    return true;
}

void MultipleInspector::setOffset(const NSPoint* point)
{
    // Display only, nothing is recorded; a null point leaves the fields and the pad as they are.
    if (!point) return;
    updateOffsets(point->x, point->y);
    if (multipleView_) multipleView_->setOffset(point->x, point->y);
}

void MultipleInspector::setTypedOffset()
{
    float x = 0, y = 0;
    // Typing one axis sends the other along from its field: with 5 typed for x and y showing 2,
    // the offset (5, 2) is recorded. If either field holds no number, nothing is.
    if (offset(&x, &y)) changeBoth(x, y);
}

void MultipleInspector::setXOffset(Object*)
{
    setTypedOffset();
}

void MultipleInspector::setYOffset(Object*)
{
    setTypedOffset();
}

void MultipleInspector::flipColors(Object*)
{
    flip("multipleStartColor", "multipleEndColor", "changeMultipleStartColor:", "changeMultipleEndColor:",
         "Flip Multiple Colors", startColorWell_.get(), endColorWell_.get(), true);
}

void MultipleInspector::displayChangesAfterBlit()
{
    if (!isLoaded() || !view()->window()) return;
    if (numberSlider_) numberSlider_->displayAll();
    // The list type is spelled out because the outlets are pointers to different classes and need
    // View* as their common type.
    for (View* part : std::initializer_list<View*>{xOffsetText_.get(), yOffsetText_.get(), stepMethodMatrix_.get(),
                                                   multipleView_.get()})
        if (part) part->display();
}
