/*
 * Starts a page-list change with the record's own document as manager.
 */
#include "app/pages/PageChange.h"
#include "app/documents/DocumentGravix.h"

QUILLO_DEFINE_ABSTRACT_CLASS(PageChange, Change)

bool PageChange::startChange()
{
    return startChangeWith(document_);
}
