/*
 * Redoes the move by running the page's arrange command again on the recorded graphics.
 */
#include "canvas/undo/BringCloserGraphicsChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/page/PageParts.h"

QUILLO_DEFINE_ABSTRACT_CLASS(BringCloserGraphicsChange, ReorderGraphicsChange)

void BringCloserGraphicsChange::redoDetails()
{
    graphicView_->parts().arrange.bringGraphicsCloser(graphics_);
}
