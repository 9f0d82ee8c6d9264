/*
 * Swaps whole page lists on the document: the old one is captured before the change, the new one
 * only when undo is about to replace it.
 */
#include "app/pages/PageReorderChange.h"
#include "app/documents/DocumentGravix.h"

QUILLO_DEFINE_ABSTRACT_CLASS(PageReorderChange, PageChange)

void PageReorderChange::saveBeforeChange()
{
    oldList_ = document_->pageList();
}

void PageReorderChange::undoChange()
{
    newList_ = document_->pageList();
    document_->setPageList(oldList_);
    PageChange::undoChange();
}

void PageReorderChange::redoChange()
{
    document_->setPageList(newList_);
    PageChange::redoChange();
}
