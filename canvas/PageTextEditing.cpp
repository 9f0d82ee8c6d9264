// The page's side of editing a text in place: the begin and end records and the page's lists.
#include "canvas/GraphicView.h"
#include "canvas/undo/EditingGraphicsChange.h"
#include "graphics/Graphic.h"
#include "graphics/TextEditingServices.h"

namespace {

// Null for a null view as well as for one that is not a GraphicView.
GraphicView* pageOf(View* view)
{
    return dynamic_cast<GraphicView*>(view);
}

// The receiver is whichever responder calcTargetForAction finds for the action from the page;
// without a page or a receiver nothing is sent.
void performOnManager(const QString& action, View* page, Graphic* sender)
{
    if (Responder* manager = page ? Change::calcTargetForAction(action, page) : nullptr)
        manager->performAction(action, sender);
}

// Both record methods return a change that has been started and is still open. The caller holds it
// as a plain Object and must give it to endRecord, which casts it back and closes it.
class PageTextEditing : public TextEditingServices {
public:
    Ref<Object> startEditingRecord(Graphic* graphic, int type, View* page) override
    {
        Ref<Change> change = EditingGraphicsChange::starting(graphic, type);
        change->startChangeIn(page);
        return change;
    }
    Ref<Object> endEditingRecord(Graphic* graphic, int type, View* page) override
    {
        Ref<Change> change = EditingGraphicsChange::ending(pageOf(page), graphic, type);
        change->startChangeIn(page);
        return change;
    }
    void endRecord(Object* record) override
    {
        if (auto* change = dynamic_cast<Change*>(record))
            change->endChange();
    }
    void disableChanges(View* page) override { performOnManager(QStringLiteral("disableChanges"), page, nullptr); }
    void enableChanges(View* page) override { performOnManager(QStringLiteral("enableChanges"), page, nullptr); }
    void deselectAll(View* page) override
    {
        GraphicView* view = pageOf(page);
        if (!view)
            return;
        // The loop works on a copy, because removeFromSlist changes the page's own list; the
        // copy's Refs also keep each graphic alive until its turn is over.
        const GraphicView::GraphicList selected = view->selectedGraphics();
        for (const Ref<Graphic>& graphic : selected) {
            graphic->deselect();
            view->cache(graphic->extendedBounds(), false);
            view->removeFromSlist(graphic.get());
        }
    }
    void removeGraphic(View* page, Graphic* graphic) override
    {
        if (GraphicView* view = pageOf(page))
            view->removeGraphic(graphic);
    }
};

PageTextEditing pageTextEditing;
// Installs the services during static initialisation, with no call needed from elsewhere. It must
// stay below pageTextEditing, since objects in one source file are initialised in order; the comma
// expression only gives the constant a value.
const bool pageTextEditingSet = (TextEditingServices::setShared(&pageTextEditing), true);

}
