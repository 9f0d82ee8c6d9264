/*
 * Moves the document between two page numbers; undo notes the page it leaves, and redo goes there
 * again.
 */
#include "app/pages/GoToPageChange.h"
#include "app/documents/DocumentGravix.h"

QUILLO_DEFINE_ABSTRACT_CLASS(GoToPageChange, PageChange)

void GoToPageChange::undoChange()
{
    newPageNum_ = document_->currentPageNumber();
    document_->goToPage(oldPageNum_);
    PageChange::undoChange();
}

void GoToPageChange::redoChange()
{
    document_->goToPage(newPageNum_);
    PageChange::redoChange();
}
