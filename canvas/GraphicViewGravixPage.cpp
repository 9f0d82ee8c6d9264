// The product page's current layer, selection name, selection stepping, text-editing helpers, image
// scaling and the printing of the visible part of a zoomed page.
#include "canvas/GraphicViewGravix.h"
#include "canvas/ProductPageHost.h"
#include "graphics/Image.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Presenter.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/WindowDelegate.h"
#include "platform/foundation/StringTable.h"
#include <algorithm>

namespace {

// Several selected graphics on different layers.
constexpr int MixedLayers = -2;

// One loader serves all pages. It is empty until setLayerPanelLoader runs, which is why
// loadLayerInspector tests it before the call.
std::function<void(GraphicViewGravix*, int)>& layerPanelLoader()
{
    static std::function<void(GraphicViewGravix*, int)> loader;
    return loader;
}

QString quilloString(const char* key)
{
    return localized("Quillo", key);
}

}

// The host is the window's delegate, if that delegate is a ProductPageHost. A page outside a
// window has none, so callers must test for null.
ProductPageHost* GraphicViewGravix::host() const
{
    Window* window = this->window();
    return window ? dynamic_cast<ProductPageHost*>(window->delegate()) : nullptr;
}

// ---- The current layer

void GraphicViewGravix::setLastLayerSelected(int number)
{
    // A number that belongs to no layer is ignored and the last valid choice stays.
    if (layerForNum(number))
        lastLayerSelected_ = number;
}

// Asking also remembers: graphics on layers 2 and 2 give 2 and store it. Layers 2 and 3 give
// MixedLayers and store nothing, so once the selection is empty the earlier layer is reported
// again.
int GraphicViewGravix::getLastLayerSelected()
{
    if (slist_.isEmpty())
        return lastLayerSelected_;
    const int first = slist_.first()->layerNumber();
    const bool oneLayer = std::all_of(slist_.cbegin(), slist_.cend(),
                                      [first](const Ref<Graphic>& graphic) { return graphic->layerNumber() == first; });
    if (!oneLayer)
        return MixedLayers;
    lastLayerSelected_ = first;
    return first;
}

void GraphicViewGravix::getLastLayerSelectedFromScratch()
{
    const int number = getLastLayerSelected();
    // Unlike getLastLayerSelected, this leaves only a number that has a layer; the mark for mixed
    // layers or a layer that is gone becomes 0.
    lastLayerSelected_ = layerForNum(number) ? number : 0;
}

void GraphicViewGravix::initWithCoder(Unarchiver& coder)
{
    GraphicViewVorlanDesign::initWithCoder(coder);
    // This must follow the base class's decoding, because it reads the selection and the layers of
    // the decoded page.
    getLastLayerSelectedFromScratch();
}

// No paste is refused. A graphic from layer 5 pasted into a page without a layer 5 moves to layer
// 0, so it does not point to a layer the page lacks.
bool GraphicViewGravix::allowPasteOf(Graphic* graphic)
{
    if (graphic && !layerForNum(graphic->layerNumber()))
        graphic->setLayerNumber(0);
    return true;
}

void GraphicViewGravix::setLayerPanelLoader(std::function<void(GraphicViewGravix*, int)> loader)
{
    layerPanelLoader() = std::move(loader);
}

void GraphicViewGravix::loadLayerInspector()
{
    if (layerPanelLoader())
        layerPanelLoader()(this, getLastLayerSelected());
}

void GraphicViewGravix::updateInspector()
{
    // The framework's inspector goes first; the selection name and the layer panel are then
    // refreshed from the same slist_.
    GraphicViewVorlanDesign::updateInspector();
    updateZoomer();
    loadLayerInspector();
}

void GraphicViewGravix::updateZoomer()
{
    ProductPageHost* host = this->host();
    if (!host)
        return;
    QString name;
    if (slist_.isEmpty()) {
        name = quilloString("Nothing Selected");
    } else if (slist_.size() == 1) {
        name = slist_.first()->graphicName();
    } else {
        // Classes are compared for identity, so a graphic of a subclass already makes it a
        // multiple selection. Graphics of one class share that class's title.
        const Class* first = slist_.first()->isa();
        const bool oneClass = std::all_of(slist_.cbegin(), slist_.cend(),
                                          [first](const Ref<Graphic>& graphic) { return graphic->isa() == first; });
        name = oneClass ? slist_.first()->title() : quilloString("Multiple Selection");
    }
    host->setSelectedGraphicName(name);
}

// ---- Selection stepping: the framework's stepping is not there yet, so a page that is neither empty
// nor wholly selected keeps its selection.

void GraphicViewGravix::selectNext(Object*)
{
    if (glist_.isEmpty())
        Application::beep();
    else if (slist_.size() == glist_.size())
        deselectAll(nullptr);
    updateInspector();
}

void GraphicViewGravix::selectPrev(Object* sender)
{
    selectNext(sender);
}

// ---- Text editing

bool GraphicViewGravix::isEditing() const
{
    // Text is being edited exactly while the edit view holds a subview.
    return editView() && !editView()->subviews().empty();
}

void GraphicViewGravix::adjustFirstResponderIfNecessary()
{
    Window* window = this->window();
    if (!window)
        return;
    // While editing, the front subview of the edit view should get the keys, otherwise the page
    // itself.
    Responder* wanted = isEditing() ? static_cast<Responder*>(editView()->subviews().front().get()) : this;
    // The responder is changed only when it differs, so the current one is not made to resign for
    // nothing.
    if (window->firstResponder() != wanted)
        window->makeFirstResponder(wanted);
}

// ---- Images

bool GraphicViewGravix::scaleGraphicAsNeeded(Graphic* graphic)
{
    const NSSize size = graphic->bounds().size, page = bounds().size;
    // A graphic that fits in both directions is accepted before any setting is read or question
    // asked.
    if (size.width <= page.width && size.height <= page.height)
        return true;
    // The setting 0 asks the user, 2 scales without asking, and other values keep the size.
    const int policy = VDGetDefaultIntValue(QStringLiteral("ScaleImages"));
    int answer = policy == 2 ? NSAlertDefaultReturn : NSAlertAlternateReturn;
    if (policy == 0) {
        if (Window* window = this->window())
            window->orderFront();
        answer = askToScaleToFit();
    }
    // Only this answer refuses the graphic; keeping its size counts as success.
    if (answer == NSAlertOtherReturn)
        return false;
    if (answer == NSAlertDefaultReturn) {
        // The smaller ratio makes both sides fit and keeps the proportions: 800 by 300 on a page
        // of 400 by 600 gives min(0.5, 2) = 0.5, so 400 by 150.
        const float factor = std::min(page.width / size.width, page.height / size.height);
        graphic->sizeTo(size.width * factor, size.height * factor);
    }
    return true;
}

void GraphicViewGravix::linkedGraphicWasJustDropped(Graphic* graphic)
{
    // The setting and the flag have opposite senses, hence the negation. Graphics other than
    // images are left alone.
    if (auto* image = dynamic_cast<Image*>(graphic))
        image->setDontCopyLinkLocally(!VDGetDefaultBoolValue(QStringLiteral("CopyLinkLocally")));
}

void GraphicViewGravix::modifyWindowSizeForOldZoom(float oldZoom)
{
    // The window is refitted only when the page grows from a zoom below 1: 0.5 to 1 does it, 1 to
    // 2 and 0.5 to 0.25 do not.
    if (oldZoom < 1 && oldZoom < zoom_)
        if (ProductPageHost* host = this->host())
            host->fitWindowToPage(this);
}

