/*
 * Fills the arc panel from an arc and turns each control's action into a message to the selected
 * graphics. The constructor ties interface names to slots and handlers by string, finalInit gives
 * the sliders their ranges, and takeValuesFromGXG copies an arc's state into the controls. Angle
 * and direction edits go through recordForArcs, which picks a recorded or an unrecorded send; the
 * radius adds a range check and a separate kind of record for a single arc.
 */
#include "inspectors/effects/ArcInspector.h"
#include "app/controls/SliderDualActing.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/ArcMoveChange.h"
#include "canvas/undo/ChangeScope.h"
#include "effects/shapes/Arc.h"
#include "inspectors/InspectorController.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/foundation/ConsoleNote.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(ArcInspector, EffectInspector)

namespace {

bool isArc(const Graphic* graphic) { return dynamic_cast<const Arc*>(graphic) != nullptr; }

// Returns void so that a handler can report a wrong sender and leave in one return statement.
void unexpectedSender(const char* action) { consoleNote("%s: unexpected sender\n", action); }

// Whole degrees or points in a field of four digits, no decimals.
void setUp(SliderDualActing* slider, Responder* target, const char* action, float max, bool higher, float min,
           float value)
{
    if (!slider) return;
    slider->setUpTarget(target, QString::fromLatin1(action));
    slider->setMax(max, higher, min, false);
    slider->setAltStep(1, true, value);
    slider->setFloatValue(value);
    slider->setFormat(false, 4, 0);
}

}

ArcInspector::ArcInspector()
{
    addOutlet(QStringLiteral("radiusSlider"), &radiusSlider_);
    addOutlet(QStringLiteral("startAngleSlider"), &startAngleSlider_);
    addOutlet(QStringLiteral("endAngleSlider"), &endAngleSlider_);
    addOutlet(QStringLiteral("isArcnSwitch"), &isArcnSwitch_);
    addOutlet(QStringLiteral("closePathMatrix"), &closePathMatrix_);
    addActions<ArcInspector>({{"changeIsArcn", &ArcInspector::changeIsArcn},
                              {"changeTheStartAngle", &ArcInspector::changeTheStartAngle},
                              {"changeTheEndAngle", &ArcInspector::changeTheEndAngle},
                              {"changeTheRadius", &ArcInspector::changeTheRadius},
                              {"alterClosePath", &ArcInspector::alterClosePath}});
}

bool ArcInspector::canInspect(Graphic* graphic) { return isArc(graphic); }

void ArcInspector::finalInit()
{
    // The radius runs from 0.001, just above zero, to 300 and starts at 50; the angles run from
    // -180 to 180, starting at 45 for the end and 0 for the start. These values stand until
    // takeValuesFromGXG loads an arc.
    setUp(radiusSlider_.get(), this, "changeTheRadius", 300, true, 0.001f, 50);
    setUp(endAngleSlider_.get(), this, "changeTheEndAngle", 180, false, -180, 45);
    setUp(startAngleSlider_.get(), this, "changeTheStartAngle", 180, false, -180, 0);
}

void ArcInspector::takeValuesFromGXG(Graphic* graphic)
{
    // The cast gives null for a null graphic as well as for another kind, so either one leaves the
    // controls as they were.
    const auto* arc = dynamic_cast<const Arc*>(graphic);
    if (!arc || !isLoaded()) return;
    if (radiusSlider_) radiusSlider_->setFloatValue(arc->radius());
    if (endAngleSlider_) endAngleSlider_->setFloatValue(arc->endAngle());
    if (startAngleSlider_) startAngleSlider_->setFloatValue(arc->startAngle());
    if (isArcnSwitch_) isArcnSwitch_->setState(arc->isArcn() ? 1 : 0);
    if (closePathMatrix_) closePathMatrix_->selectCellWithTag(arc->closePath() ? Closed : Open);
}

Arc* ArcInspector::firstSelectedArc() const
{
    const GraphicView* view = graphicView();
    if (!view) return nullptr;
    for (const Ref<Graphic>& g : view->slist())
        if (auto* arc = dynamic_cast<Arc*>(g.get())) return arc;
    return nullptr;
}

// True for an empty selection, since all_of finds no exception there, but false without a view;
// recordForArcs then sends the message unrecorded.
bool ArcInspector::selectionIsAllArcs() const
{
    const GraphicView* view = graphicView();
    if (!view) return false;
    const GraphicView::GraphicList& selection = view->slist();
    return std::all_of(selection.cbegin(), selection.cend(), [](const Ref<Graphic>& g) { return isArc(g.get()); });
}

void ArcInspector::recordForArcs(const char* getter, const char* setter, AttributeType type, const char* name,
                                 const AttributeValue& value)
{
    if (selectionIsAllArcs())
        record(getter, setter, type, name, value);
    else
        performWithoutRecord(setter, value);
}

void ArcInspector::changeIsArcn(Object* sender)
{
    auto* button = dynamic_cast<Button*>(sender);
    if (!button) return unexpectedSender("changeIsArcn");
    recordForArcs("isArcn", "setIsArcn:", AttributeType::Bool, "Arc Change", AttributeValue(button->state() != 0));
}

void ArcInspector::changeTheStartAngle(Object* sender)
{
    auto* slider = dynamic_cast<Slider*>(sender);
    if (!slider) return unexpectedSender("changeTheStartAngle");
    // The getter and setter are named by string, so a renamed selector still compiles and must be
    // changed here by hand.
    recordForArcs("startAnglePtr", "changeStartAngle:", AttributeType::Float, "Arc Start Angle",
                  AttributeValue(slider->floatValue()));
}

void ArcInspector::changeTheEndAngle(Object* sender)
{
    auto* slider = dynamic_cast<Slider*>(sender);
    if (!slider) return unexpectedSender("changeTheEndAngle");
    recordForArcs("endAnglePtr", "changeEndAngle:", AttributeType::Float, "Arc End Angle",
                  AttributeValue(slider->floatValue()));
}

void ArcInspector::changeTheRadius(Object* sender)
{
    auto* slider = dynamic_cast<Slider*>(sender);
    if (!slider) return unexpectedSender("changeTheRadius");
    // The slider takes radii above its range, up to what an arc can hold.
    if (!Arc::usableRadius(slider->floatValue())) {
        // Refused before anything is recorded or sent: the slider goes back to the first arc's
        // radius, and with no arc selected the call changes nothing.
        takeValuesFromGXG(firstSelectedArc());
        return;
    }
    const AttributeValue radius(slider->floatValue());
    GraphicView* view = graphicView();
    Graphic* selected = view ? view->selectedGraphic() : nullptr;
    if (!controller() || !isArc(selected)) {
        // Several arcs take the radius in one step whose undo gives each its own radius back.
        recordForArcs("radiusPtr", "changeRadius:", AttributeType::Float, "Change Arc", radius);
        return;
    }
    // The scope is a named local so that it lives until the method returns; the setter below then
    // runs while the record is open.
    ChangeScope scope(makeRef<ArcMoveChange>(view, selected), view);
    controller()->graphicsPerform(QStringLiteral("changeRadius:"), radius);
}

void ArcInspector::alterClosePath(Object* sender)
{
    auto* matrix = dynamic_cast<Matrix*>(sender);
    if (!matrix) return unexpectedSender("alterClosePath");
    // The undo name follows the new state: the Closed tag, 1, sends true as "Close Arc", and Open,
    // 0, sends false as "Open Arc".
    const bool closed = matrix->selectedTag() == Closed;
    record("closePath", "changeClosePath:", AttributeType::Bool, closed ? "Close Arc" : "Open Arc",
           AttributeValue(closed));
}
