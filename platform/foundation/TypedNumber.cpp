/*
 * Parses text to a finite double and narrows doubles to float or int, answering nullopt for what
 * does not fit.
 */
#include "platform/foundation/TypedNumber.h"
#include <QLocale>
#include <climits>
#include <cmath>
#include <limits>

std::optional<double> parseTypedNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> fittingFloat(double value)
{
    const double magnitude = std::fabs(value);
    // Written as a negation so that nan, which fails every comparison, is refused too.
    if (!(magnitude <= std::numeric_limits<float>::max())) return std::nullopt;
    if (magnitude != 0 && magnitude < std::numeric_limits<float>::min()) return std::nullopt;
    return float(value);
}

std::optional<int> fittingInt(double value)
{
    const double whole = std::trunc(value);
    // The fraction is gone already, so 2147483647.9 still fits.
    if (!(whole >= double(INT_MIN) && whole <= double(INT_MAX))) return std::nullopt;
    return int(whole);
}
