/*
 * Names the detail class that restores bounds and reapplies the width for each graphic.
 */
#include "canvas/undo/SizeWidthGraphicsChange.h"
#include "canvas/undo/SizeWidthChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(SizeWidthGraphicsChange, SimpleGraphicsChange)

const Class* SizeWidthGraphicsChange::changeDetailClass() const
{
    return &SizeWidthChangeDetail::staticClass();
}
