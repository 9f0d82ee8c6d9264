#pragma once
#include "platform/appkit/text/AttributedString.h"
#include <QByteArrayView>

// Reads RTF into rich text: control words, groups, the font and colour tables, Windows-1252 bytes
// and \uN escapes, paragraphs with their alignment, and character formatting (font, size, bold and
// italic as the standard faces' traits, colour, underline, super- and subscript). Destinations it does
// not know are skipped. The reader is bounded for text from outside: the input's size, group nesting,
// table sizes, runs and text length have a ceiling; input that is damaged or goes past one gives what
// was read so far, with complete() false, and pastLimits() tells the second case, which callers
// refuse.
class RTFReader {
public:
    struct Limits {
        qsizetype maxBytes = 16 * 1024 * 1024;
        int maxDepth = 200;
        int maxTableEntries = 4096;
        int maxFonts = 256;
        int maxRuns = 200000;
        int maxLength = 4 * 1024 * 1024;
    };

    static bool isRTF(QByteArrayView data) { return data.startsWith("{\\rtf"); }

    explicit RTFReader(const Limits& limits) : limits_(limits) {}
    RTFReader() : RTFReader(Limits{}) {}
    AttributedString read(QByteArrayView rtf);
    bool complete() const { return complete_; }
    bool pastLimits() const { return pastLimits_; }

    // Bytes that are not RTF: text up to the first NUL or the end, in Windows-1252.
    static AttributedString readPlainText(QByteArrayView bytes, const TextAttributes& attributes);

private:
    Limits limits_;
    bool complete_ = true;
    bool pastLimits_ = false;
};
