/*
 * Defines the older elbow class, archived under Line's version number.
 */
#include "graphics/shapes/Curve.h"
#include "platform/foundation/Archivable.h"

QUILLO_DEFINE_CLASS(Curve, Curve2)
QUILLO_ARCHIVABLE(Curve, Line::ClassVersion)
