/*
 * Redo asks the owning record for the width, so the detail must belong to a
 * SizeWidthGraphicsChange.
 */
#include "canvas/undo/SizeWidthChangeDetail.h"
#include "canvas/undo/SizeWidthGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(SizeWidthChangeDetail, BoundsChangeDetail)

void SizeWidthChangeDetail::redoIt()
{
    auto* record = static_cast<SizeWidthGraphicsChange*>(change());
    graphic()->setWidthTo(record->width());
}
