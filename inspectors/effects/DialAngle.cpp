/*
 * Turns a point into an angle by arctangent, corrected for the left half: (-1, 1) gives -45 + 180
 * = 135.
 */
#include "inspectors/effects/DialAngle.h"
#include <cmath>

float dialAngle(NSPoint p)
{
    if (p.x == 0) return p.y > 0 ? 90.0f : -90.0f;
    double theta = std::atan(double(p.y) / double(p.x)) * 180.0 / M_PI;
    if (p.x < 0) theta += p.y < 0 ? -180.0 : 180.0;
    return float(theta);
}
