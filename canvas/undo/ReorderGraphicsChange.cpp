/*
 * Restores the page's order after graphics were moved within its list. Each index is recorded
 * before the move, and undo takes the moved graphics out and reinserts them at those indices. The
 * selection is not touched here.
 */
#include "canvas/undo/ReorderGraphicsChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/OrderChangeDetail.h"
#include <algorithm>

QUILLO_DEFINE_ABSTRACT_CLASS(ReorderGraphicsChange, GraphicsChange)

const Class* ReorderGraphicsChange::changeDetailClass() const
{
    return &OrderChangeDetail::staticClass();
}

void ReorderGraphicsChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    // The cast relies on changeDetailClass naming OrderChangeDetail.
    for (const Ref<ChangeDetail>& detail : changeDetails_)
        static_cast<OrderChangeDetail*>(detail.get())->recordGraphicPositionIn(graphicView_);
}

// The graphics go back lowest index first, so that each lands where it was whatever the order of the
// selection.
void ReorderGraphicsChange::undoDetails()
{
    QList<OrderChangeDetail*> details;
    // All come out before one goes back, since a moved graphic still in the list would shift the
    // indices. If B and D of A B C D were moved to the front, B D A C shrinks to A C, then B
    // returns at 1 and D at 3.
    for (const Ref<ChangeDetail>& detail : changeDetails_) {
        details.append(static_cast<OrderChangeDetail*>(detail.get()));
        graphicView_->removeFromGlist(detail->graphic());
    }
    std::stable_sort(details.begin(), details.end(), [](const OrderChangeDetail* a, const OrderChangeDetail* b) {
        return a->graphicPosition() < b->graphicPosition();
    });
    for (OrderChangeDetail* detail : details)
        graphicView_->insertIntoGlist(detail->graphic(), detail->graphicPosition());
}
