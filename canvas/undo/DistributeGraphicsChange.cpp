/*
 * Saves a distributed selection through the same geometry details as a dimensions edit.
 */
#include "canvas/undo/DistributeGraphicsChange.h"
#include "canvas/undo/DimensionsChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(DistributeGraphicsChange, SimpleGraphicsChange)

const Class* DistributeGraphicsChange::changeDetailClass() const
{
    return &DimensionsChangeDetail::staticClass();
}
