#include "canvas/undo/BringCloserGraphicsChange.h"
#include "canvas/GraphicView.h"

QUILLO_DEFINE_ABSTRACT_CLASS(BringCloserGraphicsChange, ReorderGraphicsChange)

void BringCloserGraphicsChange::redoDetails()
{
    graphicView_->bringGraphicsCloser(graphics_);
}
