// Inserting graphics behind the others or deselected, messages to all graphics, and placing a read list.
#include "canvas/page/PageInsertion.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/exchange/GraphicListArchive.h"
#include "canvas/page/GraphicView.h"
#include "graphics/Graphic.h"

void PageInsertion::insertGraphicAndDeselect(Graphic* graphic)
{
    if (!graphic)
        return;
    // Index 0 is the front of the list; insertGraphicAtBottom uses the list's size for the back.
    page_.insertIntoGlist(graphic, 0);
    graphic->deselect();
    graphic->wasAddedTo(&page_);
}

void PageInsertion::insertGraphicAtBottom(Graphic* graphic)
{
    if (!graphic)
        return;
    PageState& state = page_.state();
    page_.insertIntoGlist(graphic, int(state.glist.size()));
    // A graphic that arrives selected must also join slist, at its end to match its place behind
    // the others.
    if (graphic->isSelected())
        page_.insertIntoSlist(graphic, int(state.slist.size()));
    graphic->wasAddedTo(&page_);
    page_.cache(graphic->extendedBounds());
    if (GraphicKinds::isGroupLike(graphic))
        state.flags.groupInSlist = true;
    page_.flushWindow();
}

void PageInsertion::glistTryToPerform(const QString& selector, const AttributeValue& argument)
{
    const AttributeTable& table = AttributeTable::shared();
    // Works on a copy, so a setter that changes the page's list cannot upset the loop. It runs
    // from the back graphic to the front one.
    const GraphicList graphics = page_.state().glist;
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it)
        table.set(**it, selector, argument);
}

void PageInsertion::readNewImageList(const GraphicList& graphics)
{
    const Ref<Graphic> graphic = GraphicListArchive::graphicFromList(graphics);
    // Returning before deselectAll leaves the page and its selection untouched when the list
    // yields no graphic.
    if (!graphic)
        return;
    page_.dirty();
    page_.deselectAll(&page_);
    page_.placeGraphic(graphic.get(), NSPoint());
    page_.updateInspector();
}
