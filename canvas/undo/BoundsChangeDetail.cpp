#include "canvas/undo/BoundsChangeDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(BoundsChangeDetail, ChangeDetail)

void BoundsChangeDetail::recordIt()
{
    oldBounds_ = graphic()->bounds();
}

void BoundsChangeDetail::restoreOldBounds()
{
    graphic()->setBounds(oldBounds_);
}
