/*
 * Ties the natural-size record to DimensionsChangeDetail, the detail class for its graphics.
 */
#include "canvas/undo/AspectRatioGraphicsChange.h"
#include "canvas/undo/DimensionsChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(AspectRatioGraphicsChange, SimpleGraphicsChange)

const Class* AspectRatioGraphicsChange::changeDetailClass() const
{
    return &DimensionsChangeDetail::staticClass();
}
