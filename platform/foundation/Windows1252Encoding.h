#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The byte encoding of text drawn with the text fonts: Windows-1252, the platform's default C-string
// encoding. Each byte has a Unicode character (for finding the glyph in a font's character map) and a
// PostScript glyph name (for the encoding vector the PostScript writer gives re-encoded fonts).
class Windows1252Encoding {
public:
    // The Unicode character of the byte, or 0 for the five unassigned bytes and the control bytes.
    // The no-break space and the soft hyphen map to the space and the hyphen, as the vector does.
    static char16_t unicode(unsigned char byte);

    // The glyph name for the byte, ".notdef" where the byte has no glyph.
    static const char* glyphName(unsigned char byte);

    // Text to bytes and back, the five bytes Windows-1252 leaves undefined standing for themselves.
    // Characters the encoding cannot hold, and NUL, become "?".
    static char byteForCharacter(char16_t character);
    static QByteArray encode(const QString& text);
    // Whether every character of the text has a byte (NUL has none).
    static bool canEncode(const QString& text);
    static QString decode(QByteArrayView bytes);
    // The character one byte decodes to.
    static char16_t decodeByte(unsigned char byte);
};
