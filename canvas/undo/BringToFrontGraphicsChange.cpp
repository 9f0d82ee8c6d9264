#include "canvas/undo/BringToFrontGraphicsChange.h"
#include "canvas/GraphicView.h"

QUILLO_DEFINE_ABSTRACT_CLASS(BringToFrontGraphicsChange, ReorderGraphicsChange)

void BringToFrontGraphicsChange::redoDetails()
{
    graphicView_->bringGraphicsToFront(graphics_);
}
