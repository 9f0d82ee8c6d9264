#include "effects/model/Ramps.h"
#include "platform/foundation/Pi.h"
#include <cmath>
#include <map>
#include <utility>
#include <vector>
#include <QtGlobal>

namespace {

// The position of entry i of n as a float fraction.
float fraction(int i, int n) { return float(i) / float(n - 1); }

Interpolator interpolatorFor(int method)
{
    switch (method) {
    case 0:
    case 7: return linearInterp;
    case 1: return sinInterp;
    case 2: return expInterp;
    case 3: return logInterp;
    default: return nullptr;
    }
}

// The interpolator's values at the n entries' fractions, kept for each interpolator and count: the
// same few ramps are drawn again and again, and a curve costs a power, a logarithm or a sine at
// every entry. Counts beyond those kept are worked out afresh.
class RampWeights {
public:
    const float* of(Interpolator f, int n)
    {
        if (n > MaxKeptCount)
            return nullptr;
        std::vector<float>& weights = kept_[{f, n}];
        if (weights.empty()) {
            weights.resize(std::size_t(n));
            for (int i = 0; i < n; ++i) {
                const float t = fraction(i, n);
                weights[std::size_t(i)] = f(&t);
            }
        }
        return weights.data();
    }

private:
    static constexpr int MaxKeptCount = 256;
    std::map<std::pair<Interpolator, int>, std::vector<float>> kept_;
};

// The interpolator's value at entry i of n, from the kept ones where there are.
class RampCurveAt {
public:
    RampCurveAt(Interpolator f, int n) : f_(f), n_(n)
    {
        thread_local RampWeights weights;
        if (n >= 3)
            kept_ = weights.of(f, n);
    }
    float operator()(int i) const
    {
        if (kept_)
            return kept_[i];
        const float t = fraction(i, n_);
        return f_(&t);
    }

private:
    Interpolator f_;
    int n_;
    const float* kept_ = nullptr;
};

// The first h = ceil(n / 2) entries are the way there; the rest repeat them backwards. The end value
// stands once in the middle of an odd count and twice in the middle of an even one.
template <class T>
void mirror(T* values, int n)
{
    const int h = (n + 1) / 2;
    for (int j = h; j < n; ++j)
        values[j] = values[n % 2 ? 2 * h - 2 - j : 2 * h - 1 - j];
}

}

float rampCurve(int curve, double t)
{
    switch (curve) {
    case SineCurve: return float(std::sin(t * (Pi / 2)));
    case ExponentialCurve: return float((std::pow(10.0, t) - 1.0) / 9.0);
    case LogarithmicCurve: return float(std::log10(9.0 * t + 1.0));
    default: return float(t);
    }
}

float linearInterp(const float* t) { return rampCurve(LinearCurve, *t); }
float sinInterp(const float* t) { return rampCurve(SineCurve, *t); }
float expInterp(const float* t) { return rampCurve(ExponentialCurve, *t); }
float logInterp(const float* t) { return rampCurve(LogarithmicCurve, *t); }

void fillFloatArrayWithFunction(Interpolator f, float* values, int n, float start, float end)
{
    if (!values || n < 1)
        return;
    values[0] = start;
    values[n - 1] = end;
    if (n < 3)
        return;
    const float d = end - start;
    const RampCurveAt curve(f, n);
    for (int i = 1; i < n - 1; ++i)
        values[i] = start + d * curve(i);
}

void fillColorArrayWithFunction(Interpolator f, Ref<Color>* colors, int n, const Ref<Color>& start,
                                const Ref<Color>& end)
{
    if (!colors || n < 1 || !start || !end)
        return;
    if (!isCMYK(*start) && !isCMYK(*end)) {
        colors[0] = start;
        colors[n - 1] = end;
        float s[4], e[4];
        start->getRed(&s[0], &s[1], &s[2], &s[3]);
        end->getRed(&e[0], &e[1], &e[2], &e[3]);
        const RampCurveAt curve(f, n);
        for (int i = 1; i < n - 1; ++i) {
            const float w = curve(i);
            float c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = s[k] + (e[k] - s[k]) * w;
            colors[i] = Color::calibratedRGB(c[0], c[1], c[2], c[3]);
        }
        return;
    }
    // The inner entries run between the CMYK forms of the ends, the black stand-in included.
    const Ref<Color> first = isCMYK(*start) ? start : VDCMYKColor(*start);
    const Ref<Color> last = isCMYK(*end) ? end : VDCMYKColor(*end);
    colors[0] = first;
    colors[n - 1] = last;
    float s[5], e[5];
    first->getCyan(&s[0], &s[1], &s[2], &s[3], &s[4]);
    last->getCyan(&e[0], &e[1], &e[2], &e[3], &e[4]);
    const RampCurveAt curve(f, n);
    for (int i = 1; i < n - 1; ++i) {
        const float w = curve(i);
        float c[5];
        for (int k = 0; k < 5; ++k)
            c[k] = s[k] + (e[k] - s[k]) * w;
        colors[i] = Color::deviceCMYK(c[0], c[1], c[2], c[3], c[4]);
    }
}

void fillFloatRamp(float* values, int n, float start, float end, int method)
{
    const Interpolator f = interpolatorFor(method);
    if (!f || !values || n < 1)
        return;
    if (method != 1) {
        fillFloatArrayWithFunction(f, values, n, start, end);
        return;
    }
    fillFloatArrayWithFunction(f, values, (n + 1) / 2, start, end);
    mirror(values, n);
}

void fillColorRamp(Ref<Color>* colors, int n, const Ref<Color>& start, const Ref<Color>& end, int method)
{
    const Interpolator f = interpolatorFor(method);
    if (!f || !colors || n < 1 || !start || !end)
        return;
    if (method != 1) {
        fillColorArrayWithFunction(f, colors, n, start, end);
        return;
    }
    fillColorArrayWithFunction(f, colors, (n + 1) / 2, start, end);
    mirror(colors, n);
}

bool isCMYK(const Color& color)
{
    const Ref<Color> cmyk = color.toCMYK();
    if (!cmyk)
        return false;
    float c[5];
    cmyk->getCyan(&c[0], &c[1], &c[2], &c[3], &c[4]);
    const Ref<Color> made = Color::deviceCMYK(c[0], c[1], c[2], c[3], c[4]);
    return color.isEqual(made.get());
}

Ref<Color> VDCMYKColor(const Color& color)
{
    const Ref<Color> cmyk = color.toCMYK();
    if (!cmyk) {
        qWarning("Couldn't convert color to CMYK, returning a BLACK");
        return Color::deviceCMYK(0, 0, 0, 1, 1);
    }
    float c[5];
    cmyk->getCyan(&c[0], &c[1], &c[2], &c[3], &c[4]);
    return Color::deviceCMYK(c[0], c[1], c[2], c[3], c[4]);
}
