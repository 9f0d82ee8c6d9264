/*
 * Reverses the bits of 16 and 32 bit words by swapping ever larger neighbouring groups, and rounds
 * floats to int with clamping.
 */
#include "graphics/SwapBits.h"
#include <cmath>
#include <limits>

std::uint16_t VDSwapShortBitFields(std::uint16_t word)
{
    std::uint32_t w = word;
    // Single bits, pairs, nibbles, then bytes trade places: 0x0001 becomes 0x0002, 0x0008, 0x0080
    // and at last 0x8000.
    w = ((w >> 1) & 0x5555u) | ((w & 0x5555u) << 1);
    w = ((w >> 2) & 0x3333u) | ((w & 0x3333u) << 2);
    w = ((w >> 4) & 0x0F0Fu) | ((w & 0x0F0Fu) << 4);
    w = ((w >> 8) & 0x00FFu) | ((w & 0x00FFu) << 8);
    return std::uint16_t(w);
}

std::uint32_t VDSwapIntBitFields(std::uint32_t w)
{
    w = ((w >> 1) & 0x55555555u) | ((w & 0x55555555u) << 1);
    w = ((w >> 2) & 0x33333333u) | ((w & 0x33333333u) << 2);
    w = ((w >> 4) & 0x0F0F0F0Fu) | ((w & 0x0F0F0F0Fu) << 4);
    w = ((w >> 8) & 0x00FF00FFu) | ((w & 0x00FF00FFu) << 8);
    return (w >> 16) | (w << 16);
}

int VDrint(float x)
{
    // Added in double so that the largest float below 0.5 does not round up; out-of-range values clamp.
    double v = std::trunc(double(x) + 0.5);
    // Negated so that NaN, which fails the comparison, lands here too and gives 0.
    if (!(v > double(std::numeric_limits<int>::min())))
        return std::isnan(v) ? 0 : std::numeric_limits<int>::min();
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(v);
}
