// The page's layers: numbered groups of its graphics that are shown, hidden, locked, renamed, selected
// and deleted as a whole. Only deleting a layer with its graphics is undoable; every other change marks
// the document edited.
#include "canvas/GraphicView.h"
#include "platform/foundation/StringTable.h"

// Layer 0 is made on the first call that finds the list empty, so code that needs it to exist must
// come through here. The result is the live list, not a copy: adding or deleting a layer changes
// it under a caller that is still iterating.
const QList<Ref<Layer>>& GraphicView::layerList()
{
    if (layerList_.isEmpty())
        layerList_.append(makeRef<Layer>(0, localizedString(QStringLiteral("vorlanLib"), QStringLiteral("Default layer"))));
    return layerList_;
}

Layer* GraphicView::layerForNum(int number) const
{
    // Unlike layerList(), this const lookup creates nothing, so it returns null for 0 while the
    // list is still empty. Callers that are about to change a layer use layerOfList() instead.
    for (auto it = layerList_.crbegin(); it != layerList_.crend(); ++it)
        if ((*it)->number() == number)
            return it->get();
    return nullptr;
}

Layer* GraphicView::layerOfList(int number)
{
    layerList();
    return layerForNum(number);
}

QString GraphicView::nameOfLayer(int number) const
{
    const Layer* layer = layerForNum(number);
    return layer ? layer->layerName() : QString();
}

void GraphicView::changeName(const QString& name, int layerNumber)
{
    Layer* layer = layerOfList(layerNumber);
    // An empty name, an unknown number or an unchanged name returns here, so the document is not
    // marked edited for nothing.
    if (name.isEmpty() || !layer || layer->layerName() == name)
        return;
    layer->setLayerName(name);
    dirty();
}

int GraphicView::addLayer(const QString& baseName, const GraphicList& graphics)
{
    // The counter is raised before use, which leaves 0 to the default layer. After deleteLayer()
    // has reset it to 0, the base name "Plan" gives layer 1, named "Plan 1".
    const int number = ++nextLayerNumber_;
    // Layer 0 has to go in before the new layer. Once the list holds something, layerList() no
    // longer adds it.
    layerList();
    layerList_.append(makeRef<Layer>(number, QStringLiteral("%1 %2").arg(baseName).arg(number)));
    flags_.hasLayers = true;
    // The new layer is shown and unlocked, and so become the graphics it takes.
    placeOnLayer(graphics, number, true, false);
    resetLockedFlag();
    dirty();
    return number;
}

GraphicView::GraphicList GraphicView::listOfLayer(int number) const
{
    GraphicList graphics;
    // The walk runs backward, so the result is in reverse page order. deleteLayer() relies on this
    // and reverses it again.
    for (auto it = glist_.crbegin(); it != glist_.crend(); ++it)
        if ((*it)->layerNumber() == number)
            graphics.append(*it);
    return graphics;
}

bool GraphicView::placeOnLayer(const GraphicList& graphics, int number, bool visible, bool locked)
{
    // Only the graphics are deselected here; slist_ still holds them. A true answer tells the
    // caller to rebuild the selection, as refreshAfterLayerChange() does. addLayer() can ignore
    // the answer because shown, unlocked graphics are not deselected.
    bool deselected = false;
    for (const Ref<Graphic>& graphic : graphics) {
        graphic->setLayerNumber(number);
        graphic->setVisible(visible);
        graphic->setLocked(locked);
        if ((!visible || locked) && graphic->isSelected()) {
            graphic->deselect();
            deselected = true;
        }
    }
    return deselected;
}

void GraphicView::refreshAfterLayerChange(bool deselected)
{
    if (deselected) {
        getSelection();
        recacheSelection();
    }
    cleanUpDirt();
    updateInspector();
}

void GraphicView::addGraphicsToLayer(const GraphicList& graphics, int number)
{
    const Layer* layer = layerOfList(number);
    if (graphics.isEmpty() || (!layer && number != 0))
        return;
    // Number 0 is accepted even without a layer object, and then counts as shown and unlocked.
    const bool visible = !layer || layer->isVisible(), locked = layer && layer->isLocked();
    refreshAfterLayerChange(placeOnLayer(graphics, number, visible, locked));
    resetLockedFlag();
    dirty();
}

bool GraphicView::moveStrayGraphicsToLayerZero(const GraphicList& graphics)
{
    GraphicList strays;
    // A stray carries a number that no layer in the list has. Graphics on 0 are not strays, even
    // if layer 0 itself is not listed.
    for (const Ref<Graphic>& graphic : graphics)
        if (graphic->layerNumber() != 0 && !layerForNum(graphic->layerNumber()))
            strays.append(graphic);
    if (strays.isEmpty())
        return false;
    const Layer* base = layerForNum(0);
    placeOnLayer(strays, 0, !base || base->isVisible(), base && base->isLocked());
    getSelection();
    resetLockedFlag();
    return true;
}

void GraphicView::deleteLayer(int number, bool andGraphics)
{
    Layer* layer = layerOfList(number);
    // Layer 0 cannot be deleted, since it receives the graphics that other layers leave behind.
    if (number == 0 || !layer)
        return;
    const GraphicList graphics = listOfLayer(number);
    if (!andGraphics) {
        addGraphicsToLayer(graphics, 0);
    } else if (!graphics.isEmpty()) {
        // The layer's graphics stand in for the selection while they are deleted; the rest of the
        // selection comes back afterwards.
        const GraphicList former = slist_;
        for (const Ref<Graphic>& graphic : former)
            graphic->deselect();
        slist_.clear();
        // Going backward through the reversed list puts the graphics into slist_ in page order.
        for (auto it = graphics.crbegin(); it != graphics.crend(); ++it) {
            (*it)->select();
            slist_.append(*it);
        }
        deleteSelection(this);
        // Former members that were on the layer are now deleted, so only the others are selected
        // again before getSelection() runs.
        for (const Ref<Graphic>& graphic : former)
            if (!graphics.contains(graphic))
                graphic->select();
        getSelection();
        cleanUpDirt();
    }
    // The list may hold the last reference, so the layer pointer must not be used after this line.
    layerList_.removeAll(Ref<Layer>(layer));
    flags_.hasLayers = layerListHasWritables();
    // Numbers start again only when hasLayers is cleared. While it stays set they are not reused:
    // with layers 1 and 2, deleting 2 makes the next one 3.
    if (!flags_.hasLayers)
        nextLayerNumber_ = 0;
    dirty();
}

void GraphicView::lockLayer(int number)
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
    // Locking can simply set the flag. Unlocking cannot simply clear it, because graphics on other
    // layers may still be locked, so unlockLayer() calls resetLockedFlag().
    if (!graphics.isEmpty())
        flags_.locked = true;
    if (deselected) {
        getSelection();
        recacheSelection();
    }
    if (layer->isVisible())
        cleanUpDirt();
    updateInspector();
    dirty();
}

void GraphicView::unlockLayer(int number)
{
    Layer* layer = layerOfList(number);
    if (!layer)
        return;
    layer->setLocked(false);
    for (const Ref<Graphic>& graphic : listOfLayer(number))
        graphic->unlockGraphic();
    resetLockedFlag();
    dirty();
}

void GraphicView::showLayer(int number)
{
    Layer* layer = layerOfList(number);
    if (!layer)
        return;
    // The graphics are shown even when the layer reads as shown: a page without other layers does not
    // store layer 0, so graphics hidden with it come back hidden under a shown layer 0.
    bool changed = !layer->isVisible();
    layer->setVisible(true);
    for (const Ref<Graphic>& graphic : listOfLayer(number)) {
        // The old visibility has to be read before the next line overwrites it.
        changed = changed || !graphic->isVisible();
        graphic->setVisible(true);
    }
    if (changed)
        dirty();
    getSelection();
    recacheSelection();
    cleanUpDirt();
    updateInspector();
}

void GraphicView::hideLayer(int number)
{
    Layer* layer = layerOfList(number);
    if (!layer)
        return;
    if (layer->isVisible()) {
        layer->setVisible(false);
        dirty();
    }
    const bool deselected = deselectSlist(nullptr);
    for (const Ref<Graphic>& graphic : listOfLayer(number))
        graphic->setVisible(false);
    if (deselected)
        getSelection();
    cleanUpDirt();
}

void GraphicView::selectLayer(int number)
{
    Layer* layer = layerOfList(number);
    if (!layer)
        return;
    // This test comes before the setters below, which would hide whether the layer was changed.
    if (!layer->isVisible() || layer->isLocked())
        dirty();
    layer->setVisible(true);
    layer->setLocked(false);
    // The old selection goes first, so that the layer's graphics are not added to it.
    deselectSlist(nullptr);
    for (const Ref<Graphic>& graphic : listOfLayer(number)) {
        graphic->setVisible(true);
        graphic->unlockGraphic();
        graphic->select();
    }
    resetLockedFlag();
    getSelection();
    recacheSelection();
    cleanUpDirt();
    updateInspector();
}
