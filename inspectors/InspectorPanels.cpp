#include "inspectors/InspectorPanels.h"
#include "inspectors/GravixController.h"

InspectorServices* InspectorPanels::makeInspector(TimeMonitor* monitor, float& fraction)
{
    static auto* controller = new Ref<GravixController>();  // kept for the run, as its panel is
    if (!*controller) *controller = makeRef<GravixController>(monitor, fraction);
    return controller->get();
}
