/*
 * Decides before the drag whether to keep a pair of controls or a single point. handleMoved_ holds
 * that choice, and undo and redo follow it, leaving the single point to MovePointChange.
 */
#include "canvas/undo/MoveBezierPoints.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(MoveBezierPoints, MovePointChange)

void MoveBezierPoints::saveBeforeChange()
{
    handleMoved_ = graphic_ && graphic_->handleMoved();
    if (!handleMoved_) {
        MovePointChange::saveBeforeChange();
        return;
    }
    // Goes past MovePointChange to its base, because the pair is read below in place of the single
    // point.
    GraphicsChange::saveBeforeChange();
    graphic_->getHotPointsAndIndex(oldPoints_, &index_);
}

void MoveBezierPoints::undoDetails()
{
    if (!handleMoved_) {
        MovePointChange::undoDetails();
        return;
    }
    // The dragged pair must be read before movePoints overwrites it; redo has no other source for
    // it.
    graphic_->getHotPointsOfIndex(newPoints_, index_);
    graphic_->movePoints(oldPoints_, index_);
}

void MoveBezierPoints::redoDetails()
{
    if (handleMoved_)
        graphic_->movePoints(newPoints_, index_);
    else
        MovePointChange::redoDetails();
}
