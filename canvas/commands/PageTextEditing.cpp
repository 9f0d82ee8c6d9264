/*
 * Carries out on a page what text editing asks for through plain View and Object pointers. A begin
 * or end record is a change started in the view and handed back still open; the caller holds it
 * and later passes it to endRecord, which closes it. The selection and inspector calls act only
 * when the view is a GraphicView and otherwise do nothing.
 */
#include "canvas/commands/PageTextEditing.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/EditingGraphicsChange.h"
#include "canvas/undo/ParagraphStyleChange.h"
#include "graphics/Graphic.h"

namespace {

GraphicView* editedPageOf(View* view)
{
    return dynamic_cast<GraphicView*>(view);
}

void performOnChangeManager(const QString& action, View* page)
{
    // The action goes by name to the responder that Change finds from the page; with no page or no
    // such responder nothing is sent.
    if (Responder* manager = page ? Change::calcTargetForAction(action, page) : nullptr)
        manager->performAction(action, nullptr);
}

}

PageTextEditing& PageTextEditing::shared()
{
    static PageTextEditing editing;
    return editing;
}

Ref<Object> PageTextEditing::startEditingRecord(Graphic* graphic, int type, View* page)
{
    Ref<Change> change = EditingGraphicsChange::starting(graphic, type);
    change->startChangeIn(page);
    return change;
}

Ref<Object> PageTextEditing::endEditingRecord(Graphic* graphic, int type, View* page)
{
    // The record gets the view as a GraphicView, which is null for another kind of view, while the
    // change is started in the view as it was passed.
    Ref<Change> change = EditingGraphicsChange::ending(editedPageOf(page), graphic, type);
    change->startChangeIn(page);
    return change;
}

void PageTextEditing::endRecord(Object* record)
{
    // A null record, or an object that is no Change, is passed over.
    if (auto* change = dynamic_cast<Change*>(record))
        change->endChange();
}

void PageTextEditing::disableChanges(View* page) { performOnChangeManager(QStringLiteral("disableChanges"), page); }
void PageTextEditing::enableChanges(View* page) { performOnChangeManager(QStringLiteral("enableChanges"), page); }

void PageTextEditing::deselectAll(View* page)
{
    GraphicView* view = editedPageOf(page);
    if (!view)
        return;
    // The loop works on a copy, because removeFromSlist changes the page's own selection while it
    // runs.
    const GraphicView::GraphicList selected = view->selectedGraphics();
    for (const Ref<Graphic>& graphic : selected) {
        // The graphic is deselected before its area is cached, so that it is already unselected by
        // then.
        graphic->deselect();
        view->cache(graphic->extendedBounds(), false);
        view->removeFromSlist(graphic.get());
    }
}

void PageTextEditing::removeGraphic(View* page, Graphic* graphic)
{
    if (GraphicView* view = editedPageOf(page))
        view->removeGraphic(graphic);
}

void PageTextEditing::selectGraphic(View* page, Graphic* graphic)
{
    if (GraphicView* view = editedPageOf(page))
        view->selectGraphic(graphic, false);
}

void PageTextEditing::updateInspector(View* page)
{
    if (GraphicView* view = editedPageOf(page))
        view->updateInspector();
}

// The change is made already: the record only keeps it, so that starting and ending it at once suffices.
void PageTextEditing::recordParagraphStyleEdit(TextGraphic* text, View* page, const QString& name, const ParagraphStyleEdit& edit)
{
    Ref<ParagraphStyleChange> change = makeRef<ParagraphStyleChange>(text, name, edit);
    change->startChangeIn(page);
    change->endChange();
}
