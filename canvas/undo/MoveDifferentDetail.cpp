/*
 * Stores two absolute origins, read before and after the move, and moves the graphic to one or the
 * other.
 */
#include "canvas/undo/MoveDifferentDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(MoveDifferentDetail, ChangeDetail)

void MoveDifferentDetail::recordIt()
{
    oldOrigin_ = graphic()->bounds().origin;
    // Until recordNewOrigin runs, redo would put the graphic at its old origin.
    newOrigin_ = oldOrigin_;
}

void MoveDifferentDetail::recordNewOrigin() { newOrigin_ = graphic()->bounds().origin; }

void MoveDifferentDetail::undoIt() { graphic()->moveTo(oldOrigin_); }

void MoveDifferentDetail::redoIt() { graphic()->moveTo(newOrigin_); }
