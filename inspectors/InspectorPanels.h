#pragma once
#include "app/panels/ApplicationPanels.h"

// The application's panels as far as the inspector subsystem makes them: the inspector controller, made
// once and kept for the run.
class InspectorPanels : public ApplicationPanels {
public:
    InspectorServices* makeInspector(TimeMonitor* monitor, float& fraction) override;
};
