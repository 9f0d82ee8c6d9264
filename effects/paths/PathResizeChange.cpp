#include "effects/paths/PathResizeChange.h"
#include "effects/paths/MPoly.h"

QUILLO_DEFINE_ABSTRACT_CLASS(PathResizeChange, GraphicsChange)

PathResizeChange::PathResizeChange(GraphicView* view, MPoly* path) : GraphicsChange(view, path), path_(path) {}

PathResizeChange::State PathResizeChange::current() const
{
    State state;
    state.geometry = path_->geometry();
    state.origin = path_->translation();
    path_->copyLength(&state.length, &state.points, &state.ops);
    return state;
}

// The points come first: taking them back works out the bounds again, which the saved geometry then
// replaces as it was.
void PathResizeChange::restore(const State& state)
{
    if (state.length < 0)
        return;
    path_->setTranslation(state.origin);
    path_->setLength(state.length, state.points, state.ops);
    path_->setGeometry(state.geometry);
}

void PathResizeChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    if (path_)
        old_ = current();
}

void PathResizeChange::undoDetails()
{
    new_ = current();
    restore(old_);
}

void PathResizeChange::redoDetails() { restore(new_); }
