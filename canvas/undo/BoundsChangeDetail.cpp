/*
 * Saves a graphic's whole geometry, not just its bounds, for an exact restore.
 */
#include "canvas/undo/BoundsChangeDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(BoundsChangeDetail, ChangeDetail)

void BoundsChangeDetail::recordIt()
{
    old_ = graphic()->geometry();
}

void BoundsChangeDetail::restoreOldBounds()
{
    graphic()->setGeometry(old_);
}
