/*
 * Undo inserts the noted page at its noted position and redo removes it from there again, so
 * noteView has to run before either.
 */
#include "app/pages/RemovePageChange.h"
#include "app/documents/DocumentGravix.h"

QUILLO_DEFINE_ABSTRACT_CLASS(RemovePageChange, PageChange)

void RemovePageChange::noteView(GraphicViewGravix* page, int position)
{
    view_ = Ref<GraphicViewGravix>(page);
    position_ = position;
}

void RemovePageChange::undoChange()
{
    document_->addView(view_.get(), position_);
    PageChange::undoChange();
}

void RemovePageChange::redoChange()
{
    document_->removeView(view_.get(), position_);
    PageChange::redoChange();
}
