/*
 * Undoes and redoes the end of an in-place text edit. Undo opens the editor on the graphic again
 * and redo closes it, while the record's Ref keeps an empty text alive off the page.
 */
#include "canvas/undo/EndEditingGraphicsChange.h"
#include "canvas/CanvasServices.h"
#include "canvas/GraphicView.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(EndEditingGraphicsChange, Change)

EndEditingGraphicsChange::EndEditingGraphicsChange(GraphicView* view, Graphic* graphic, int typeOfGraphic)
    : graphicView_(view), graphic_(graphic), typeOfGraphic_(short(typeOfGraphic))
{
}

EndEditingGraphicsChange::~EndEditingGraphicsChange() = default;

QString EndEditingGraphicsChange::changeName() const
{
    return localizedOperationName(QStringLiteral("End Editing"));
}

void EndEditingGraphicsChange::undoChange()
{
    // A text with content never left the page, so only an empty one is inserted.
    if (graphic_->isEmpty())
        graphicView_->insertGraphic(graphic_.get());
    graphic_->prepareFieldEditor();
    CanvasServices::shared().startEditMode(typeOfGraphic_);
    Change::undoChange();
}

void EndEditingGraphicsChange::redoChange()
{
    graphic_->resignFieldEditor();
    CanvasServices::shared().endEditMode();
    // Emptiness is tested after the editor has resigned.
    if (graphic_->isEmpty())
        graphicView_->removeGraphic(graphic_.get());
    Change::redoChange();
}
