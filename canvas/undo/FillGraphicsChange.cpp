/*
 * Gives each graphic a detail that holds its own former fill mode.
 */
#include "canvas/undo/FillGraphicsChange.h"
#include "canvas/undo/FillChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(FillGraphicsChange, SimpleGraphicsChange)

const Class* FillGraphicsChange::changeDetailClass() const
{
    return &FillChangeDetail::staticClass();
}
