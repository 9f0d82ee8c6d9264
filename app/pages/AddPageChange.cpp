/*
 * Replays the insertion of a page through the document's removeView() and addView(), while its own
 * reference keeps the page alive off the list.
 */
#include "app/pages/AddPageChange.h"
#include "app/documents/DocumentGravix.h"

QUILLO_DEFINE_ABSTRACT_CLASS(AddPageChange, PageChange)

void AddPageChange::noteView(GraphicViewGravix* page, int position)
{
    view_ = Ref<GraphicViewGravix>(page);
    position_ = position;
}

void AddPageChange::undoChange()
{
    document_->removeView(view_.get(), position_);
    PageChange::undoChange();
}

void AddPageChange::redoChange()
{
    document_->addView(view_.get(), position_);
    PageChange::redoChange();
}

// Without a change manager, ending the change simply succeeds.
bool AddPageChange::endChange()
{
    return changeManager() ? PageChange::endChange() : true;
}
