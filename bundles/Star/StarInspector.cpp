/*
 * Carries values both ways between four controls and the selected stars. takeValuesFromGXG fills
 * the controls from a star, loadValuesIntoGXG writes them into one, and the change actions pass an
 * attribute's name, setter and new value to record() once selectionIsAllStars agrees. The step is
 * spread over two controls: radio tags 0 and 1 are steps themselves, tag 2 defers to the vertex
 * slider, and chosenStep joins them again. The vertex slider's range depends on the number of
 * sides, so resetMaxValue has to follow whenever that number changes.
 */
#include "bundles/Star/StarInspector.h"
#include "app/controls/SliderDualActing.h"
#include "bundles/Star/Star.h"
#include "bundles/Star/StarBundleFolder.h"
#include "canvas/page/GraphicView.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Matrix.h"
#include <QtDebug>
#include <algorithm>
#include <cmath>

// Made when the bundle's entry runs, as the star's class is.
Class& StarInspector::staticClass()
{
    // The superclass's record is an argument here, so it exists before this one; later calls
    // return the same object.
    static Class record(QStringLiteral("StarInspector"), &EffectInspector::staticClass(),
                        [] { return Ref<Object>(new StarInspector()); });
    return record;
}

namespace {

// Only the slider's usual range: takeValuesFromGXG raises it for a star with more sides, and
// Star::MaxSides is the real limit.
constexpr int SidesSliderMax = 25;

Star* asStar(Graphic* graphic) { return graphic && graphic->isKindOf<Star>() ? static_cast<Star*>(graphic) : nullptr; }

// Rounds to the nearest whole number; a missing slider counts as 0, which as a step means the
// polygon alone.
int wholeValue(const SliderDualActing* slider) { return slider ? int(std::lround(slider->floatValue())) : 0; }

}

StarInspector::StarInspector()
{
    addOutlet(QStringLiteral("numSidesSlider"), &numSidesSlider_);
    addOutlet(QStringLiteral("vertexSlider"), &vertexSlider_);
    addOutlet(QStringLiteral("connectVertexRadio"), &connectVertexRadio_);
    addOutlet(QStringLiteral("perimeterSwitch"), &perimeterSwitch_);
    addActions<StarInspector>({{"changeNumSides", &StarInspector::changeNumSides},
                               {"changeWhichVertex", &StarInspector::changeWhichVertex},
                               {"changeRadioVertex", &StarInspector::changeRadioVertex},
                               {"changeDrawPerimeter", &StarInspector::changeDrawPerimeter}});
}

bool StarInspector::canInspect(Graphic* graphic) { return asStar(graphic) != nullptr; }

// The interface file is the bundle's own, beside its library.
Ref<View> StarInspector::loadInterface()
{
    QString error;
    Ref<View> content = InterfaceLoader::loadFile(StarBundleFolder::pathOf(QStringLiteral("StarInspector.ui")), this, &error);
    if (!content) qWarning().noquote() << "The star inspector does not load:" << error;
    return content;
}

void StarInspector::finalInit()
{
    if (numSidesSlider_) {
        numSidesSlider_->setUpTarget(this, QStringLiteral("changeNumSides"));
        numSidesSlider_->setMax(SidesSliderMax, true, 2, false);
        numSidesSlider_->setAltStep(1, true, 7);
        numSidesSlider_->setFloatValue(Star::DefaultSides);
    }
    if (vertexSlider_) {
        vertexSlider_->setUpTarget(this, QStringLiteral("changeWhichVertex"));
        vertexSlider_->setMax(5, false, 2, false);
        vertexSlider_->setAltStep(1, true, 3);
        vertexSlider_->setFloatValue(3);
    }
    if (connectVertexRadio_) connectVertexRadio_->selectCellWithTag(SliderStep);
    // For 8 sides the maximum becomes (8 - 1) / 2 = 3, just the value the vertex slider was given
    // above.
    resetMaxValue(Star::DefaultSides);
}

void StarInspector::resetMaxValue(int sides)
{
    if (vertexSlider_) {
        // Steps k and n - k join the same pairs of vertices, so the range stops below n / 2: 9
        // sides give 8 / 2 = 4. Up to 6 sides the maximum is 2, a single step with nothing to
        // choose; 7 sides give 3 and the first choice.
        vertexSlider_->setMaxValue(float(std::max((sides - 1) / 2, 2)));
        vertexSlider_->setEnabled(sides > 6);
        if (TextField* field = vertexSlider_->textPal()) field->setEnabled(sides > 6);
    }
    if (connectVertexRadio_)
        if (ButtonCell* cell = connectVertexRadio_->cellWithTag(SliderStep)) {
            // A triangle has no diagonals: step 2 would only draw its sides again.
            cell->enabled = sides > 3;
            connectVertexRadio_->updateCells();
        }
}

void StarInspector::takeValuesFromGXG(Graphic* graphic)
{
    Star* star = asStar(graphic);
    if (!star || !isLoaded()) return;
    if (numSidesSlider_) {
        // The range grows before the value is set, so that a star of 40 sides fits a slider ending
        // at 25. A later star with fewer sides does not shrink it here.
        if (float(star->numberSides()) > numSidesSlider_->maxValue()) numSidesSlider_->setMaxValue(float(star->numberSides()));
        numSidesSlider_->setFloatValue(float(star->numberSides()));
    }
    if (perimeterSwitch_) perimeterSwitch_->setState(star->connectOutside());
    resetMaxValue(star->numberSides());
    const int step = star->nextVertexConnected();
    // Steps 0 and 1 equal their radio tags and leave the vertex slider's number alone. A larger
    // step selects the third cell and goes to the slider, whose range was fitted to this star just
    // before.
    if (step <= EveryDiagonal) {
        if (connectVertexRadio_) connectVertexRadio_->selectCellWithTag(step);
    } else {
        if (connectVertexRadio_) connectVertexRadio_->selectCellWithTag(SliderStep);
        if (vertexSlider_) vertexSlider_->setFloatValue(float(step));
    }
}

void StarInspector::loadValuesIntoGXG(Graphic* graphic)
{
    Star* star = asStar(graphic);
    if (!star || !isLoaded()) return;
    // The order matters. Setting the sides can lower the star's step, so the chosen step comes
    // after it. Step 0 turns the perimeter on, so it also has to follow the switch, which could
    // otherwise turn the outline of a plain polygon off again.
    if (numSidesSlider_) star->setNumberSides(wholeValue(numSidesSlider_.get()));
    if (perimeterSwitch_) star->setConnectOutside(perimeterSwitch_->state() != 0);
    star->connectToVertex(chosenStep());
}

// A new star takes the inspector's values when it is made (in its init), not again here.
Inspector* StarInspector::initializeGraphic(Graphic*) { return isLoaded() ? this : nullptr; }

int StarInspector::chosenStep() const
{
    // With no radio, or with none of its cells selected, the vertex slider decides.
    const int tag = connectVertexRadio_ && connectVertexRadio_->selectedTag() >= 0 ? connectVertexRadio_->selectedTag() : SliderStep;
    return tag == PolygonOnly || tag == EveryDiagonal ? tag : wholeValue(vertexSlider_.get());
}

bool StarInspector::selectionIsAllStars() const
{
    // Also true without a view or with an empty selection, as all_of is on an empty list; one
    // graphic of another class makes it false.
    GraphicView* view = graphicView();
    if (!view) return true;
    const GraphicView::GraphicList& selection = view->selectedGraphics();
    return std::all_of(selection.begin(), selection.end(), [](const Ref<Graphic>& g) { return asStar(g.get()) != nullptr; });
}

// A number of sides past the largest star is refused where it is typed: the slider shows the
// selection's number again.
void StarInspector::changeNumSides(Object*)
{
    if (!numSidesSlider_ || !selectionIsAllStars()) return;
    const int sides = wholeValue(numSidesSlider_.get());
    if (sides > Star::MaxSides) {
        GraphicView* view = graphicView();
        Star* first = view && !view->selectedGraphics().isEmpty() ? asStar(view->selectedGraphics().first().get()) : nullptr;
        // With 1,200 typed and a first star of 40 sides, both range and value become 40; with
        // nothing selected they become 25 and 8.
        numSidesSlider_->setMaxValue(float(std::max(SidesSliderMax, first ? first->numberSides() : 0)));
        numSidesSlider_->setFloatValue(float(first ? first->numberSides() : Star::DefaultSides));
        return;
    }
    record("numberSides", "setNumberSides:", AttributeType::Int, "Star # Change", AttributeValue(sides));
    resetMaxValue(sides);
    // Fewer sides can lower a star's step, so the slider is read back from the first star after
    // the change. Going from 9 sides and step 4 to 7 sides, the highest step is 6 / 2 = 3.
    if (connectVertexRadio_ && connectVertexRadio_->selectedTag() == SliderStep && vertexSlider_) {
        GraphicView* view = graphicView();
        if (Star* first = view && !view->selectedGraphics().isEmpty() ? asStar(view->selectedGraphics().first().get()) : nullptr)
            vertexSlider_->setFloatValue(float(first->nextVertexConnected()));
    }
}

void StarInspector::recordStep(int step)
{
    if (!selectionIsAllStars()) return;
    record("nextVertexConnected", "connectToVertex:", AttributeType::Int, "Star Vertex", AttributeValue(step));
}

// Moving the vertex slider chooses its step.
void StarInspector::changeWhichVertex(Object*)
{
    if (!vertexSlider_) return;
    // Without this, chosenStep would go on returning tag 0 or 1 while the star has the slider's
    // step.
    if (connectVertexRadio_) connectVertexRadio_->selectCellWithTag(SliderStep);
    recordStep(wholeValue(vertexSlider_.get()));
}

// Returning to the third cell records the step the vertex slider still holds.
void StarInspector::changeRadioVertex(Object*) { recordStep(chosenStep()); }

void StarInspector::changeDrawPerimeter(Object*)
{
    if (!perimeterSwitch_ || !selectionIsAllStars()) return;
    record("connectOutside", "setConnectOutside:", AttributeType::Bool, "Star Perimeter",
           AttributeValue(perimeterSwitch_->state() != 0));
}
