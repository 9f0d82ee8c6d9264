/*
 * Undoes the making of a graphic by taking it off the view and redoes it by inserting the same
 * object again. The record's reference keeps the graphic alive while it is off the page. A start
 * of text editing taken in by incorporateChange is undone before the removal and redone after the
 * insertion, and the inspector is reloaded each time.
 */
#include "canvas/undo/CreateGraphicsChange.h"
#include "canvas/undo/EditingGraphicsChange.h"
#include "canvas/page/GraphicView.h"
#include "graphics/ApplicationServices.h"
#include "graphics/Graphic.h"
#include "graphics/InspectorServices.h"

QUILLO_DEFINE_ABSTRACT_CLASS(CreateGraphicsChange, Change)

Ref<CreateGraphicsChange> CreateGraphicsChange::onPage(View* page, Graphic* graphic)
{
    auto* view = dynamic_cast<GraphicView*>(page);
    return view ? makeRef<CreateGraphicsChange>(view, graphic) : Ref<CreateGraphicsChange>();
}

CreateGraphicsChange::CreateGraphicsChange(GraphicView* view, Graphic* graphic)
    : graphicView_(view), graphic_(graphic)
{
}

CreateGraphicsChange::~CreateGraphicsChange() = default;

QString CreateGraphicsChange::changeName() const
{
    QString format = localizedOperationName(QStringLiteral("New %@"));
    QString title = graphic_ ? graphic_->title() : QString();
    int at = format.indexOf(QLatin1String("%@"));
    return at < 0 ? format : format.replace(at, 2, title);
}

bool CreateGraphicsChange::incorporateChange(Change* change)
{
    auto* editing = dynamic_cast<EditingGraphicsChange*>(change);
    // Other records are refused, and the manager then disables them.
    if (!editing || !editing->startsEditing())
        return false;
    startEditingChange_ = change;
    return true;
}

void CreateGraphicsChange::reloadInspector()
{
    if (InspectorServices* inspector = ApplicationServices::shared().inspector())
        inspector->loadGraphic(graphicView_->selectedGraphic());
}

void CreateGraphicsChange::undoChange()
{
    // Editing must end while the graphic is still on the view, so the steps run in the reverse
    // order of redo.
    if (startEditingChange_)
        startEditingChange_->undoChange();
    graphicView_->removeGraphic(graphic_.get());
    reloadInspector();
    // Clears the done flag, which the manager checks before a redo.
    Change::undoChange();
}

void CreateGraphicsChange::redoChange()
{
    graphicView_->insertGraphic(graphic_.get());
    reloadInspector();
    if (startEditingChange_)
        startEditingChange_->redoChange();
    Change::redoChange();
}

void CreateGraphicsChange::listKeptGraphics(QList<const Graphic*>& kept) const
{
    kept.append(graphic_.get());
}
