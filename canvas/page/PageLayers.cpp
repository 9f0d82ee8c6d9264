// The page's layers: numbered groups of its graphics that are shown, hidden, locked, renamed, selected
// and deleted as a whole. Only deleting a layer with its graphics is undoable; every other change marks
// the document edited.
#include "canvas/page/PageLayers.h"
#include <algorithm>
#include "graphics/Graphic.h"
#include "platform/foundation/StringTable.h"

// Asking can change the page: an empty list is given its layer 0 here. Code that must leave the
// page as it is uses layerForNum instead.
const QList<Ref<Layer>>& PageLayers::layerList()
{
    if (page_.state().layerList.isEmpty())
        page_.state().layerList.append(makeRef<Layer>(0, localized(QStringLiteral("vorlanLib"), QStringLiteral("Default layer"))));
    return page_.state().layerList;
}

// Searches from the end of the list, so if two layers carry the same number the later one wins. It
// does not create the list: on a page whose list is empty even number 0 gives null.
Layer* PageLayers::layerForNum(int number) const
{
    for (auto it = page_.state().layerList.crbegin(); it != page_.state().layerList.crend(); ++it)
        if ((*it)->number() == number)
            return it->get();
    return nullptr;
}

Layer* PageLayers::layerOfList(int number)
{
    layerList();
    return layerForNum(number);
}

QString PageLayers::nameOfLayer(int number) const
{
    const Layer* layer = layerForNum(number);
    return layer ? layer->layerName() : QString();
}

void PageLayers::changeName(const QString& name, int layerNumber)
{
    Layer* layer = layerOfList(layerNumber);
    if (name.isEmpty() || !layer || layer->layerName() == name)
        return;
    layer->setLayerName(name);
    page_.dirty();
}

void PageLayers::changeNote(const QString& note, int layerNumber)
{
    Layer* layer = layerOfList(layerNumber);
    // A layer without a note counts as having an empty one, so giving it an empty note is no
    // change and does not mark the page edited.
    if (!layer || (layer->hasNote() && layer->layerNote() == note) || (!layer->hasNote() && note.isEmpty()))
        return;
    layer->setLayerNote(note);
    page_.dirty();
}

// The layer is taken out and put back at the index, or at the end when the index is past the shortened
// list.
void PageLayers::moveLayerToIndex(int layerNumber, int index)
{
    QList<Ref<Layer>>& layers = page_.state().layerList;
    layerList();
    const qsizetype from = std::find_if(layers.begin(), layers.end(), [&](const Ref<Layer>& l) { return l->number() == layerNumber; }) - layers.begin();
    if (from >= layers.size() || index < 0 || index == from)
        return;
    Ref<Layer> moved = layers.takeAt(from);
    // The index is the layer's place in the finished list: moving layer 1 of 0, 1, 2, 3 to index 3
    // first leaves 0, 2, 3, then min(3, 3) puts it last, giving 0, 2, 3, 1.
    layers.insert(std::min<qsizetype>(index, layers.size()), moved);
    page_.dirty();
}

int PageLayers::addLayer(const QString& baseName, const GraphicList& graphics)
{
    // Counting up before use makes the first added layer number 1, since 0 belongs to the default
    // layer.
    const int number = ++page_.state().nextLayerNumber;
    // Layer 0 has to be in the list before the append, because layerList() adds it only to an
    // empty list.
    layerList();
    page_.state().layerList.append(makeRef<Layer>(number, QStringLiteral("%1 %2").arg(baseName).arg(number)));
    page_.state().flags.hasLayers = true;
    // The new layer is shown and unlocked, and so become the graphics it takes.
    placeOnLayer(graphics, number, true, false);
    page_.resetLockedFlag();
    page_.dirty();
    return number;
}

GraphicView::GraphicList PageLayers::listOfLayer(int number) const
{
    GraphicList graphics;
    // The page's list runs from front to back, so it is read in reverse. The result is a separate
    // list, not a view of the page's.
    for (auto it = page_.state().glist.crbegin(); it != page_.state().glist.crend(); ++it)
        if ((*it)->layerNumber() == number)
            graphics.append(*it);
    return graphics;
}

bool PageLayers::placeOnLayer(const GraphicList& graphics, int number, bool visible, bool locked)
{
    bool deselected = false;
    for (const Ref<Graphic>& graphic : graphics) {
        graphic->setLayerNumber(number);
        graphic->setVisible(visible);
        graphic->setLocked(locked);
        // Only the graphic's own selected mark is cleared here; the caller has to bring the page's
        // selection list into line with getSelection().
        if ((!visible || locked) && graphic->isSelected()) {
            graphic->deselect();
            deselected = true;
        }
    }
    return deselected;
}

void PageLayers::refreshAfterLayerChange(bool deselected)
{
    if (deselected) {
        page_.getSelection();
        page_.recacheSelection();
    }
    page_.cleanUpDirt();
    page_.updateInspector();
}

void PageLayers::addGraphicsToLayer(const GraphicList& graphics, int number)
{
    const Layer* layer = layerOfList(number);
    // Number 0 is accepted even without a layer, as a list given to setLayerList may lack it; the
    // graphics then become visible and unlocked.
    if (graphics.isEmpty() || (!layer && number != 0))
        return;
    const bool visible = !layer || layer->isVisible(), locked = layer && layer->isLocked();
    refreshAfterLayerChange(placeOnLayer(graphics, number, visible, locked));
    page_.resetLockedFlag();
    page_.dirty();
}

bool PageLayers::moveStrayGraphicsToLayerZero(const GraphicList& graphics)
{
    GraphicList strays;
    // A graphic numbered 0 is never a stray, even when the list is empty. Using layerForNum keeps
    // this check from creating the list.
    for (const Ref<Graphic>& graphic : graphics)
        if (graphic->layerNumber() != 0 && !layerForNum(graphic->layerNumber()))
            strays.append(graphic);
    if (strays.isEmpty())
        return false;
    const Layer* base = layerForNum(0);
    placeOnLayer(strays, 0, !base || base->isVisible(), base && base->isLocked());
    page_.getSelection();
    page_.resetLockedFlag();
    return true;
}

void PageLayers::deleteLayer(int number, bool andGraphics)
{
    Layer* layer = layerOfList(number);
    if (number == 0 || !layer)
        return;
    const GraphicList graphics = listOfLayer(number);
    if (!andGraphics) {
        addGraphicsToLayer(graphics, 0);
    } else if (!graphics.isEmpty()) {
        // The layer's graphics stand in for the selection while they are deleted; the rest of the
        // selection comes back afterwards.
        const GraphicList former = page_.state().slist;
        for (const Ref<Graphic>& graphic : former)
            graphic->deselect();
        page_.state().slist.clear();
        // listOfLayer gives back to front, while the selection runs front to back like the page's
        // list, hence the reverse walk.
        for (auto it = graphics.crbegin(); it != graphics.crend(); ++it) {
            (*it)->select();
            page_.state().slist.append(*it);
        }
        page_.deleteSelection(&page_);
        // Graphics that were both selected and on the layer have just been deleted, so they are
        // left out. The loop sets only the marks; getSelection() then rebuilds the list.
        for (const Ref<Graphic>& graphic : former)
            if (!graphics.contains(graphic))
                graphic->select();
        page_.getSelection();
        page_.cleanUpDirt();
    }
    page_.state().layerList.removeAll(Ref<Layer>(layer));
    page_.state().flags.hasLayers = page_.layerListHasWritables();
    // With no writable layers left, numbering starts over and the next layer added is 1 again.
    // Until then the numbers of deleted layers are not given out again.
    if (!page_.state().flags.hasLayers)
        page_.state().nextLayerNumber = 0;
    page_.dirty();
}

void PageLayers::lockLayer(int number)
{
    Layer* layer = layerOfList(number);
    if (!layer)
        return;
    layer->setLocked(true);
    const GraphicList graphics = listOfLayer(number);
    bool deselected = false;
    for (const Ref<Graphic>& graphic : graphics) {
        if (graphic->isSelected()) {
            graphic->deselect();
            deselected = true;
        }
        graphic->lockGraphic();
    }
    // One locked graphic is enough to set the flag. Unlocking calls resetLockedFlag() instead, as
    // graphics of other layers may still be locked.
    if (!graphics.isEmpty())
        page_.state().flags.locked = true;
    if (deselected) {
        page_.getSelection();
        page_.recacheSelection();
    }
    if (layer->isVisible())
        page_.cleanUpDirt();
    page_.updateInspector();
    page_.dirty();
}

void PageLayers::unlockLayer(int number)
{
    Layer* layer = layerOfList(number);
    if (!layer)
        return;
    layer->setLocked(false);
    for (const Ref<Graphic>& graphic : listOfLayer(number))
        graphic->unlockGraphic();
    page_.resetLockedFlag();
    page_.dirty();
}

void PageLayers::showLayer(int number)
{
    Layer* layer = layerOfList(number);
    if (!layer)
        return;
    // The graphics are shown even when the layer reads as shown: a page without other layers does not
    // store layer 0, so graphics hidden with it come back hidden under a shown layer 0.
    bool changed = !layer->isVisible();
    layer->setVisible(true);
    for (const Ref<Graphic>& graphic : listOfLayer(number)) {
        changed = changed || !graphic->isVisible();
        graphic->setVisible(true);
    }
    if (changed)
        page_.dirty();
    page_.getSelection();
    page_.recacheSelection();
    page_.cleanUpDirt();
    page_.updateInspector();
}

void PageLayers::hideLayer(int number)
{
    Layer* layer = layerOfList(number);
    if (!layer)
        return;
    // Hiding a layer that already reads as hidden does not mark the page edited, yet its graphics
    // are hidden again and the selection is still emptied.
    if (layer->isVisible()) {
        layer->setVisible(false);
        page_.dirty();
    }
    const bool deselected = page_.deselectSlist(nullptr);
    for (const Ref<Graphic>& graphic : listOfLayer(number))
        graphic->setVisible(false);
    if (deselected)
        page_.getSelection();
    page_.cleanUpDirt();
}

void PageLayers::selectLayer(int number)
{
    Layer* layer = layerOfList(number);
    if (!layer)
        return;
    // Tested before the two setters below, which would wipe out the difference. Selecting a layer
    // that is already shown and unlocked is no edit.
    if (!layer->isVisible() || layer->isLocked())
        page_.dirty();
    layer->setVisible(true);
    layer->setLocked(false);
    page_.deselectSlist(nullptr);
    for (const Ref<Graphic>& graphic : listOfLayer(number)) {
        graphic->setVisible(true);
        graphic->unlockGraphic();
        graphic->select();
    }
    page_.resetLockedFlag();
    page_.getSelection();
    page_.recacheSelection();
    page_.cleanUpDirt();
    page_.updateInspector();
}

void PageLayers::setLayerList(const QList<Ref<Layer>>& layers)
{
    // The flag is set even for an empty list. nextLayerNumber is left as it is; it has to be at
    // least the highest number in the list for addLayer to give out a fresh one.
    page_.state().layerList = layers;
    page_.state().flags.hasLayers = true;
}
