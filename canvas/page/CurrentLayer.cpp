// The product page's current layer: the layer new graphics go to, taken from the selection, and the
// layer panel told of it.
#include "canvas/page/CurrentLayer.h"
#include "graphics/Graphic.h"
#include <algorithm>

namespace {

// Several selected graphics on different layers.
constexpr int MixedLayers = -2;

std::function<void(GraphicViewGravix*, int)>& layerPanelLoader()
{
    static std::function<void(GraphicViewGravix*, int)> loader;
    return loader;
}

}

void CurrentLayer::setLastLayerSelected(int number)
{
    // An unknown number leaves the current layer as it was.
    if (page_.layerForNum(number))
        page_.lastLayerSelected_ = number;
}

int CurrentLayer::getLastLayerSelected()
{
    if (page_.state().slist.isEmpty())
        return page_.lastLayerSelected_;
    const int first = page_.state().slist.first()->layerNumber();
    const bool oneLayer = std::all_of(page_.state().slist.cbegin(), page_.state().slist.cend(),
                                      [first](const Ref<Graphic>& graphic) { return graphic->layerNumber() == first; });
    // Layers 3 and 3 answer 3 and store it; 3 and 5 answer -2 and leave the stored layer
    // untouched.
    if (!oneLayer)
        return MixedLayers;
    page_.lastLayerSelected_ = first;
    return first;
}

void CurrentLayer::getLastLayerSelectedFromScratch()
{
    const int number = getLastLayerSelected();
    // getLastLayerSelected stores the selection's layer without checking that the page has it, so
    // the result is checked and written again here. A mixed selection ends on layer 0 unless the
    // page has a layer numbered -2.
    page_.lastLayerSelected_ = page_.layerForNum(number) ? number : 0;
}

bool CurrentLayer::allowPasteOf(Graphic* graphic)
{
    // A null graphic is accepted, and the paste is never refused.
    if (graphic && !page_.layerForNum(graphic->layerNumber()))
        graphic->setLayerNumber(0);
    return true;
}

void CurrentLayer::setLayerPanelLoader(std::function<void(GraphicViewGravix*, int)> loader)
{
    layerPanelLoader() = std::move(loader);
}

void CurrentLayer::loadLayerInspector()
{
    // The panel can receive -2. Asking for the number also updates the stored layer, which does
    // not happen when no loader is set.
    if (layerPanelLoader())
        layerPanelLoader()(&page_, getLastLayerSelected());
}

