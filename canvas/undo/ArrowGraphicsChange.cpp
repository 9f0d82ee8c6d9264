/*
 * Selects ArrowChangeDetail, which fetches the new value through lineArrow().
 */
#include "canvas/undo/ArrowGraphicsChange.h"
#include "canvas/undo/ArrowChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ArrowGraphicsChange, SimpleGraphicsChange)

const Class* ArrowGraphicsChange::changeDetailClass() const
{
    return &ArrowChangeDetail::staticClass();
}
