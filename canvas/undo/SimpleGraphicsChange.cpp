/*
 * Passes saving, undo and redo on to each detail in turn, and decides when a new record may be
 * merged into this one.
 */
#include "canvas/undo/SimpleGraphicsChange.h"
#include "canvas/page/GraphicView.h"

QUILLO_DEFINE_ABSTRACT_CLASS(SimpleGraphicsChange, GraphicsChange)

void SimpleGraphicsChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    for (const Ref<ChangeDetail>& detail : changeDetails_)
        detail->recordDetail();
}

bool SimpleGraphicsChange::subsumeChange(Change* change)
{
    if (!change->isKindOfClass(isa()) || hasExplicitGraphics_)
        return false;
    // The lists are compared element by element, so the same graphics selected in another order do
    // not match and the records stay separate.
    const QList<Ref<Graphic>>& selection = graphicView_->selectedGraphics();
    if (selection != graphics_)
        return false;
    return subsumeIdenticalChange(change);
}

void SimpleGraphicsChange::undoDetails()
{
    for (const Ref<ChangeDetail>& detail : changeDetails_)
        detail->undoDetail();
}

void SimpleGraphicsChange::redoDetails()
{
    for (const Ref<ChangeDetail>& detail : changeDetails_)
        detail->redoDetail();
}
