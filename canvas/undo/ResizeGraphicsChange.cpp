#include "canvas/undo/ResizeGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ResizeGraphicsChange, GraphicsChange)

void ResizeGraphicsChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    if (graphic_)
        oldBounds_ = graphic_->bounds();
}

void ResizeGraphicsChange::applyBounds(const NSRect& bounds)
{
    graphic_->sizeTo(bounds.size.width, bounds.size.height);
    graphic_->moveTo(bounds.origin);
}

void ResizeGraphicsChange::undoDetails()
{
    newBounds_ = graphic_->bounds();
    applyBounds(oldBounds_);
}

void ResizeGraphicsChange::redoDetails()
{
    applyBounds(newBounds_);
}
