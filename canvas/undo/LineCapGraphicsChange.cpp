/*
 * Pairs the record, which holds the one wanted cap, with the detail that saves each graphic's old
 * cap.
 */
#include "canvas/undo/LineCapGraphicsChange.h"
#include "canvas/undo/LineCapChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(LineCapGraphicsChange, SimpleGraphicsChange)

const Class* LineCapGraphicsChange::changeDetailClass() const
{
    return &LineCapChangeDetail::staticClass();
}
