/*
 * Reads and sets a graphic's line arrow for the saved-value detail.
 */
#include "canvas/undo/ArrowChangeDetail.h"
#include "canvas/undo/ArrowGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(ArrowChangeDetail, ChangeDetail)

int ArrowChangeDetail::current() const
{
    return graphic()->lineArrow();
}

int ArrowChangeDetail::wanted() const
{
    // Valid because ArrowGraphicsChange is the record that names this detail class.
    return static_cast<const ArrowGraphicsChange*>(change())->lineArrow();
}

void ArrowChangeDetail::apply(int value)
{
    graphic()->setLineArrow(value);
}
