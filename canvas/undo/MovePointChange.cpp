/*
 * Moves one point between its places before and after a drag, using the index read before the
 * drag.
 */
#include "canvas/undo/MovePointChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(MovePointChange, GraphicsChange)

void MovePointChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    if (graphic_)
        graphic_->getHotPointAndIndex(&oldPoint_, &index_);
}

void MovePointChange::undoDetails()
{
    // The dragged place is read only here, just before it is overwritten, so redo depends on an
    // earlier undo.
    graphic_->getHotPointOfIndex(&newPoint_, index_);
    graphic_->movePoint(oldPoint_, index_);
}

void MovePointChange::redoDetails() { graphic_->movePoint(newPoint_, index_); }
