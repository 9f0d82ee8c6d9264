#include "canvas/GraphicViewVorlanDesign.h"

QUILLO_DEFINE_CLASS(GraphicViewVorlanDesign, GraphicView)

GraphicViewVorlanDesign::GraphicViewVorlanDesign(NSRect frame) : GraphicView(frame)
{
    cache(bounds(), false);
}
