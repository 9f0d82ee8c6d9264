/*
 * Redoes a vertical move with the top edge held in its record, which must be a
 * MoveYGraphicsChange.
 */
#include "canvas/undo/MoveToYChangeDetail.h"
#include "canvas/undo/MoveYGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(MoveToYChangeDetail, BoundsChangeDetail)

void MoveToYChangeDetail::redoIt()
{
    auto* record = static_cast<MoveYGraphicsChange*>(change());
    graphic()->setUpperYTo(record->yOrigin());
}
