/*
 * Replays entering and leaving in-place text editing. One class serves both ends: starts_ decides
 * the direction, so undoing a start leaves edit mode and undoing an end enters it. Only an end
 * touches the page, where a text left empty is inserted or removed.
 */
#include "canvas/undo/EditingGraphicsChange.h"
#include "canvas/CanvasServices.h"
#include "canvas/page/GraphicView.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(EditingGraphicsChange, Change)

Ref<EditingGraphicsChange> EditingGraphicsChange::starting(Graphic* graphic, int typeOfGraphic)
{
    return Ref<EditingGraphicsChange>(new EditingGraphicsChange(true, nullptr, graphic, typeOfGraphic));
}

Ref<EditingGraphicsChange> EditingGraphicsChange::ending(View* page, Graphic* graphic, int typeOfGraphic)
{
    auto* view = dynamic_cast<GraphicView*>(page);
    return Ref<EditingGraphicsChange>(new EditingGraphicsChange(false, view, graphic, typeOfGraphic));
}

EditingGraphicsChange::EditingGraphicsChange(bool starts, GraphicView* view, Graphic* graphic, int typeOfGraphic)
    : starts_(starts), graphicView_(view), graphic_(graphic), typeOfGraphic_(short(typeOfGraphic))
{
}

EditingGraphicsChange::~EditingGraphicsChange() = default;

QString EditingGraphicsChange::changeName() const
{
    return localizedOperationName(starts_ ? QStringLiteral("Begin Editing") : QStringLiteral("End Editing"));
}

void EditingGraphicsChange::enterEditing()
{
    // An empty text was taken off the page when editing ended, so it goes back before its editor
    // is prepared. A start has no page and skips this.
    if (!starts_ && graphic_->isEmpty())
        graphicView_->insertGraphic(graphic_.get());
    graphic_->prepareFieldEditor();
    CanvasServices::shared().startEditMode(typeOfGraphic_);
}

void EditingGraphicsChange::leaveEditing()
{
    graphic_->resignFieldEditor();
    CanvasServices::shared().endEditMode();
    // The graphic comes off the page last, after its editor has resigned and edit mode has ended.
    if (!starts_ && graphic_->isEmpty())
        graphicView_->removeGraphic(graphic_.get());
}

void EditingGraphicsChange::undoChange()
{
    if (starts_)
        leaveEditing();
    else
        enterEditing();
    Change::undoChange();
}

void EditingGraphicsChange::redoChange()
{
    if (starts_)
        enterEditing();
    else
        leaveEditing();
    Change::redoChange();
}
