#pragma once
#include "app/panels/ApplicationPanels.h"
#include "inspectors/patterns/PatternPanels.h"

// The application's panels as far as the inspector subsystem makes them: the inspector controller, made
// once and kept for the run, the effects library and the palettes.
class InspectorPanels : public ApplicationPanels {
public:
    // Pages tell the layer panel of their layers from now on; the pattern registry and the fill inspector
    // reach the pattern palette and editor.
    InspectorPanels();
    // The registry and the fill inspector go back to their stand-ins when they still reach these panels.
    ~InspectorPanels() override;
    InspectorServices* makeInspector(TimeMonitor* monitor, float& fraction) override;
    void orderFrontLayerPanel(ApplicationDocument* mainDocument) override;
    void loadEffectsPanel() override;
    Object* toolsPalette() override;
    QString effectsSaveFolder() override;
    void effectsFileSaved(const QString& path) override;
    void orderFrontPatternPalette() override;
    void orderFrontPatternEditor(Window* topDocument) override;

private:
    PatternPanels patterns_;
};
