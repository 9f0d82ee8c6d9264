#pragma once
#include "platform/appkit/Color.h"
#include "platform/foundation/Ref.h"

// Ramps: arrays of n values running from a start to an end value along the curve of a step method.
// Step methods: 0 and 7 linear, 1 sine there and back, 2 exponential, 3 logarithmic; 4 to 6 and
// anything else write nothing, so the array keeps what it held. A count below 1 writes nothing.
// Everything is 32-bit float arithmetic, t included.

// The four curves, each mapping t in [0, 1] to [0, 1] and rounded to a float; an unknown curve is
// linear. The animator's ramp evaluates them at double precision, hence the double parameter.
float rampCurve(int curve, double t);
enum RampCurve { LinearCurve = 0, SineCurve = 1, ExponentialCurve = 2, LogarithmicCurve = 3 };

using Interpolator = float (*)(const float* t);
float linearInterp(const float* t);
float sinInterp(const float* t);
float expInterp(const float* t);
float logInterp(const float* t);

// v[0] = start, v[n - 1] = end, the entries between along the interpolator.
void fillFloatArrayWithFunction(Interpolator f, float* values, int n, float start, float end);
// a[0] and a[n - 1] are the end colours themselves in RGB, their CMYK forms when either end is device
// CMYK; the entries between are new colours of that space.
void fillColorArrayWithFunction(Interpolator f, Ref<Color>* colors, int n, const Ref<Color>& start,
                                const Ref<Color>& end);

// The ramp of a step method, there-and-back mirror included.
void fillFloatRamp(float* values, int n, float start, float end, int method);
void fillColorRamp(Ref<Color>* colors, int n, const Ref<Color>& start, const Ref<Color>& end, int method);

// Whether the colour is a device-CMYK colour.
bool isCMYK(const Color& color);
// The colour as a device-CMYK colour; black (with a log line) when it cannot be converted.
Ref<Color> VDCMYKColor(const Color& color);
