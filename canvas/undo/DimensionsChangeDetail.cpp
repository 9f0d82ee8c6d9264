/*
 * Swaps a graphic's whole geometry between its state before the edit and the one found at undo.
 */
#include "canvas/undo/DimensionsChangeDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(DimensionsChangeDetail, ChangeDetail)

void DimensionsChangeDetail::recordDetail()
{
    old_ = graphic()->geometry();
}

void DimensionsChangeDetail::undoDetail()
{
    // Read before the old geometry overwrites it, since redo has no other source.
    new_ = graphic()->geometry();
    graphic()->setGeometry(old_);
}

void DimensionsChangeDetail::redoDetail()
{
    graphic()->setGeometry(new_);
}
