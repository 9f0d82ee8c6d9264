#pragma once
#include "platform/foundation/Object.h"
#include <cstdint>

// One step of a traced outline: a user-path operator (1 moveto, 3 lineto, 5 curveto) and three points. A
// moveto or lineto uses the first point only (the others hold Unused); a curveto holds its two control
// points and its end point in that order. The tracer makes the steps and the path graphics read them.
class PointOp : public Object {
    QUILLO_CLASS(PointOp)
public:
    static constexpr float Unused = -999999;

    PointOp() = default;
    PointOp(int op, float x1, float y1, float x2, float y2, float x3, float y3);
    PointOp(int op, float x, float y);

    int operation() const { return op_; }
    // The six values x1, y1, x2, y2, x3, y3.
    const float* points() const { return points_; }

private:
    float points_[6] = {Unused, Unused, Unused, Unused, Unused, Unused};
    std::int8_t op_ = 0;
};
