#include "canvas/undo/DimensionsChangeDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(DimensionsChangeDetail, ChangeDetail)

void DimensionsChangeDetail::recordDetail()
{
    oldBounds_ = graphic()->bounds();
}

void DimensionsChangeDetail::undoDetail()
{
    newBounds_ = graphic()->bounds();
    graphic()->setBounds(oldBounds_);
}

void DimensionsChangeDetail::redoDetail()
{
    graphic()->setBounds(newBounds_);
}
