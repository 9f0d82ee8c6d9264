#pragma once
#include "effects/shapes/MLine.h"

// The effect curve: one Bezier stroke from one end of its box's diagonal to the other, bulging toward a
// corner of the box: with up clear through the upper left (or, downhill, the upper right) corner, with
// up set through the lower right (or lower left). Its outline can be closed and filled. Turning the box
// over vertically while dragging turns the bulge over with it.
class MCurve : public MLine {
    QUILLO_CLASS(MCurve)
public:
    QString title() const override;
    bool up() const { return up_; }
    void setUp(bool flag) { up_ = flag; }
    // The quadrant the stroke starts from, going round clockwise: 3 with up and downhill, 2 with up only,
    // 1 with downhill only, else 0.
    int startStrokeClockwise() const;

    Geometry geometry() const override;
    void setGeometry(const Geometry& geometry) override;

    std::array<NSPoint, 4> localStroke() const override;
    void drawLine() override;
    void drawOutlineLook() override;
    void drawPath() override;
    void drawPathAndStroke() override;
    void drawPathAndFill() override;
    float arrowAngle(int code) const override;

    // The percentage of the smaller side; ignored while that side is 0. It does not change the drawing.
    void setRadius(float percentage) override;

    // Anywhere in its box.
    bool hit(NSPoint point) override;
    int moveCorner(int code, NSPoint point, bool constrain) override;
    // Holds the box at the width / height ratio: a side knob changes its own side, a corner knob the
    // side that is too long.
    void constrainCorner(int code, float ratio) override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    // Shift or Alternate keep the box square: the angle steps of a straight line mean nothing to a curve.
    bool constraintFor(unsigned modifierFlags, float* ratio) const override;

private:
    // The curve in the box's own frame as drawn, from its left end.
    std::array<NSPoint, 4> leftToRight() const;

    std::int8_t up_ = 0;
};
