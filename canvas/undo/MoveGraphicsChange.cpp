/*
 * Records a move and its vector in both directions, and adds up later moves that merge in. The
 * details restore the bounds; the vectors do not drive them.
 */
#include "canvas/undo/MoveGraphicsChange.h"
#include "canvas/undo/MoveChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(MoveGraphicsChange, SimpleGraphicsChange)

MoveGraphicsChange::MoveGraphicsChange(GraphicView* view, NSPoint vector)
    : SimpleGraphicsChange(view), undoVector_{-vector.x, -vector.y}, redoVector_(vector)
{
}

const Class* MoveGraphicsChange::changeDetailClass() const
{
    return &MoveChangeDetail::staticClass();
}

bool MoveGraphicsChange::subsumeIdenticalChange(Change* change)
{
    auto* later = static_cast<MoveGraphicsChange*>(change);
    // Moves of (1, 0) and (3, -2) merge into redo (4, -2) and undo (-4, 2), so the two stay
    // opposite.
    undoVector_.x += later->undoVector_.x;
    undoVector_.y += later->undoVector_.y;
    redoVector_.x += later->redoVector_.x;
    redoVector_.y += later->redoVector_.y;
    return true;
}
