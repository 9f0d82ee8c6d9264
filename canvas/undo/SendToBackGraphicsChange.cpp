/*
 * Redo repeats the move by handing the recorded graphics to the page's arrange part.
 */
#include "canvas/undo/SendToBackGraphicsChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/page/PageParts.h"

QUILLO_DEFINE_ABSTRACT_CLASS(SendToBackGraphicsChange, ReorderGraphicsChange)

void SendToBackGraphicsChange::redoDetails()
{
    graphicView_->parts().arrange.sendGraphicsToBack(graphics_);
}
