#pragma once
#include "graphics/shapes/Line.h"

// A plain horizontal or vertical stroke: one side of its box is 1 (its thickness), the other its
// length; it is vertical while its width is less than its height. Its ends are the origin (knob 16)
// and the far end (knob 15); dragging an end makes it horizontal or vertical, whichever the drag is
// more of.
class StraightLine : public Line {
    QUILLO_CLASS(StraightLine)
public:
    bool isVertical() const { return bounds_.size.width < bounds_.size.height; }

    int cornerMask() const override { return 1 << LowerLeftKnob | 1 << UpperRightKnob; }
    int moveCorner(int code, NSPoint point, bool constrain) override;
    // The drag of an end (16 the origin, 15 the far end) to the point, in whole units: the line turns
    // horizontal or vertical, whichever the drag is more of; an end dragged past the other swaps the
    // ends and the start corner. Answers the dragged end's new code.
    static int moveEnd(NSRect& box, int* startCorner, int code, NSPoint point);
    void constrainCorner(int, float) override {}
    void sizeTo(float width, float height) override;

    void drawLine() override;
    float arrowAngle(int code) const override;
    void getEnds(int* first, int* second) const override;
    NSPoint endPoint(int code) const override;

protected:
    // Mirrored along its length, its ends change places; across it, nothing changes.
    void mirror(bool horizontally) override;
};
