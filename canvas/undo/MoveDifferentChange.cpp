/*
 * Records a move in which each graphic has its own old and new origin. The details read the old
 * origins before the move; saveAfterChange must run once the graphics have moved, or redo would
 * have no new places to go to.
 */
#include "canvas/undo/MoveDifferentChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/MoveDifferentDetail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(MoveDifferentChange, SimpleGraphicsChange)

MoveDifferentChange::MoveDifferentChange(GraphicView* view) : SimpleGraphicsChange(view)
{
    // The page's whole graphics list is used, whatever is selected.
    if (view)
        graphicsToChange_ = view->graphics();
    hasExplicitGraphics_ = true;
}

const Class* MoveDifferentChange::changeDetailClass() const
{
    return &MoveDifferentDetail::staticClass();
}

void MoveDifferentChange::saveAfterChange()
{
    for (const Ref<ChangeDetail>& detail : changeDetails_)
        static_cast<MoveDifferentDetail*>(detail.get())->recordNewOrigin();
}

void MoveDifferentChange::undoChange()
{
    SimpleGraphicsChange::undoChange();
    // Comes last, so that the redraw shows every graphic in its final place.
    graphicView_->cleanUpDirt();
}

void MoveDifferentChange::redoChange()
{
    SimpleGraphicsChange::redoChange();
    graphicView_->cleanUpDirt();
}
