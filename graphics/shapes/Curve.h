#pragma once
#include "graphics/shapes/Curve2.h"

// The older elbow curve, read from old documents: it always bends as a Curve2 with up clear.
class Curve : public Curve2 {
    QUILLO_CLASS(Curve)
public:
    bool bendsUp() const override { return false; }

protected:
    // Its bend is fixed, so only a left-to-right mirror can be drawn.
    void mirror(bool horizontally) override
    {
        if (horizontally)
            Line::mirror(true);
    }
};
