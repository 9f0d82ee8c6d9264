/*
 * Redo asks the owning record for the height, so the detail must belong to a
 * SizeHeightGraphicsChange.
 */
#include "canvas/undo/SizeHeightChangeDetail.h"
#include "canvas/undo/SizeHeightGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(SizeHeightChangeDetail, BoundsChangeDetail)

void SizeHeightChangeDetail::redoIt()
{
    auto* record = static_cast<SizeHeightGraphicsChange*>(change());
    graphic()->setHeightTo(record->height());
}
