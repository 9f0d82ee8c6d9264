/*
 * Redoes a move by sending the graphic to the origin held in its record, which must be a
 * MoveToGraphicsChange.
 */
#include "canvas/undo/MoveToChangeDetail.h"
#include "canvas/undo/MoveToGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(MoveToChangeDetail, BoundsChangeDetail)

void MoveToChangeDetail::redoIt()
{
    auto* record = static_cast<MoveToGraphicsChange*>(change());
    graphic()->moveTo(record->origin());
}
