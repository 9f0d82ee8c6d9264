/*
 * Joins pages, the pattern services and the effects manager to the panels they drive. The
 * constructor registers a page callback and the member patterns_, so this object must live as long
 * as the pattern services use it. The other methods hand each request to the panel or manager
 * concerned.
 */
#include "inspectors/InspectorPanels.h"
#include "inspectors/GravixController.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "effects/FXManager.h"
#include "inspectors/LayerInspector.h"
#include "inspectors/patterns/PatternPalette.h"
#include "inspectors/Tools.h"

InspectorPanels::InspectorPanels()
{
    // A hidden layer panel is not reloaded; orderFrontLayerPanel lists the page when the panel is
    // shown. The callback captures nothing, so it does not depend on this object's lifetime.
    GraphicViewGravix::setLayerPanelLoader([](GraphicViewGravix* page, int layer) {
        LayerInspector* panel = LayerInspector::shared();
        if (panel->isVisible())
            panel->loadLayersOfView(page, layer);
    });
    PatternPaletteServices::setShared(&patterns_);
    PatternEditing::setShared(&patterns_);
}

InspectorPanels::~InspectorPanels()
{
    // Only its own registration is withdrawn; one that another object has made since stays.
    if (&PatternPaletteServices::shared() == &patterns_)
        PatternPaletteServices::setShared(nullptr);
    if (&PatternEditing::shared() == &patterns_)
        PatternEditing::setShared(nullptr);
}

void InspectorPanels::orderFrontLayerPanel(ApplicationDocument* mainDocument)
{
    LayerInspector* panel = LayerInspector::shared();
    panel->orderFront();
    if (auto* document = dynamic_cast<DocumentGravix*>(mainDocument))
        panel->loadLayersOfView(document->currentPage());
}

InspectorServices* InspectorPanels::makeInspector(TimeMonitor* monitor, float& fraction)
{
    static auto* controller = new Ref<GravixController>();  // kept for the run, as its panel is
    // Only the first call uses monitor and fraction; later calls return the same controller.
    if (!*controller) *controller = makeRef<GravixController>(monitor, fraction);
    return controller->get();
}

Object* InspectorPanels::toolsPalette()
{
    return Tools::create();
}

void InspectorPanels::loadEffectsPanel()
{
    FXManager::fxManager()->loadFXPanel();
}

QString InspectorPanels::effectsSaveFolder()
{
    return FXManager::fxManager()->personalSaveDirectory();
}

void InspectorPanels::effectsFileSaved(const QString& path)
{
    FXManager::fxManager()->updateForFile(path);
}

void InspectorPanels::orderFrontPatternPalette()
{
    patterns_.orderFrontPalette();
}

void InspectorPanels::orderFrontPatternEditor(Window* topDocument)
{
    patterns_.orderFrontEditor(topDocument);
}
