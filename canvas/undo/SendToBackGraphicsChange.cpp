#include "canvas/undo/SendToBackGraphicsChange.h"
#include "canvas/GraphicView.h"
#include "canvas/PageParts.h"

QUILLO_DEFINE_ABSTRACT_CLASS(SendToBackGraphicsChange, ReorderGraphicsChange)

void SendToBackGraphicsChange::redoDetails()
{
    graphicView_->parts().arrange.sendGraphicsToBack(graphics_);
}
