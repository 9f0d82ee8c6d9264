/*
 * Makes the inherited undo and redo work through PatternDetail for each graphic.
 */
#include "canvas/undo/PatternChange.h"
#include "canvas/undo/PatternDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(PatternChange, SimpleGraphicsChange)

const Class* PatternChange::changeDetailClass() const
{
    return &PatternDetail::staticClass();
}
