#pragma once
#include "graphics/Curve2.h"

// The older elbow curve, read from old documents: it always bends as a Curve2 with up clear.
class Curve : public Curve2 {
    QUILLO_CLASS(Curve)
public:
    bool bendsUp() const override { return false; }
};
