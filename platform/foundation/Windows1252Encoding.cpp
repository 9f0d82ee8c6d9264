/*
 * Converts between bytes and characters by two tables: one for 0x80 to 0x9f, where the encoding
 * departs from Latin-1, and one of glyph names. There are two ways from a byte to a character.
 * unicode goes with glyphName and gives 0 where there is no glyph; decodeByte goes with
 * byteForCharacter and gives an unassigned byte the character of the same number. The functions
 * change no state.
 */
#include "platform/foundation/Windows1252Encoding.h"

// Indexed by the byte minus 0x80. A 0 marks an unassigned byte: 0x81, 0x8d, 0x8f, 0x90 and 0x9d.
static const char16_t highControlRange[32] = {
    0x20ac, 0, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017d, 0,
    0, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0, 0x017e, 0x0178};

// Glyph names for the bytes 0x20 to 0xff.
static const char* const glyphNames[224] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash",
    "zero", "one", "two", "three", "four", "five", "six", "seven",
    "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    "grave", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", ".notdef",
    "Euro", ".notdef", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", ".notdef", "Zcaron", ".notdef",
    ".notdef", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash", "emdash",
    "tilde", "trademark", "scaron", "guilsinglright", "oe", ".notdef", "zcaron", "Ydieresis",
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron",
    "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered",
    "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown",
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla",
    "Egrave", "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis",
    "Eth", "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", "multiply",
    "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", "germandbls",
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla",
    "egrave", "eacute", "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis",
    "eth", "ntilde", "ograve", "oacute", "ocircumflex", "otilde", "odieresis", "divide",
    "oslash", "ugrave", "uacute", "ucircumflex", "udieresis", "yacute", "thorn", "ydieresis"};

char16_t Windows1252Encoding::unicode(unsigned char byte)
{
    if (byte < 0x20 || byte == 0x7f)
        return 0;
    if (byte >= 0x80 && byte < 0xa0)
        return highControlRange[byte - 0x80];
    if (byte == 0xa0)
        return 0x20;
    if (byte == 0xad)
        return 0x2d;
    return byte;
}

const char* Windows1252Encoding::glyphName(unsigned char byte)
{
    // 0xff lands on index 223, the last entry, and 0x41 on index 33, "A".
    return byte < 0x20 ? ".notdef" : glyphNames[byte - 0x20];
}

char Windows1252Encoding::byteForCharacter(char16_t u)
{
    // Must come first: NUL would otherwise pass the next test and come out as a zero byte.
    if (u == 0)
        return '?';
    if (u < 0x80 || (u >= 0xa0 && u <= 0xff))
        return char(u);
    // U+20AC is found at index 0 and becomes 0x80. U+0081 equals no entry but meets the 0 at index
    // 1, so it becomes 0x81. U+0080 finds its place taken by U+20AC and ends as "?".
    for (int i = 0; i < 32; ++i)
        if (highControlRange[i] == u || (highControlRange[i] == 0 && u == 0x80 + i))
            return char(0x80 + i);
    return '?';
}

QByteArray Windows1252Encoding::encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Goes by UTF-16 units, so a character held as a surrogate pair becomes two "?".
    for (QChar c : text)
        bytes.append(byteForCharacter(c.unicode()));
    return bytes;
}

bool Windows1252Encoding::canEncode(const QString& text)
{
    // A "?" from byteForCharacter means failure unless the text has a real question mark there, so
    // that one is let through first. Empty text passes.
    for (QChar c : text)
        if (c.unicode() != u'?' && byteForCharacter(c.unicode()) == '?')
            return false;
    return true;
}

char16_t Windows1252Encoding::decodeByte(unsigned char byte)
{
    // Unlike in unicode, 0x81 gives U+0081 and 0xa0 stays the no-break space, so every byte but 0
    // survives decode followed by encode.
    const bool high = byte >= 0x80 && byte < 0xa0 && highControlRange[byte - 0x80] != 0;
    return high ? highControlRange[byte - 0x80] : char16_t(byte);
}

QString Windows1252Encoding::decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text.append(QChar(decodeByte(static_cast<unsigned char>(b))));
    return text;
}
