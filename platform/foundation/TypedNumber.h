#pragma once
#include <QString>
#include <optional>

// The one reader of numbers the user types: the C locale, surrounding blanks allowed, and nothing but
// one finite number ("12pt", "", "nan" and "inf" have no value).
std::optional<double> parseTypedNumber(const QString& text);
