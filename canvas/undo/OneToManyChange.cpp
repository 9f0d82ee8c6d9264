/*
 * Swaps one source graphic for the graphics made from it, and back again, in the page's list. The
 * source's index is recorded before the change, the made graphics are gathered through
 * noteComponents, and undo and redo then exchange the two sides. Only the first change detail is
 * used as the source.
 */
#include "canvas/undo/OneToManyChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/OrderChangeDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(OneToManyChange, GraphicsChange)

OneToManyChange::OneToManyChange(GraphicView* view) : GraphicsChange(view) {}

OneToManyChange::~OneToManyChange() = default;

void OneToManyChange::noteComponents(const QList<Ref<Graphic>>& graphics)
{
    madeGraphics_.append(graphics);
}

const Class* OneToManyChange::changeDetailClass() const
{
    return &OrderChangeDetail::staticClass();
}

void OneToManyChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    // The index has to be read while the source is still in the list.
    OrderChangeDetail::recordPositions(changeDetails_, graphicView_);
}

void OneToManyChange::removeMadeGraphics()
{
    for (const Ref<Graphic>& made : madeGraphics_) {
        graphicView_->removeFromSlist(made.get());
        graphicView_->removeFromGlist(made.get());
        made->wasRemovedFrom(graphicView_);
    }
}

void OneToManyChange::insertMadeGraphicsAt(int index)
{
    // Each insertion at the same index pushes the earlier ones back: A, B, C at index 2 go in as
    // C, B, A and end at 2, 3 and 4.
    for (auto it = madeGraphics_.crbegin(); it != madeGraphics_.crend(); ++it) {
        graphicView_->insertIntoGlist(it->get(), index);
        (*it)->wasAddedTo(graphicView_);
    }
}

void OneToManyChange::undoDetails()
{
    // The made graphics leave first, because the source's index was counted in a list without
    // them.
    removeMadeGraphics();
    if (!changeDetails_.isEmpty()) {
        OrderChangeDetail::reinsertGraphics(changeDetails_.mid(0, 1), graphicView_);
        changeDetails_.first()->graphic()->select();
    }
    graphicView_->getSelection();
}

void OneToManyChange::redoDetails()
{
    if (changeDetails_.isEmpty())
        return;
    // The cast relies on changeDetailClass naming OrderChangeDetail.
    auto* source = static_cast<OrderChangeDetail*>(changeDetails_.first().get());
    OrderChangeDetail::removeGraphics(changeDetails_.mid(0, 1), graphicView_);
    insertMadeGraphicsAt(source->graphicPosition());
    graphicView_->getSelection();
}

void OneToManyChange::listKeptGraphics(QList<const Graphic*>& kept) const
{
    GraphicsChange::listKeptGraphics(kept);
    for (const Ref<Graphic>& graphic : madeGraphics_)
        kept.append(graphic.get());
}
