/*
 * Makes the inherited undo and redo work through PointsDetail for each graphic.
 */
#include "canvas/undo/PointsChange.h"
#include "canvas/undo/PointsDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(PointsChange, SimpleGraphicsChange)

const Class* PointsChange::changeDetailClass() const { return &PointsDetail::staticClass(); }
