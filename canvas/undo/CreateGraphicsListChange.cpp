/*
 * Undoes and redoes the adding of several graphics as one step, named Autotrace. The record holds
 * references to the graphics, so they outlive their removal and redo puts the same objects back.
 * Both directions change the view, reload the inspector from the new selection and then set the
 * done flag through Change.
 */
#include "canvas/undo/CreateGraphicsListChange.h"
#include "canvas/page/GraphicView.h"
#include "graphics/ApplicationServices.h"
#include "graphics/Graphic.h"
#include "graphics/InspectorServices.h"
#include "platform/foundation/StringTable.h"

QUILLO_DEFINE_ABSTRACT_CLASS(CreateGraphicsListChange, Change)

CreateGraphicsListChange::CreateGraphicsListChange(GraphicView* view, QList<Ref<Graphic>> graphics)
    : graphicView_(view), graphics_(std::move(graphics))
{
}

CreateGraphicsListChange::~CreateGraphicsListChange() = default;

QString CreateGraphicsListChange::changeName() const { return localized("Quillo", "Autotrace"); }

void CreateGraphicsListChange::reloadInspector()
{
    if (InspectorServices* inspector = ApplicationServices::shared().inspector())
        inspector->loadGraphic(graphicView_->selectedGraphic());
}

void CreateGraphicsListChange::undoChange()
{
    graphicView_->removeGraphics(graphics_);
    reloadInspector();
    Change::undoChange();
}

void CreateGraphicsListChange::redoChange()
{
    graphicView_->addGraphics(graphics_);
    reloadInspector();
    Change::redoChange();
}

void CreateGraphicsListChange::listKeptGraphics(QList<const Graphic*>& kept) const
{
    // Each graphic is listed, on the page or off it, because the record keeps them alive either
    // way.
    for (const Ref<Graphic>& graphic : graphics_)
        kept.append(graphic.get());
}
