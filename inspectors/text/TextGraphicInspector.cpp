/*
 * Shows the colour, alignment and anti-aliasing of paragraph text and sends the user's changes
 * back. Values come in either from one graphic or from the page view, and both ways leave the
 * controls as they are until the interface is loaded. The colour well is the one source for
 * colour: the grey matrix is matched to it after a change, and a grey chosen there is first put
 * into the well. Colour changes go out through record, alignment changes through the page view.
 */
#include "inspectors/text/TextGraphicInspector.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/Graphic.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Window.h"

QUILLO_DEFINE_CLASS(TextGraphicInspector, EffectInspector)

TextGraphicInspector::TextGraphicInspector()
{
    addOutlet(QStringLiteral("lineHeightField"), &lineHeightField_);
    addOutlet(QStringLiteral("alignmentMatrix"), &alignmentMatrix_);
    addOutlet(QStringLiteral("textGrayMatrix"), &textGrayMatrix_);
    addOutlet(QStringLiteral("colorWell"), &colorWell_);
    addOutlet(QStringLiteral("box1"), &box1_);
    addOutlet(QStringLiteral("box2"), &box2_);
    addOutlet(QStringLiteral("overSampleSwitch"), &overSampleSwitch_);
    addActions<TextGraphicInspector>({{"changeTheTextColor", &TextGraphicInspector::changeTheTextColor},
                                      {"changeTextGray", &TextGraphicInspector::changeTextGray},
                                      {"changeAlignment", &TextGraphicInspector::changeAlignment},
                                      {"changeUseOfOverSample", &TextGraphicInspector::changeUseOfOverSample}});
}

void TextGraphicInspector::takeValuesFromGXG(Graphic* g)
{
    if (!g || !isLoaded()) return;
    selectCellWithTag(g->textAlignment(), alignmentMatrix_.get());
    // A graphic without a text colour leaves the well as it was, and the grey matrix is then
    // matched to that earlier colour.
    if (colorWell_ && g->textColor()) colorWell_->setColor(g->textColor());
    setSliderAndMatrixWithColorWell(nullptr, textGrayMatrix_.get(), colorWell_.get());
    if (overSampleSwitch_) overSampleSwitch_->setState(g->overSample() ? 1 : 0);
}

// An alignment no cell has leaves the matrix without a selection.
void TextGraphicInspector::loadInspector(const QList<Graphic*>& selection, GraphicView* view)
{
    auto* page = dynamic_cast<GraphicViewVorlanDesign*>(view);
    if (!page || !isLoaded()) return;
    if (Ref<Color> color = page->textColor(); color && colorWell_) {
        colorWell_->setColor(color);
        setSliderAndMatrixWithColorWell(nullptr, textGrayMatrix_.get(), colorWell_.get());
    }
    if (alignmentMatrix_ && !alignmentMatrix_->selectCellWithTag(page->textAlignment()))
        alignmentMatrix_->deselectAllCells();
    // The first graphic speaks for the whole selection; with nothing selected the switch keeps its
    // state.
    if (!selection.isEmpty() && overSampleSwitch_) overSampleSwitch_->setState(selection.front()->overSample() ? 1 : 0);
}

// Only the colour is passed to the graphic; alignment and anti-aliasing are not applied here.
void TextGraphicInspector::loadValuesIntoGXG(Graphic* g)
{
    if (g && isLoaded() && colorWell_ && colorWell_->color()) g->changeTextColor(colorWell_->color());
}

void TextGraphicInspector::changeTheTextColor(Object*)
{
    if (!colorWell_ || !colorWell_->color()) return;
    setSliderAndMatrixWithColorWell(nullptr, textGrayMatrix_.get(), colorWell_.get());
    // The value is read from the well, so a caller must put the new colour there before calling
    // this method.
    record("textColor", "changeTextColor:", AttributeType::Color, "Text Color", AttributeValue(colorWell_->color()));
}

void TextGraphicInspector::changeTextGray(Object* sender)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    if (!matrix || !matrix->selectedCell() || !colorWell_) return;
    // The cast keeps the fraction: tag 2 gives about 0.67, where whole-number division would give
    // 0, and tag 3 gives 1, which is white.
    colorWell_->setColor(Color::calibratedWhite(float(matrix->selectedTag()) / 3, 1));
    changeTheTextColor(colorWell_.get());
}

void TextGraphicInspector::setPageAlignment(GraphicView* view, int alignment)
{
    auto* page = dynamic_cast<GraphicViewVorlanDesign*>(view);
    if (!page) return;
    Window* window = page->window();
    // Flushing is held back so that the steps between the alignment change and the renewed
    // selection don't reach the screen. Each disable needs its matching enable below.
    if (window) window->disableFlushWindow();
    // The selection is taken before the alignment changes, and the reference keeps the graphic
    // alive until it is selected again.
    Ref<Graphic> selected(page->selectedGraphic());
    page->setTextAlignment(alignment);
    if (selected) page->selectGraphic(selected.get());
    if (window) {
        // Flushing has to be enabled again before the flush, or the window would not be drawn by
        // it.
        window->enableFlushWindow();
        window->flushWindow();
    }
}

void TextGraphicInspector::changeAlignment(Object* sender)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    // A matrix without a selected cell has no tag to apply, so the page is left alone.
    if (matrix && matrix->selectedCell()) setPageAlignment(graphicView(), matrix->selectedTag());
}
