#pragma once
#include "canvas/page/GraphicView.h"

// The layers of one page: numbered layers its graphics are divided into, shown, hidden, locked,
// renamed, selected and deleted as a whole. The page keeps the list and the next layer number; this
// class works on them and answers the page's layer messages.
class PageLayers {
public:
    using GraphicList = GraphicView::GraphicList;

    explicit PageLayers(GraphicView& page) : page_(page) {}

    // The page's layers; the first request makes the list with layer 0, "Default layer".
    const QList<Ref<Layer>>& layerList();
    Layer* layerForNum(int number) const;
    // The layer's name, null when there is no such layer.
    QString nameOfLayer(int number) const;
    // A null or empty name, or a layer that does not exist, changes nothing.
    void changeName(const QString& name, int layerNumber);
    // A new note, and a new place in the list, both marking the page edited when they change it.
    void changeNote(const QString& note, int layerNumber);
    void moveLayerToIndex(int layerNumber, int index);
    // A new layer "<base name> <n>" with the next number n, which the graphics move to; answers n.
    int addLayer(const QString& baseName, const GraphicList& graphics);
    // The page's graphics on the layer, from the back of the page to the front.
    GraphicList listOfLayer(int number) const;
    // The graphics take the layer's number, visibility and lock; hidden or locked ones are deselected.
    void addGraphicsToLayer(const GraphicList& graphics, int number);
    // Layer 0 is never deleted. The layer's graphics move to layer 0, or with andGraphics are deleted
    // as one undoable change.
    void deleteLayer(int number, bool andGraphics);
    void lockLayer(int number);
    void unlockLayer(int number);
    void showLayer(int number);
    // Hides the layer's graphics and empties the whole selection.
    void hideLayer(int number);
    // Shows and unlocks the layer, and selects its graphics alone.
    void selectLayer(int number);
    // Graphics whose layer number names no layer of the page go to layer 0, taking its visibility and
    // lock; answers whether any did.
    bool moveStrayGraphicsToLayerZero(const GraphicList& graphics);
    // Replaces the stored list, which the page then archives.
    void setLayerList(const QList<Ref<Layer>>& layers);

private:
    // The layer of that number, the list made first when the page has none.
    Layer* layerOfList(int number);
    // Gives the graphics the layer's number, visibility and lock; answers whether one was selected and
    // must leave the selection because the layer is hidden or locked.
    bool placeOnLayer(const GraphicList& graphics, int number, bool visible, bool locked);
    // Rebuilds the selection, redraws it and the page, and tells the inspector.
    void refreshAfterLayerChange(bool deselected);

    GraphicView& page_;
};
