/*
 * Pairs the record, which holds the one wanted join, with the detail that saves each graphic's old
 * join.
 */
#include "canvas/undo/LineJoinGraphicsChange.h"
#include "canvas/undo/LineJoinChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(LineJoinGraphicsChange, SimpleGraphicsChange)

const Class* LineJoinGraphicsChange::changeDetailClass() const
{
    return &LineJoinChangeDetail::staticClass();
}
