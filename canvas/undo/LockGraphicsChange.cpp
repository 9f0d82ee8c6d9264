/*
 * Locks and unlocks the record's graphics as a whole, with no detail for each. Redo goes through
 * lockAndDeselect, which is static so that the command can use it without a record and leave the
 * page in the same state.
 */
#include "canvas/undo/LockGraphicsChange.h"
#include "canvas/page/GraphicView.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(LockGraphicsChange, GraphicsChange)

void LockGraphicsChange::lockAndDeselect(const QList<Ref<Graphic>>& graphics, GraphicView* view)
{
    for (const Ref<Graphic>& graphic : graphics) {
        graphic->lockGraphic();
        graphic->deselect();
        view->removeFromSlist(graphic.get());
    }
    // Both resets come after the loop, when the selection list no longer holds the locked
    // graphics.
    view->resetGroupInSlist();
    view->resetLockedFlag();
}

void LockGraphicsChange::undoDetails()
{
    for (const Ref<Graphic>& graphic : graphics_) {
        graphic->unlockGraphic();
        graphic->select();
    }
    graphicView_->resetLockedFlag();
    // Comes after the select calls, so that the page takes in all of them.
    graphicView_->getSelection();
}

void LockGraphicsChange::redoDetails()
{
    lockAndDeselect(graphics_, graphicView_);
}
