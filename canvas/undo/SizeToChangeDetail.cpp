/*
 * Redo asks the owning record for the size, so the detail must belong to a SizeToGraphicsChange.
 */
#include "canvas/undo/SizeToChangeDetail.h"
#include "canvas/undo/SizeToGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(SizeToChangeDetail, BoundsChangeDetail)

void SizeToChangeDetail::redoIt()
{
    auto* record = static_cast<SizeToGraphicsChange*>(change());
    graphic()->sizeTo(record->size().width, record->size().height);
}
