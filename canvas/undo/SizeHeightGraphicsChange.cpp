/*
 * Names the detail class that restores bounds and reapplies the height for each graphic.
 */
#include "canvas/undo/SizeHeightGraphicsChange.h"
#include "canvas/undo/SizeHeightChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(SizeHeightGraphicsChange, SimpleGraphicsChange)

const Class* SizeHeightGraphicsChange::changeDetailClass() const
{
    return &SizeHeightChangeDetail::staticClass();
}
