/*
 * Pairs the record's one left edge with the detail that applies it to each graphic.
 */
#include "canvas/undo/MoveXGraphicsChange.h"
#include "canvas/undo/MoveToXChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(MoveXGraphicsChange, SimpleGraphicsChange)

const Class* MoveXGraphicsChange::changeDetailClass() const
{
    return &MoveToXChangeDetail::staticClass();
}
