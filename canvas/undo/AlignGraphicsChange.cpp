/*
 * Ties the alignment record to DimensionsChangeDetail, the detail class for its graphics.
 */
#include "canvas/undo/AlignGraphicsChange.h"
#include "canvas/undo/DimensionsChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(AlignGraphicsChange, SimpleGraphicsChange)

const Class* AlignGraphicsChange::changeDetailClass() const
{
    return &DimensionsChangeDetail::staticClass();
}
