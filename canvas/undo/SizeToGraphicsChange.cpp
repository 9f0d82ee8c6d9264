/*
 * Names the detail class that restores bounds and reapplies the size for each graphic.
 */
#include "canvas/undo/SizeToGraphicsChange.h"
#include "canvas/undo/SizeToChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(SizeToGraphicsChange, SimpleGraphicsChange)

const Class* SizeToGraphicsChange::changeDetailClass() const
{
    return &SizeToChangeDetail::staticClass();
}
