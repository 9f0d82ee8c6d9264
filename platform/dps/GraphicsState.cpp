/*
 * Turns a colour of any of the three spaces into RGB held within 0 to 1, and through that into a
 * packed 32-bit pixel, so both results follow the same conversion.
 */
#include "platform/dps/GraphicsState.h"
#include <algorithm>
#include <QRgba64>

static double clampUnit(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

void PSColor::toRGB(double& r, double& g, double& b) const
{
    const double* v = components;
    switch (space) {
    case Space::Gray:
        r = g = b = clampUnit(v[0]);
        break;
    case Space::RGB:
        r = clampUnit(v[0]);
        g = clampUnit(v[1]);
        b = clampUnit(v[2]);
        break;
    case Space::CMYK:
        // Ink and black add up before the cap: c = 0.7 with k = 0.5 makes 1.2, held at 1, so red
        // is 0 and not -0.2.
        r = 1 - std::min(1.0, clampUnit(v[0]) + clampUnit(v[3]));
        g = 1 - std::min(1.0, clampUnit(v[1]) + clampUnit(v[3]));
        b = 1 - std::min(1.0, clampUnit(v[2]) + clampUnit(v[3]));
        break;
    }
}

std::uint32_t PSColor::toArgb32(double alpha) const
{
    double r, g, b;
    toRGB(r, g, b);
    // As QColor keeps a component given as a float: sixteen bits, rounded.
    auto sixteenBits = [](double v) { return quint16(qRound(float(std::clamp(v, 0.0, 1.0)) * float(USHRT_MAX))); };
    return QRgba64::fromRgba64(sixteenBits(r), sixteenBits(g), sixteenBits(b), sixteenBits(alpha)).toArgb32();
}
