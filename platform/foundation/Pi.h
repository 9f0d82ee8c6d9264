#pragma once
#include <numbers>

// Pi in the two precisions the program works out angles in.
inline constexpr double Pi = std::numbers::pi;
inline constexpr float FloatPi = std::numbers::pi_v<float>;

// Pi to seven places: the rotations and arrowheads that documents and PostScript output hold were
// worked out with it, so they keep it to stay the same to the last digit.
inline constexpr double SevenPlacePi = 3.1415927;

// Pi to four places: a scribble's arrowhead was turned with it, and keeps it for the same reason.
inline constexpr double FourPlacePi = 3.1415;
