/*
 * Pairs the record's one target origin with the detail that saves each graphic's old bounds.
 */
#include "canvas/undo/MoveToGraphicsChange.h"
#include "canvas/undo/MoveToChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(MoveToGraphicsChange, SimpleGraphicsChange)

const Class* MoveToGraphicsChange::changeDetailClass() const
{
    return &MoveToChangeDetail::staticClass();
}
