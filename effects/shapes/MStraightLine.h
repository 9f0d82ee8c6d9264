#pragma once
#include "effects/shapes/MLine.h"

// The effect line kept horizontal or vertical: one side of its box is its thickness (1), the other its
// length; it is vertical while its width is less than its height. Its ends are the origin (knob 16)
// and the far end (knob 15). Once rotated it is an effect line like any other.
class MStraightLine : public MLine {
    QUILLO_CLASS(MStraightLine)
public:
    QString title() const override;
    bool isVertical() const { return bounds_.size.width < bounds_.size.height; }

    int cornerMask() const override;
    std::array<NSPoint, 4> localStroke() const override;
    void setEnds(NSPoint start, NSPoint end) override;
    void drawLine() override;
    void drawPath() override;
    void drawArrow() override;
    void drawHandles() override;
    NSPoint knobPoint(int code) const override;

    int moveCorner(int code, NSPoint point, bool constrain) override;
    void constrainCorner(int code, float ratio) override;
    void sizeTo(float width, float height) override;

    // Anti-aliasing would only blur a thin line without neon, whose edges lie on whole pixels: it is
    // refused for an outline of 2 or less.
    void changeOverSample(bool flag) override;

private:
    bool rotated() const { return g2Flag(RotationSet); }
    // The far end in the box's own frame: along the longer side.
    NSPoint farEnd() const;
};
