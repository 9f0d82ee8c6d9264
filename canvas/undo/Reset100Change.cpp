/*
 * Makes the inherited undo and redo work through Reset100Detail for each graphic.
 */
#include "canvas/undo/Reset100Change.h"
#include "canvas/undo/Reset100Detail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(Reset100Change, SimpleGraphicsChange)

const Class* Reset100Change::changeDetailClass() const
{
    return &Reset100Detail::staticClass();
}
