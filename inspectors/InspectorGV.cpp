/*
 * Fills an inspector from one graphic and turns a switch into an undoable edit. Both loading
 * methods end in takeValuesFromGXG, and with no view, no selected graphic or a null graphic the
 * inspector keeps the values it had.
 */
#include "inspectors/InspectorGV.h"
#include "canvas/page/GraphicView.h"
#include "inspectors/InspectorController.h"
#include "platform/appkit/controls/Button.h"
#include "platform/foundation/ConsoleNote.h"

QUILLO_DEFINE_CLASS(InspectorGV, Inspector)

void InspectorGV::loadInspector(const QList<Graphic*>&, GraphicView* view)
{
    if (!view) return;
    if (Graphic* graphic = view->selectedGraphic()) takeValuesFromGXG(graphic);
}

void InspectorGV::loadGraphic(Graphic* graphic, GraphicView*)
{
    if (graphic) takeValuesFromGXG(graphic);
}

void InspectorGV::loadView(GraphicView*, const QList<Graphic*>&)
{
    consoleNote("why are you here in Inspector SuperClass? get that fixed now\nYour class is %s\n",
                qPrintable(className()));
}

void InspectorGV::changeUseOfOverSample(Object* sender)
{
    auto* button = dynamic_cast<Button*>(sender);
    if (!button || !controller()) return;
    // The button's state is a number: 0 sends false and any other state sends true.
    controller()->recordAndPerform(QStringLiteral("overSample"), QStringLiteral("changeOverSample:"),
                                   AttributeType::Bool, QStringLiteral("Anti-Alias"), AttributeValue(button->state() != 0));
}
