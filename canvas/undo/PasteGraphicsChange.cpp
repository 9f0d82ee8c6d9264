/*
 * Takes pasted graphics off the page and puts them back, using the list given at construction
 * instead of change details. Undo clears them from both the selection and the page's list, and
 * redo restores both.
 */
#include "canvas/undo/PasteGraphicsChange.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/page/GraphicView.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(PasteGraphicsChange, GraphicsChange)

PasteGraphicsChange::PasteGraphicsChange(GraphicView* view, const QList<Ref<Graphic>>& pasted)
    : GraphicsChange(view)
{
    graphics_ = pasted;
}

void PasteGraphicsChange::undoDetails()
{
    for (const Ref<Graphic>& graphic : graphics_) {
        graphicView_->removeFromSlist(graphic.get());
        graphicView_->removeFromGlist(graphic.get());
        graphic->wasRemovedFrom(graphicView_);
    }
    // Called once, after the loop has taken all the pasted graphics out of the selection.
    graphicView_->resetGroupInSlist();
}

void PasteGraphicsChange::redoDetails()
{
    // Inserting at 0 from the back keeps the order: for A, B, C the front reads C, then B C, then
    // A B C, in the selection and the page's list alike.
    for (auto it = graphics_.crbegin(); it != graphics_.crend(); ++it) {
        Graphic* graphic = it->get();
        graphic->select();
        graphicView_->insertIntoSlist(graphic, 0);
        graphicView_->insertIntoGlist(graphic, 0);
        graphic->wasAddedTo(graphicView_);
        if (GraphicKinds::isGroup(graphic))
            graphicView_->setGroupInSlist(true);
    }
}
