/*
 * Has each graphic's detail save and restore its whole geometry.
 */
#include "canvas/undo/DimensionsGraphicsChange.h"
#include "canvas/undo/DimensionsChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(DimensionsGraphicsChange, SimpleGraphicsChange)

const Class* DimensionsGraphicsChange::changeDetailClass() const
{
    return &DimensionsChangeDetail::staticClass();
}
