/*
 * Steps in and out of in-place editing, keeping the graphic's field editor and the application's
 * edit mode in step. The record holds a counted reference to the graphic, so it can still be
 * reached when undo or redo runs.
 */
#include "canvas/undo/StartEditingGraphicsChange.h"
#include "canvas/CanvasServices.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(StartEditingGraphicsChange, Change)

StartEditingGraphicsChange::StartEditingGraphicsChange(Graphic* graphic, int typeOfGraphic)
    : graphic_(graphic), typeOfGraphic_(short(typeOfGraphic))
{
}

StartEditingGraphicsChange::~StartEditingGraphicsChange() = default;

QString StartEditingGraphicsChange::changeName() const
{
    return localizedOperationName(QStringLiteral("Begin Editing"));
}

void StartEditingGraphicsChange::undoChange()
{
    graphic_->resignFieldEditor();
    CanvasServices::shared().endEditMode();
    Change::undoChange();
}

void StartEditingGraphicsChange::redoChange()
{
    graphic_->prepareFieldEditor();
    CanvasServices::shared().startEditMode(typeOfGraphic_);
    Change::redoChange();
}
