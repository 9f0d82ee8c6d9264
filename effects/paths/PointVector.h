#pragma once
#include "platform/foundation/Geometry.h"

// One sample point of a freehand stroke while it is thinned: its current neighbours in the thinned list
// and how much it bends the line between them. Directions are taken modulo half a turn, so a stroke that
// doubles back along itself does not bend at its turning point.
class PointVector {
public:
    NSPoint point() const { return point_; }
    NSPoint prev() const { return prev_; }
    NSPoint next() const { return next_; }
    float vector() const { return vector_; }
    float skipVector() const { return skipVector_; }
    // |vector - skipVector|, or 0 when the point lies too close to its predecessor.
    float delta() const { return delta_; }

    PointVector& setPoint(NSPoint point);
    PointVector& setPointX(float x, float y) { return setPoint(NSMakePoint(x, y)); }
    // Within 8 / zoom of the predecessor in x and in y.
    bool pointsTooClose() const;
    void recalcVectors();
    void calcVectorPrevPoint(NSPoint prev, NSPoint next);
    void calcVectorPrevPointX(float px, float py, float nx, float ny);
    void setNextPoint(NSPoint next);
    void setPrevPoint(NSPoint prev);

    // The direction from a to b in radians, in (-pi/2, pi/2]: a vertical step is +pi/2 upward, -pi/2
    // downward.
    static float vectorFrom(NSPoint a, NSPoint b);

private:
    NSPoint point_ = NSMakePoint(0, 0);
    NSPoint prev_ = NSMakePoint(0, 0);
    NSPoint next_ = NSMakePoint(0, 0);
    float vector_ = 0;
    float skipVector_ = 0;
    float delta_ = 0;
};
