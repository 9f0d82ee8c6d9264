#include "canvas/undo/ResizeGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ResizeGraphicsChange, GraphicsChange)

void ResizeGraphicsChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    if (graphic_)
        oldBounds_ = graphic_->bounds();
}

// The saved bounds are set as they are: sizing and moving would round them again.
void ResizeGraphicsChange::undoDetails()
{
    newBounds_ = graphic_->bounds();
    graphic_->setBounds(oldBounds_);
}

void ResizeGraphicsChange::redoDetails()
{
    graphic_->setBounds(newBounds_);
}
