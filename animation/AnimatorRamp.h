#pragma once
#include "graphics/AnimationRecord.h"

// The animator's per-frame ramp: fills a table of values that run from a start to an end value along an
// interpolation curve, optionally there and back. Scale and rotation tables are absolute values;
// translation tables are relative (per-frame increments that add up to the distance).
class AnimatorRamp : public AnimationArrayFiller {
public:
    enum Method { Linear = 0, Sine = 1, Exponential = 2, Logarithmic = 3 };

    // Maps t in [0, 1] to [0, 1] along the method's curve (unknown methods are linear), rounded to float.
    static float curve(int method, double t);

    // Fills the first count entries of values (which must hold at least count). With loop the values run
    // from start to end over the first half and back over the rest; a relative table negates the way
    // back. Sine always runs there and back, and twice with loop. A count below 1 fills nothing.
    static void fill(float* values, int count, float start, float end, int method, bool loop, bool relative);

    void fillFloatArray(float* values, int count, float start, float end, int method, bool loop,
                        bool loopIsRelative) override;
};
