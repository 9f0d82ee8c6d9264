/*
 * Draws a plain oval with a single oval operation and tests clicks in two steps, first against the
 * box and then against the ellipse.
 */
#include "graphics/shapes/Circle.h"
#include "graphics/PSOperations.h"
#include "platform/foundation/Archivable.h"
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(Circle, Graphic)
QUILLO_ARCHIVABLE(Circle, 0)

bool Circle::draw()
{
    const float x = bounds_.origin.x, y = bounds_.origin.y, w = bounds_.size.width, h = bounds_.size.height;
    if (w < 1 || h < 1)
        return false;
    const bool rotated = rotation_ != 0;
    // The fill is tested first, so an oval without one is drawn as an outline whatever isFramed
    // says.
    if (!isFilled()) {
        rotated ? PSrFramedOval(rotation_, x, y, w, h) : PSFramedOval(x, y, w, h);
    } else if (!isFramed()) {
        rotated ? PSrFilledOval(rotation_, x, y, w, h) : PSFilledOval(x, y, w, h);
    } else {
        const float gray = outlineGray();
        rotated ? PSrOval(gray, rotation_, x, y, w, h) : PSOval2(gray, x, y, w, h);
    }
    return true;
}

bool Circle::outerhit(const NSPoint* point) const
{
    if (!point || !isActive() || isLocked() || !isVisible())
        return false;
    return NSPointInRect(*point, g2Flag(RotationSet) ? outerBounds_ : bounds_);
}

bool Circle::hit(NSPoint point)
{
    if (!outerhit(&point))
        return false;
    const float w = bounds_.size.width, h = bounds_.size.height;
    const float m = std::min(w, h);
    // Leaves before the divisions below when a side is 0.
    if (!(m > 0))
        return false;
    // The ellipse squeezed to a circle of diameter m.
    const float dx = std::fabs(NSMidX(bounds_) - point.x) / (w / m);
    // For a 200 by 100 box, m is 100. A point 60 across and 45 up from the centre becomes (30,
    // 45), and 900 + 2025 exceeds 2500: a miss, though it lies in the box.
    const float dy = std::fabs(NSMidY(bounds_) - point.y) / (h / m);
    return dx * dx + dy * dy < (m / 2) * (m / 2);
}
