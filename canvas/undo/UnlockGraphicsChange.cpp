/*
 * Collects the locked graphics before the unlock, so that undo locks just those again and redo
 * unlocks the same list without searching the page anew.
 */
#include "canvas/undo/UnlockGraphicsChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/LockGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(UnlockGraphicsChange, GraphicsChange)

void UnlockGraphicsChange::saveBeforeChange()
{
    // Starts from an empty list, so that a second call does not hold a graphic twice.
    graphics_.clear();
    for (const Ref<Graphic>& graphic : graphicView_->graphics())
        if (graphic->isLocked())
            graphics_.append(graphic);
    if (graphics_.isEmpty())
        disable();
}

void UnlockGraphicsChange::undoDetails()
{
    LockGraphicsChange::lockAndDeselect(graphics_, graphicView_);
}

void UnlockGraphicsChange::redoDetails()
{
    for (const Ref<Graphic>& graphic : graphics_)
        graphic->unlockGraphic();
    graphicView_->resetLockedFlag();
}
