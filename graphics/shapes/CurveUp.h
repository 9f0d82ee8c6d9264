#pragma once
#include "graphics/shapes/Line.h"

// The older up-bending elbow curve, read from old documents: it draws as a Curve2 with up set and
// moves its corners as a line does.
class CurveUp : public Line {
    QUILLO_CLASS(CurveUp)
public:
    float naturalAspectRatio() const override { return 1; }
    bool hit(NSPoint point) override { return Graphic::hit(point); }
    void constrainCorner(int code, float ratio) override { Graphic::constrainCorner(code, ratio); }
    void drawLine() override;
    float arrowAngle(int code) const override;

protected:
    // Its bend is fixed, so only a left-to-right mirror can be drawn.
    void mirror(bool horizontally) override
    {
        if (horizontally)
            Line::mirror(true);
    }
};
