#pragma once
#include <QString>
#include <optional>

// The one reader of numbers the user types: the C locale, surrounding blanks allowed, and nothing but
// one finite number ("12pt", "", "nan" and "inf" have no value).
std::optional<double> parseTypedNumber(const QString& text);

// A number as the type it goes into, or none when it does not fit there, as a typed "nan" has none: a
// float is finite and, unless 0, no smaller than the smallest normal float (whose inverse would
// overflow); an int is within the int range, its fraction dropped.
std::optional<float> fittingFloat(double value);
std::optional<int> fittingInt(double value);
