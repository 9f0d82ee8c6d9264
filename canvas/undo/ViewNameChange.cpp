/*
 * Takes the page's title before and after the change and sets the old one at undo and the new one
 * at redo.
 */
#include "canvas/undo/ViewNameChange.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/ChangeManager.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ViewNameChange, Change)

std::optional<QString> ViewNameChange::currentTitle() const
{
    const QString& title = graphicView_->pageTitle();
    if (title.isEmpty())
        return std::nullopt;
    return title;
}

void ViewNameChange::apply(const std::optional<QString>& title)
{
    ChangeManager::DisabledScope disabled(changeManager());
    // No title goes back to the page as an empty string, the reverse of currentTitle.
    graphicView_->setPageTitle(title.value_or(QString()));
}

void ViewNameChange::undoChange()
{
    apply(oldTitle_);
    Change::undoChange();
}

void ViewNameChange::redoChange()
{
    apply(newTitle_);
    Change::redoChange();
}
