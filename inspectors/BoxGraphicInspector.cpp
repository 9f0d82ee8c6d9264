/*
 * Shows a box graphic's type, style and two colours in the panel's controls and records the user's
 * changes to them. Each colour well is the centre of its group: the grey slider and grey matrix
 * write their grey into the well, then use the same method as a change to the well itself. That
 * method brings slider and matrix into line with the well and records the colour. Controls may be
 * missing, so each is tested before use.
 */
#include "inspectors/BoxGraphicInspector.h"
#include "app/controls/SliderDualActing.h"
#include "graphics/Graphic.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/views/Matrix.h"

QUILLO_DEFINE_CLASS(BoxGraphicInspector, EffectInspector)

BoxGraphicInspector::BoxGraphicInspector()
{
    addOutlet(QStringLiteral("styleIsCustomSwitch"), &styleIsCustomSwitch_);
    addOutlet(QStringLiteral("bgColorWell"), &bgColorWell_);
    addOutlet(QStringLiteral("bgGrayMatrix"), &bgGrayMatrix_);
    addOutlet(QStringLiteral("bgGraySlider"), &bgGraySlider_);
    addOutlet(QStringLiteral("borderColorWell"), &borderColorWell_);
    addOutlet(QStringLiteral("borderGrayMatrix"), &borderGrayMatrix_);
    addOutlet(QStringLiteral("borderGraySlider"), &borderGraySlider_);
    addOutlet(QStringLiteral("boxTypeMatrix"), &boxTypeMatrix_);
    // The names by which controls reach these methods; the two slider names are used again in the
    // final setup and must stay the same there.
    addActions<BoxGraphicInspector>({{"changeBgColor", &BoxGraphicInspector::changeBgColor},
                                     {"changeBgGray", &BoxGraphicInspector::changeBgGray},
                                     {"changeBgGrayWithMatrix", &BoxGraphicInspector::changeBgGrayWithMatrix},
                                     {"changeBorderCol", &BoxGraphicInspector::changeBorderCol},
                                     {"changeBorderGray", &BoxGraphicInspector::changeBorderGray},
                                     {"changeBorderGrayWithMatrix", &BoxGraphicInspector::changeBorderGrayWithMatrix},
                                     {"changeBoxType", &BoxGraphicInspector::changeBoxType},
                                     {"changeUseCustom", &BoxGraphicInspector::changeUseCustom}});
}

void BoxGraphicInspector::finalInit()
{
    setUpGraySlider(bgGraySlider_.get(), "changeBgGray");
    setUpGraySlider(borderGraySlider_.get(), "changeBorderGray");
    // No grey is selected until a graphic's colours have been read.
    for (Matrix* matrix : {bgGrayMatrix_.get(), borderGrayMatrix_.get()})
        if (matrix) matrix->deselectAllCells();
}

void BoxGraphicInspector::takeValuesFromGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    if (styleIsCustomSwitch_) styleIsCustomSwitch_->setState(g->graphicStyle());
    selectCellWithTag(g->graphicType(), boxTypeMatrix_.get());
    // A graphic without a colour leaves the well as it was, so the well may still show an earlier
    // colour.
    if (bgColorWell_ && g->color()) bgColorWell_->setColor(g->color());
    if (borderColorWell_ && g->borderColor()) borderColorWell_->setColor(g->borderColor());
    // Slider and matrix are set from the wells, so the wells must have their colours first.
    setSliderAndMatrixWithColorWell(borderGraySlider_.get(), borderGrayMatrix_.get(), borderColorWell_.get());
    setSliderAndMatrixWithColorWell(bgGraySlider_.get(), bgGrayMatrix_.get(), bgColorWell_.get());
    oldBoxType_ = g->graphicType();
    oldBorderColor_ = g->borderColor();
    oldBgColor_ = g->color();
    oldBoxStyle_ = g->graphicStyle();
}

// A box in the standard look takes only its type and style; one in its own colours takes the wells' too.
Inspector* BoxGraphicInspector::initializeGraphic(Graphic* g)
{
    if (!isLoaded()) return nullptr;
    if (!g) return this;
    // Without the switch the box counts as standard, and the wells are not applied.
    const int custom = styleIsCustomSwitch_ ? styleIsCustomSwitch_->state() : 0;
    g->setGraphicStyle(custom);
    // Without a selected cell there is no meaningful tag, so the graphic keeps its type.
    if (boxTypeMatrix_ && boxTypeMatrix_->selectedCell()) g->setGraphicType(boxTypeMatrix_->selectedTag());
    if (custom) {
        if (borderColorWell_ && borderColorWell_->color()) g->changeBorderColor(borderColorWell_->color());
        if (bgColorWell_ && bgColorWell_->color()) g->changeColor(bgColorWell_->color());
    }
    return this;
}

void BoxGraphicInspector::changeBgColor(Object*)
{
    if (!bgColorWell_ || !bgColorWell_->color()) return;
    // Runs for changes from the slider and the matrix too, so all three controls of the group
    // agree before the colour is recorded.
    setSliderAndMatrixWithColorWell(bgGraySlider_.get(), bgGrayMatrix_.get(), bgColorWell_.get());
    record("color", "changeColor:", AttributeType::Color, "Box Color", AttributeValue(bgColorWell_->color()));
}

void BoxGraphicInspector::changeBorderCol(Object*)
{
    if (!borderColorWell_ || !borderColorWell_->color()) return;
    setSliderAndMatrixWithColorWell(borderGraySlider_.get(), borderGrayMatrix_.get(), borderColorWell_.get());
    record("borderColor", "changeBorderColor:", AttributeType::Color, "Box Border Color",
           AttributeValue(borderColorWell_->color()));
}

void BoxGraphicInspector::grayFromSlider(Object* sender, SliderDualActing* slider, ColorWell* well,
                                         void (BoxGraphicInspector::*apply)(Object*))
{
    // Needs both controls, as the slider gives the grey and the well is where the colour is then
    // read from.
    if (!slider || !well) return;
    // The slider's value is used directly as the white level, fully opaque: 0.25 gives a dark
    // grey.
    well->setColor(Color::calibratedWhite(slider->floatValue(), 1));
    // During a drag only the well follows; recording at each step would leave a long row of
    // changes for one movement.
    if (!slider->isTracking()) (this->*apply)(sender);
}

void BoxGraphicInspector::grayFromMatrix(Object* sender, ColorWell* well, void (BoxGraphicInspector::*apply)(Object*))
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    // The grey comes from the sending matrix, not from the outlet, so a call from any other kind
    // of sender does nothing.
    if (!matrix || !matrix->selectedCell() || !well) return;
    // Tags 0 to 3 run from black to white, with tag 1 giving about 0.33. The conversion to float
    // comes before the division, as whole-number division would turn tags 1 and 2 into black.
    well->setColor(Color::calibratedWhite(float(matrix->selectedTag()) / 3, 1));
    (this->*apply)(well);
}

void BoxGraphicInspector::changeBgGray(Object* sender)
{
    grayFromSlider(sender, bgGraySlider_.get(), bgColorWell_.get(), &BoxGraphicInspector::changeBgColor);
}

void BoxGraphicInspector::changeBorderGray(Object* sender)
{
    grayFromSlider(sender, borderGraySlider_.get(), borderColorWell_.get(), &BoxGraphicInspector::changeBorderCol);
}

void BoxGraphicInspector::changeBgGrayWithMatrix(Object* sender)
{
    grayFromMatrix(sender, bgColorWell_.get(), &BoxGraphicInspector::changeBgColor);
}

void BoxGraphicInspector::changeBorderGrayWithMatrix(Object* sender)
{
    grayFromMatrix(sender, borderColorWell_.get(), &BoxGraphicInspector::changeBorderCol);
}

void BoxGraphicInspector::changeBoxType(Object* sender)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    // The cell's tag is itself the type number, so the tags set on the matrix must match the
    // graphic's types.
    if (matrix && matrix->selectedCell())
        record("graphicType", "setGraphicType:", AttributeType::Int, "Box Type", AttributeValue(matrix->selectedTag()));
}

void BoxGraphicInspector::changeUseCustom(Object*)
{
    // Records only the style. The colours in the wells are not applied here, even when the switch
    // is turned on.
    if (styleIsCustomSwitch_)
        record("graphicStyle", "setGraphicStyle:", AttributeType::Int, "Box Type",
               AttributeValue(styleIsCustomSwitch_->state()));
}
