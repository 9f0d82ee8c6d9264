/*
 * Saves a graphic's fill mode and swaps it on undo and redo.
 */
#include "canvas/undo/FillChangeDetail.h"
#include "canvas/undo/FillGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(FillChangeDetail, ChangeDetail)

bool FillChangeDetail::personalChangeExpected() const
{
    // Under a record of mode 2, a graphic at 1 expects a change and one already at 2 does not.
    return graphic()->fill() != static_cast<const FillGraphicsChange*>(change())->fill();
}

void FillChangeDetail::recordIt()
{
    oldFillMode_ = graphic()->fill();
}

void FillChangeDetail::undoIt()
{
    // Reading the mode here also catches one set by a later record merged into this one, which the
    // record's own fill() does not hold.
    newFillMode_ = graphic()->fill();
    graphic()->setFill(oldFillMode_);
}

void FillChangeDetail::redoIt()
{
    graphic()->setFill(newFillMode_);
}
