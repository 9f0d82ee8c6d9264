#pragma once
#include <cstdint>

// Bit reversal of archived flag words: older archives stored bit fields in the opposite order, so bit i
// of the result is bit 15 - i (or 31 - i) of the argument.
std::uint16_t VDSwapShortBitFields(std::uint16_t word);
std::uint32_t VDSwapIntBitFields(std::uint32_t word);

// The program's own float-to-integer rounding: x + 0.5 truncated toward zero, so 2.5 gives 3, -0.7 gives
// 0 and -1.7 gives -1. (It cannot share the standard rint's name in C++, whose float overload it would
// clash with.)
int VDrint(float x);
