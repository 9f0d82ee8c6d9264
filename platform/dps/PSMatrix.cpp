/*
 * Builds rotations, inverts matrices and measures their stretch; rotations take their cosine and
 * sine from cosSinDegrees, so quarter turns hold exact zeros and ones.
 */
#include "platform/dps/PSMatrix.h"
#include <cstdint>

void cosSinDegrees(double degrees, double& cosine, double& sine)
{
    double turns = degrees / 90;
    if (turns == std::floor(turns)) {
        static const double cosines[4] = {1, 0, -1, 0};
        // Whole turns within 2^52 are exact integers; beyond, fmod finds the quarter.
        const double reduced = std::abs(turns) < 0x1p52 ? turns : std::fmod(turns, 4);
        // The mask wraps negative angles too: -90 degrees is -1 turns, and -1 & 3 is 3, giving
        // cosine 0 and sine cosines[2] = -1.
        int quarter = int(std::int64_t(reduced) & 3);
        cosine = cosines[quarter];
        sine = cosines[(quarter + 3) % 4];
        return;
    }
    double radians = degrees * M_PI / 180;
    cosine = std::cos(radians);
    sine = std::sin(radians);
}

PSMatrix PSMatrix::rotation(double degrees)
{
    double cosine, sine;
    cosSinDegrees(degrees, cosine, sine);
    return {cosine, sine, -sine, cosine, 0, 0};
}

std::optional<PSMatrix> PSMatrix::inverted() const
{
    if (!isUsable())
        return std::nullopt;
    double det = determinant();
    PSMatrix m{d / det, -b / det, -c / det, a / det, 0, 0};
    // Needs the inverted a to d already in m, since the old translation is mapped through them and
    // negated.
    m.tx = -(tx * m.a + ty * m.c);
    m.ty = -(tx * m.b + ty * m.d);
    return m;
}

double PSMatrix::maximumScale() const
{
    // Largest singular value of the 2x2 part.
    double s = a * a + b * b + c * c + d * d;
    double det = determinant();
    double root = std::sqrt(std::max(0.0, s * s - 4 * det * det));
    return std::sqrt((s + root) / 2);
}
