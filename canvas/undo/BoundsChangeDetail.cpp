#include "canvas/undo/BoundsChangeDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(BoundsChangeDetail, ChangeDetail)

void BoundsChangeDetail::recordIt()
{
    oldBounds_ = graphic()->bounds();
}

void BoundsChangeDetail::restoreOrigin()
{
    graphic()->moveTo(oldBounds_.origin);
}

void BoundsChangeDetail::restoreBounds()
{
    graphic()->sizeTo(oldBounds_.size.width, oldBounds_.size.height);
    graphic()->moveTo(oldBounds_.origin);
}
