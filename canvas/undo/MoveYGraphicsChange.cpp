/*
 * Pairs the record's one top edge with the detail that applies it to each graphic.
 */
#include "canvas/undo/MoveYGraphicsChange.h"
#include "canvas/undo/MoveToYChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(MoveYGraphicsChange, SimpleGraphicsChange)

const Class* MoveYGraphicsChange::changeDetailClass() const
{
    return &MoveToYChangeDetail::staticClass();
}
