/*
 * Swaps converted graphics for the paths made from them. noteReplaced is called for each converted
 * source, and saveAfterChange then cuts the details down to those sources. Undo and redo work from
 * that shortened list, while graphics_ still holds the full selection.
 */
#include "canvas/undo/MakeSplineChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/OrderChangeDetail.h"
#include "graphics/Graphic.h"
#include <algorithm>

QUILLO_DEFINE_ABSTRACT_CLASS(MakeSplineChange, OneToManyChange)

void MakeSplineChange::noteReplaced(Graphic* source, const QList<Ref<Graphic>>& made)
{
    replaced_.append(Ref<Graphic>(source));
    noteComponents(made);
}

void MakeSplineChange::saveAfterChange()
{
    OneToManyChange::saveAfterChange();
    // The page indices are read here, so the made graphics must already stand on the page.
    std::stable_sort(madeGraphics_.begin(), madeGraphics_.end(), [this](const Ref<Graphic>& a, const Ref<Graphic>& b) {
        return graphicView_->indexOfGraphic(a.get()) < graphicView_->indexOfGraphic(b.get());
    });
    // With A, B and C selected and only A and C replaced, B's detail is dropped, so redo does not
    // take B off the page.
    changeDetails_.removeIf([this](const Ref<ChangeDetail>& detail) {
        return !replaced_.contains(Ref<Graphic>(detail->graphic()));
    });
}

// Undo gives back the selection the command found, redo the one it left: the made graphics.
void MakeSplineChange::undoDetails()
{
    // The made graphics leave first, so that the sources return to a page without them.
    removeMadeGraphics();
    OrderChangeDetail::reinsertGraphics(changeDetails_, graphicView_);
    for (const Ref<Graphic>& selected : graphics_)
        selected->select();
    graphicView_->getSelection();
}

void MakeSplineChange::redoDetails()
{
    // This covers the selected graphics that were not converted too: they stay on the page and
    // would otherwise remain selected beside the made ones.
    for (const Ref<Graphic>& selected : graphics_)
        selected->deselect();
    OrderChangeDetail::removeGraphics(changeDetails_, graphicView_);
    for (const Ref<Graphic>& made : madeGraphics_)
        made->select();
    insertMadeGraphicsAt(0);
    graphicView_->getSelection();
}
