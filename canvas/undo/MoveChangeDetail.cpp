#include "canvas/undo/MoveChangeDetail.h"
#include "canvas/undo/MoveGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(MoveChangeDetail, ChangeDetail)

void MoveChangeDetail::undoIt()
{
    NSPoint vector = static_cast<MoveGraphicsChange*>(change())->undoVector();
    graphic()->moveBy(&vector);
}

void MoveChangeDetail::redoIt()
{
    NSPoint vector = static_cast<MoveGraphicsChange*>(change())->redoVector();
    graphic()->moveBy(&vector);
}
