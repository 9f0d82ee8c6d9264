/*
 * Swaps a page's grid spacing, colour, visibility and enabling as one set. The edited settings are
 * read at undo, so redo relies on an undo having run first.
 */
#include "canvas/undo/GridChange.h"
#include "canvas/GraphicView.h"
#include "canvas/PageGrid.h"
#include "canvas/undo/ChangeManager.h"

QUILLO_DEFINE_ABSTRACT_CLASS(GridChange, Change)

GridChange::Settings GridChange::current() const
{
    return {graphicView_->gridSpacing(), graphicView_->gridColor(), PageGrid::gridIsVisible(*graphicView_),
            PageGrid::gridIsEnabled(*graphicView_)};
}

void GridChange::apply(const Settings& settings)
{
    // Change recording stays off until this function returns, so replaying the settings adds no
    // records.
    ChangeManager::DisabledScope disabled(changeManager());
    PageGrid::setGridSpacingAndColor(*graphicView_, settings.spacing, settings.gray);
    PageGrid::setGridVisible(*graphicView_, settings.visible);
    PageGrid::setGridEnabled(*graphicView_, settings.enabled);
}

void GridChange::saveBeforeChange()
{
    old_ = current();
}

void GridChange::undoChange()
{
    new_ = current();
    apply(old_);
    Change::undoChange();
}

void GridChange::redoChange()
{
    apply(new_);
    Change::redoChange();
}

bool GridChange::subsumeChange(Change* change)
{
    // Nothing is copied from the later record: old_ still dates from the first change, and undo
    // reads the final state. Spacing taken from 10 to 20 to 30 undoes to 10 and redoes to 30.
    return dynamic_cast<GridChange*>(change) != nullptr;
}
