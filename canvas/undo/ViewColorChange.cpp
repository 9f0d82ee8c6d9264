/*
 * Reads the page's background colour before and after the change, and sets the old one at undo and
 * the new one at redo.
 */
#include "canvas/undo/ViewColorChange.h"
#include "canvas/GraphicViewVorlanDesign.h"
#include "canvas/undo/ChangeManager.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ViewColorChange, Change)

void ViewColorChange::saveBeforeChange()
{
    oldGray_ = graphicView_->bgColor();
}

void ViewColorChange::saveAfterChange()
{
    newGray_ = graphicView_->bgColor();
}

void ViewColorChange::apply(const Ref<Color>& color)
{
    // Recording stays off until this scope ends, so setting the colour adds no change of its own.
    ChangeManager::DisabledScope disabled(changeManager());
    graphicView_->setBgColor(color);
}

void ViewColorChange::undoChange()
{
    apply(oldGray_);
    Change::undoChange();
}

void ViewColorChange::redoChange()
{
    apply(newGray_);
    Change::redoChange();
}
