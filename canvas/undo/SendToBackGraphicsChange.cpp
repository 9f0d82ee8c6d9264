#include "canvas/undo/SendToBackGraphicsChange.h"
#include "canvas/GraphicView.h"

QUILLO_DEFINE_ABSTRACT_CLASS(SendToBackGraphicsChange, ReorderGraphicsChange)

void SendToBackGraphicsChange::redoDetails()
{
    graphicView_->sendGraphicsToBack(graphics_);
}
