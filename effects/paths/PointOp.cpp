/*
 * Builds outline steps; the one-point constructor fills the other four values with Unused.
 */
#include "effects/paths/PointOp.h"

QUILLO_DEFINE_CLASS(PointOp, Object)

PointOp::PointOp(int op, float x1, float y1, float x2, float y2, float x3, float y3)
    : points_{x1, y1, x2, y2, x3, y3}, op_(std::int8_t(op))
{
}

PointOp::PointOp(int op, float x, float y) : PointOp(op, x, y, Unused, Unused, Unused, Unused) {}
