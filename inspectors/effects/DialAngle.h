#pragma once
#include "platform/foundation/Geometry.h"

// The angle in degrees, in (-180, 180], of a point seen from the dial's centre: 0 at the right, growing
// counter-clockwise; straight up and down are 90 and -90, and the centre itself -90.
float dialAngle(NSPoint p);
