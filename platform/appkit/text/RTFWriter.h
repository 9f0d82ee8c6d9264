#pragma once
#include "platform/appkit/text/AttributedString.h"
#include <QByteArray>

// Writes rich text as RTF: a font table of PostScript face names, a colour table, one \pard per
// paragraph with its alignment, and the character formatting as it changes. Characters outside
// Windows-1252 are written as \uN with "?" for readers that do not know it. Links are never written.
class RTFWriter {
public:
    static QByteArray write(const AttributedString& text);
};
