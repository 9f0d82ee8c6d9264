#pragma once
#include "platform/foundation/Geometry.h"

// The end points of a path graphic, which a legacy path joins to its neighbours. The path graphics of
// the effects subsystem answer it, and so does the legacy path itself.
class PathEndPoints {
public:
    virtual ~PathEndPoints() = default;
    virtual NSPoint firstPoint() const = 0;
    virtual NSPoint lastPoint() const = 0;
    virtual void setFirstPoint(NSPoint point) = 0;
    virtual void setLastPoint(NSPoint point) = 0;
    // Whether the knob code names the first (last) point.
    virtual bool isFirstPoint(int code) const = 0;
    virtual bool isLastPoint(int code) const = 0;
};
