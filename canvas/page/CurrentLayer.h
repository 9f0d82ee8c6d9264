#pragma once
#include "canvas/page/GraphicViewGravix.h"
#include <functional>

// The current layer of one product page (the layer new graphics go to): kept from the selection's one
// layer, and shown in the layer panel, which the inspector subsystem sets the loader of.
class CurrentLayer {
public:
    explicit CurrentLayer(GraphicViewGravix& page) : page_(page) {}

    // Kept only when the page has a layer of that number.
    void setLastLayerSelected(int number);
    // The selection's one layer (kept as the current layer), the current layer without a selection,
    // and -2 (not kept) for a selection on several layers.
    int getLastLayerSelected();
    // The current layer becomes the selection's layer when the page has it, else layer 0.
    void getLastLayerSelectedFromScratch();
    // A pasted graphic on a layer the page lacks goes to layer 0.
    bool allowPasteOf(Graphic* graphic);
    // Tells the layer panel, while it is shown, the page's layers and the current one.
    void loadLayerInspector();
    static void setLayerPanelLoader(std::function<void(GraphicViewGravix*, int)> loader);

private:
    GraphicViewGravix& page_;
};
