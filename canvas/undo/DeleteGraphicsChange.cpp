/*
 * Takes the selected graphics off the page and puts them back at their recorded indices. The base
 * record makes one detail per graphic, and the position helpers then work on that list as a whole.
 */
#include "canvas/undo/DeleteGraphicsChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/page/PageParts.h"
#include "canvas/undo/OrderChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(DeleteGraphicsChange, GraphicsChange)

const Class* DeleteGraphicsChange::changeDetailClass() const
{
    return &OrderChangeDetail::staticClass();
}

void DeleteGraphicsChange::saveBeforeChange()
{
    // The base call fills changeDetails_, so it has to run before positions can be recorded in
    // them.
    GraphicsChange::saveBeforeChange();
    OrderChangeDetail::recordPositions(changeDetails_, graphicView_);
}

void DeleteGraphicsChange::undoDetails()
{
    OrderChangeDetail::reinsertGraphics(changeDetails_, graphicView_);
    // A deleted layer does not come back with its graphics: they return on layer 0.
    graphicView_->parts().layers.moveStrayGraphicsToLayerZero(graphics_);
    graphicView_->getSelection();
}

void DeleteGraphicsChange::redoDetails()
{
    OrderChangeDetail::removeGraphics(changeDetails_, graphicView_);
    graphicView_->resetGroupInSlist();
}
