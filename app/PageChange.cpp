/*
 * Starts a page change by passing its own document to startChangeWith and returning the answer.
 */
#include "app/PageChange.h"
#include "app/DocumentGravix.h"

QUILLO_DEFINE_ABSTRACT_CLASS(PageChange, Change)

bool PageChange::startChange()
{
    return startChangeWith(document_);
}
