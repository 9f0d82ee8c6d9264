#include "canvas/GraphicViewGravix.h"

QUILLO_DEFINE_CLASS(GraphicViewGravix, GraphicViewVorlanDesign)
