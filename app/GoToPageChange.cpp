/*
 * Undoes and redoes a move between pages by sending the document to a remembered page number.
 */
#include "app/GoToPageChange.h"
#include "app/DocumentGravix.h"

QUILLO_DEFINE_ABSTRACT_CLASS(GoToPageChange, PageChange)

void GoToPageChange::undoChange()
{
    // Read before leaving, so that redo returns to the page that was current when undo began.
    newPageNum_ = document_->currentPageNumber();
    document_->goToPage(oldPageNum_);
    PageChange::undoChange();
}

void GoToPageChange::redoChange()
{
    document_->goToPage(newPageNum_);
    PageChange::redoChange();
}
