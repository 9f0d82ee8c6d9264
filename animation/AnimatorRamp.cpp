#include "animation/AnimatorRamp.h"
#include "effects/model/Ramps.h"

namespace {

void basicFill(float* values, int count, float start, float end, int method, bool relative)
{
    const float distance = end - start;
    if (relative) {
        for (int i = 0; i < count; ++i) {
            float from = AnimatorRamp::curve(method, double(i) / count);
            float to = AnimatorRamp::curve(method, double(i + 1) / count);
            values[i] = (to - from) * distance;
        }
        return;
    }
    for (int i = 0; i < count - 1; ++i)
        values[i] = i == 0 ? start : start + distance * AnimatorRamp::curve(method, double(i) / (count - 1));
    values[count - 1] = end;
}

// The first filled values of a segment of length are repeated backwards over the rest of it; with an odd
// length the turning value occurs once, with an even length twice.
void mirror(float* values, int length, int filled, bool relative)
{
    int j = length % 2 ? filled - 2 : filled - 1;
    for (int i = filled; i < length && j >= 0; ++i, --j)
        values[i] = relative ? -values[j] : values[j];
}

}

float AnimatorRamp::curve(int method, double t)
{
    // The effect ramps' curves; an unknown method is linear.
    return rampCurve(method, t);
}

void AnimatorRamp::fill(float* values, int count, float start, float end, int method, bool loop, bool relative)
{
    if (!values || count < 1)
        return;
    const int half = (count + 1) / 2;
    const int quarter = (count + 3) / 4;
    if (method == Sine) {
        if (loop) {
            basicFill(values, quarter, start, end, method, relative);
            mirror(values, half, quarter, relative);
        } else {
            basicFill(values, half, start, end, method, relative);
        }
        mirror(values, count, half, relative);
    } else if (loop) {
        basicFill(values, half, start, end, method, relative);
        mirror(values, count, half, relative);
    } else {
        basicFill(values, count, start, end, method, relative);
    }
}

void AnimatorRamp::fillFloatArray(float* values, int count, float start, float end, int method, bool loop,
                                  bool loopIsRelative)
{
    fill(values, count, start, end, method, loop, loopIsRelative);
}
