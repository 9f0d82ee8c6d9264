/*
 * Cuts the name to length first and then replaces characters one for one, so neither pass
 * lengthens it.
 */
#include "platform/foundation/SafeFileName.h"

QString safeFileName(const QString& name, int maxLength)
{
    QString safe = name.left(maxLength);
    for (QChar& c : safe) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
                             || u == '-' || u == '.';
        if (!allowed)
            c = QLatin1Char('_');
    }
    // Replaces just the leading run of dots: "..a.b" becomes "__a.b", and ".." becomes "__" rather
    // than naming the parent folder.
    for (QChar& c : safe) {
        if (c != QLatin1Char('.'))
            break;
        c = QLatin1Char('_');
    }
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}
