#include "canvas/undo/MakeSplineChange.h"
#include "canvas/GraphicView.h"
#include "canvas/undo/OrderChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(MakeSplineChange, OneToManyChange)

void MakeSplineChange::undoDetails()
{
    removeMadeGraphics();
    OrderChangeDetail::reinsertGraphics(changeDetails_, graphicView_);
    graphicView_->getSelection();
}

void MakeSplineChange::redoDetails()
{
    OrderChangeDetail::removeGraphics(changeDetails_, graphicView_);
    insertMadeGraphicsAt(0);
    graphicView_->getSelection();
}
