#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The byte encoding of text on the original platform's own pasteboard: ASCII below 0x80, and above it the
// platform's character set of accented letters, typographic punctuation and accents.
class NextStepEncoding {
public:
    // The Unicode character of the byte; U+FFFD for the two bytes the set leaves undefined.
    static char16_t unicode(unsigned char byte);
    static QString decode(QByteArrayView bytes);
    // A character the set lacks becomes "?".
    static QByteArray encode(QStringView text);
};
