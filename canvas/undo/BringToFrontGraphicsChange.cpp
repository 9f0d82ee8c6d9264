/*
 * Redoes the move by having the page's arrange part bring the recorded graphics forward again.
 */
#include "canvas/undo/BringToFrontGraphicsChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/page/PageParts.h"

QUILLO_DEFINE_ABSTRACT_CLASS(BringToFrontGraphicsChange, ReorderGraphicsChange)

void BringToFrontGraphicsChange::redoDetails()
{
    graphicView_->parts().arrange.bringGraphicsToFront(graphics_);
}
