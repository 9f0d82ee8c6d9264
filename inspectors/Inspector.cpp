/*
 * Loads an inspector's interface on demand and keeps shared helpers for its grey and mixed-value
 * controls. A call to view() goes through loadNib, which gets the view tree from loadInterface,
 * stores it, sets up the sliders and then runs the subclass's finalInit. The stored view doubles
 * as the loaded flag, so initializeGraphic passes values to a graphic only after that sequence has
 * begun.
 */
#include "inspectors/Inspector.h"
#include "app/controls/SliderDualActing.h"
#include "inspectors/InspectorController.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/controls/Slider.h"
#include "platform/appkit/controls/TextField.h"
#include <QDebug>
#include <cmath>

QUILLO_DEFINE_CLASS(Inspector, InterfaceOwner)

void Inspector::deactivateAllWells()
{
    if (contentView_) ColorWell::deactivateAllWells(contentView_.get());
}

GraphicView* Inspector::graphicView() const
{
    return controller_ ? controller_->graphicView() : nullptr;
}

View* Inspector::view()
{
    // A failed load leaves contentView_ empty, so the next call tries again and logs the warning
    // again.
    if (!contentView_) loadNib();
    return contentView_.get();
}

bool Inspector::loadNib()
{
    Ref<View> content = loadInterface();
    if (!content) return false;
    content->setFrameOrigin(NSMakePoint(0, 0));
    // Stored before the set-up calls, so a finalInit that asks for view() gets this tree instead
    // of starting a second load.
    contentView_ = content;
    finalInitSliders(content.get());
    finalInit();
    return true;
}

Ref<View> Inspector::loadInterface()
{
    QString error;
    Ref<View> content = InterfaceLoader::loadFile(InterfaceLoader::pathFor(className()), this, &error);
    if (!content) qWarning().noquote() << "The inspector" << className() << "does not load:" << error;
    return content;
}

void Inspector::finalInitSliders(View* tree)
{
    if (!tree) return;
    if (auto* slider = dynamic_cast<SliderDualActing*>(tree)) {
        slider->finalInit();
        return;
    }
    // Walks a copy that holds its own references, so a finalInit that adds or removes subviews
    // cannot upset the loop.
    for (const Ref<View>& sub : std::vector<Ref<View>>(tree->subviews()))
        finalInitSliders(sub.get());
}

Inspector* Inspector::initializeGraphic(Graphic* graphic)
{
    if (!isLoaded()) return nullptr;
    loadValuesIntoGXG(graphic);
    return this;
}

void Inspector::setSliderAndMatrixWithColorWell(Slider* slider, Matrix* matrix, ColorWell* well)
{
    if (!well || !well->color()) return;
    const float white = well->color()->whiteComponent();
    if (slider) slider->setFloatValue(white);
    if (matrix) adjustMatrix(matrix, white);
}

void Inspector::adjustMatrix(Matrix* matrix, float white)
{
    if (!matrix) return;
    const double levels[] = {1.0, 2.0 / 3, 1.0 / 3, 0.0};
    const int tags[] = {3, 2, 1, 0};
    // The tolerance absorbs rounding: 0.667 is about 0.0003 from 2/3 and selects tag 2, while 0.67
    // is about 0.0033 away and clears the matrix.
    for (int i = 0; i < 4; ++i)
        if (std::fabs(white - levels[i]) < 0.0011) {
            matrix->selectCellWithTag(tags[i]);
            return;
        }
    matrix->deselectAllCells();
}

void Inspector::selectCellWithTag(int tag, Matrix* matrix)
{
    if (!matrix) return;
    if (tag == -1 || tag == 10000)
        matrix->deselectAllCells();
    else
        matrix->selectCellWithTag(tag);
}

void Inspector::setIntValue(int value, TextField* field)
{
    if (!field) return;
    if (value == -1 || value == 10000)
        field->setStringValue(QString());
    else
        field->setIntValue(value);
}
