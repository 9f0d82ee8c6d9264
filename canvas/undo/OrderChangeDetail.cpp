/*
 * Remembers where graphics stood in the page's list and takes them out or puts them back by that
 * index. Positions are recorded first, while the graphics are in the list; removal and reinsertion
 * then both work on a copy of the details sorted by position, one walking it backwards and the
 * other forwards.
 */
#include "canvas/undo/OrderChangeDetail.h"
#include "canvas/page/GraphicView.h"
#include "graphics/Graphic.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(OrderChangeDetail, ChangeDetail)

namespace {

// Details of another class are left out, and the caller's list keeps its own order.
QList<OrderChangeDetail*> byPosition(const QList<Ref<ChangeDetail>>& details)
{
    QList<OrderChangeDetail*> ordered;
    for (const Ref<ChangeDetail>& detail : details)
        if (auto* order = dynamic_cast<OrderChangeDetail*>(detail.get()))
            ordered.append(order);
    std::stable_sort(ordered.begin(), ordered.end(), [](const OrderChangeDetail* a, const OrderChangeDetail* b) {
        return a->graphicPosition() < b->graphicPosition();
    });
    return ordered;
}

}

void OrderChangeDetail::recordGraphicPositionIn(const GraphicView* view)
{
    // A graphic that is not found, with a negative index, is recorded at 0, so the position is
    // never negative.
    graphicPosition_ = std::max(view->indexOfGraphic(graphic()), 0);
}

void OrderChangeDetail::recordPositions(const QList<Ref<ChangeDetail>>& details, const GraphicView* view)
{
    for (const Ref<ChangeDetail>& detail : details)
        if (auto* order = dynamic_cast<OrderChangeDetail*>(detail.get()))
            order->recordGraphicPositionIn(view);
}

void OrderChangeDetail::reinsertGraphics(const QList<Ref<ChangeDetail>>& details, GraphicView* view)
{
    // With B and D taken from A B C D, B goes in at 1 to give A B C, and only then is 3 a valid
    // index for D.
    for (OrderChangeDetail* detail : byPosition(details)) {
        view->insertIntoGlist(detail->graphic(), detail->graphicPosition());
        detail->graphic()->wasAddedTo(view);
    }
}

void OrderChangeDetail::removeGraphics(const QList<Ref<ChangeDetail>>& details, GraphicView* view)
{
    QList<OrderChangeDetail*> ordered = byPosition(details);
    for (auto it = ordered.crbegin(); it != ordered.crend(); ++it) {
        Graphic* graphic = (*it)->graphic();
        // Holds the graphic through both removals, so that it is still alive for wasRemovedFrom
        // even if the list had the last reference.
        Ref<Graphic> keep(graphic);
        view->removeFromSlist(graphic);
        view->removeFromGlist(graphic);
        graphic->wasRemovedFrom(view);
    }
}
