#include "canvas/GraphicViewVorlanDesign.h"
#include "graphics/VDDefaults.h"

QUILLO_DEFINE_CLASS(GraphicViewVorlanDesign, GraphicView)

// The page's unit is the application's length unit ("RulerUnits"), read where the application reads it.
GraphicViewVorlanDesign::GraphicViewVorlanDesign(NSRect frame) : GraphicView(frame)
{
    setUnits(VDGetDefaultIntValue(QStringLiteral("RulerUnits")));
    cache(bounds(), false);
}
