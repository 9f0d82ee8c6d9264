/*
 * Redoes a horizontal move with the left edge held in its record, which must be a
 * MoveXGraphicsChange.
 */
#include "canvas/undo/MoveToXChangeDetail.h"
#include "canvas/undo/MoveXGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(MoveToXChangeDetail, BoundsChangeDetail)

void MoveToXChangeDetail::redoIt()
{
    auto* record = static_cast<MoveXGraphicsChange*>(change());
    graphic()->setXTo(record->xOrigin());
}
