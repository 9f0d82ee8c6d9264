#include "canvas/undo/ResizeGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ResizeGraphicsChange, GraphicsChange)

void ResizeGraphicsChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    if (graphic_)
        old_ = graphic_->geometry();
}

// The saved geometry is set as it is: sizing and moving would round it again.
void ResizeGraphicsChange::undoDetails()
{
    new_ = graphic_->geometry();
    graphic_->setGeometry(old_);
}

void ResizeGraphicsChange::redoDetails()
{
    graphic_->setGeometry(new_);
}
