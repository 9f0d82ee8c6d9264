/*
 * Exchanges the source graphics, kept in the details, for the single graphic given to noteGraphic.
 * Undo and redo each clear one side off the page before putting the other back, and then refresh
 * the selection. With no graphic noted, only the sources are handled.
 */
#include "canvas/undo/ManyToOneChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/OrderChangeDetail.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ManyToOneChange, GroupGraphicsChange)

void ManyToOneChange::undoDetails()
{
    // The made graphic goes first, since the sources' saved indices count a page without it.
    if (graphic_) {
        graphicView_->removeFromSlist(graphic_.get());
        graphicView_->removeFromGlist(graphic_.get());
        graphic_->wasRemovedFrom(graphicView_);
    }
    OrderChangeDetail::reinsertGraphics(changeDetails_, graphicView_);
    graphicView_->getSelection();
}

void ManyToOneChange::redoDetails()
{
    OrderChangeDetail::removeGraphics(changeDetails_, graphicView_);
    if (graphic_) {
        graphicView_->insertIntoGlist(graphic_.get(), 0);
        graphic_->wasAddedTo(graphicView_);
    }
    graphicView_->getSelection();
}

void ManyToOneChange::listKeptGraphics(QList<const Graphic*>& kept) const
{
    GroupGraphicsChange::listKeptGraphics(kept);
    // After undo the made graphic is off the page but still held here for redo, so it is listed as
    // well.
    kept.append(graphic_.get());
}
