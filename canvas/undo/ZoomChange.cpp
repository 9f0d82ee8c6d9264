#include "canvas/undo/ZoomChange.h"
#include "canvas/GraphicViewVorlanDesign.h"
#include "canvas/undo/ChangeManager.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ZoomChange, Change)

void ZoomChange::saveBeforeChange()
{
    oldZoom_ = graphicView_->zoom();
}

// The zoom is set with recording off, so that setting it makes no record of its own.
void ZoomChange::apply(float zoom)
{
    ChangeManager::DisabledScope disabled(changeManager());
    graphicView_->setZoom(zoom);
}

void ZoomChange::undoChange()
{
    newZoom_ = graphicView_->zoom();
    apply(oldZoom_);
    Change::undoChange();
}

void ZoomChange::redoChange()
{
    apply(newZoom_);
    Change::redoChange();
}
