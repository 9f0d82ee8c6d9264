/*
 * Measures how much one point bends the line between its neighbours. Each change of a neighbour
 * recomputes both directions and the delta, while setPoint leaves them as they were until
 * recalcVectors next runs.
 */
#include "effects/paths/PointVector.h"
#include "graphics/ApplicationServices.h"
#include <cmath>

PointVector& PointVector::setPoint(NSPoint point)
{
    point_ = point;
    return *this;
}

bool PointVector::pointsTooClose() const
{
    const float near = 8 / ApplicationServices::shared().usableZoom();
    return std::fabs(prev_.x - point_.x) <= near && std::fabs(prev_.y - point_.y) <= near;
}

void PointVector::recalcVectors()
{
    vector_ = vectorFrom(prev_, point_);
    skipVector_ = vectorFrom(prev_, next_);
    // With prev (0, 0), point (20, 20) and next (40, 0) at zoom 1, vector is 0.785, skipVector 0
    // and delta 0.785.
    delta_ = pointsTooClose() ? 0 : std::fabs(vector_ - skipVector_);
}

void PointVector::calcVectorPrevPoint(NSPoint prev, NSPoint next)
{
    prev_ = prev;
    next_ = next;
    recalcVectors();
}

void PointVector::calcVectorPrevPointX(float px, float py, float nx, float ny)
{
    calcVectorPrevPoint(NSMakePoint(px, py), NSMakePoint(nx, ny));
}

void PointVector::setNextPoint(NSPoint next)
{
    next_ = next;
    recalcVectors();
}

void PointVector::setPrevPoint(NSPoint prev)
{
    prev_ = prev;
    recalcVectors();
}

float PointVector::vectorFrom(NSPoint a, NSPoint b)
{
    constexpr float QuarterTurn = 1.5707964f;
    const float dx = b.x - a.x;
    if (std::fabs(dx) >= 1e-05f)
        return std::atan((b.y - a.y) / dx);
    // Coincident points land here too and give -QuarterTurn.
    return a.y < b.y ? QuarterTurn : -QuarterTurn;
}
