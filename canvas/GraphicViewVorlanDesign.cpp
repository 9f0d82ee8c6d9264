#include "canvas/GraphicViewVorlanDesign.h"

QUILLO_DEFINE_CLASS(GraphicViewVorlanDesign, GraphicView)
