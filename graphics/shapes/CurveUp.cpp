/*
 * Draws the elbow with its bend fixed upwards, using Curve2's static stroke and arrow functions
 * while it remains a plain Line.
 */
#include "graphics/shapes/CurveUp.h"
#include "graphics/shapes/Curve2.h"
#include "platform/foundation/Archivable.h"

QUILLO_DEFINE_CLASS(CurveUp, Line)
QUILLO_ARCHIVABLE(CurveUp, Line::ClassVersion)

void CurveUp::drawLine() { Curve2::drawElbow(bounds_, isDownhill(), true); }

float CurveUp::arrowAngle(int code) const { return Curve2::elbowArrowAngle(code, true); }
