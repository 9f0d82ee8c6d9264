#include "platform/appkit/text/RTFWriter.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QList>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct Tables {
    QStringList fonts;
    QList<Ref<Color>> colors;  // index 0 of the written table is the automatic colour

    int fontIndex(const QString& name)
    {
        qsizetype i = fonts.indexOf(name);
        if (i < 0) {
            fonts.append(name);
            i = fonts.size() - 1;
        }
        return int(i);
    }

    // Returns 0 for no colour and otherwise the list position plus one: the first colour added
    // gets 1. Equal colours share an entry even when they are different objects.
    int colorIndex(const Ref<Color>& color)
    {
        if (!color)
            return 0;
        for (int i = 0; i < colors.size(); ++i)
            if (colors[i]->isEqual(color.get()))
                return i + 1;
        colors.append(color);
        return int(colors.size());
    }
};

int channel(float value)
{
    // Clamped before rounding, so an out-of-range component still gives a valid byte; 0.5 becomes
    // 128.
    return int(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// Font names are written as they are, with the characters RTF reserves left out.
QByteArray fontNameBytes(const QString& name)
{
    QByteArray bytes = Windows1252Encoding::encode(name);
    // A semicolon left in a name would end its table entry early, and a brace or backslash would
    // be read as RTF syntax.
    bytes.replace(';', "").replace('{', "").replace('}', "").replace('\\', "");
    return bytes;
}

void appendCharacter(QByteArray& out, QChar c)
{
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
        out += '\\';
        out += char(u);
    } else if (u == '\t') {
        out += "\\tab ";
    } else if (u >= 0x20 && u < 0x80) {
        out += char(u);
    } else if (u < 0x20) {
        // Other control characters have no place in RTF text and are dropped; write handles the
        // line break before it gets here.
        return;
    } else if (const char b = Windows1252Encoding::byteForCharacter(u); b != '?') {
        out += "\\'" + QByteArray::number(static_cast<unsigned char>(b), 16).rightJustified(2, '0');
    } else {
        out += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
    }
}

const char* alignmentWord(int alignment)
{
    switch (alignment) {
    case TextAttributes::Right: return "\\qr";
    case TextAttributes::Center: return "\\qc";
    case TextAttributes::Justified: return "\\qj";
    default: return "\\ql";
    }
}

QByteArray twips(float points)
{
    return QByteArray::number(std::lround(double(points) * 20));
}

// A paragraph's alignment, then its indents and tab stops where it has them.
QByteArray paragraphWords(const TextAttributes& a)
{
    QByteArray words = QByteArray("\\pard") + alignmentWord(a.alignment);
    if (a.leftIndent != 0) words += "\\li" + twips(a.leftIndent);
    // The reverse of the reader's sum: a first line at 18 with the others at 36 gives \fi-360.
    // Zero values can be left out because \pard has reset them.
    if (a.firstLineIndent != a.leftIndent) words += "\\fi" + twips(a.firstLineIndent - a.leftIndent);
    if (a.rightIndent != 0) words += "\\ri" + twips(a.rightIndent);
    for (float stop : a.tabStops) words += "\\tx" + twips(stop);
    return words;
}

// The control words that take the writer from one run's attributes to the next's.
QByteArray changes(const TextAttributes* from, const TextAttributes& to, Tables& tables)
{
    QByteArray words;
    if (!from || from->fontName != to.fontName)
        words += "\\f" + QByteArray::number(tables.fontIndex(to.fontName));
    // Sizes go out in half points, rounded: 12 becomes 24 and 12.3 becomes 25.
    if (!from || from->fontSize != to.fontSize)
        words += "\\fs" + QByteArray::number(int(std::lround(to.fontSize * 2)));
    const int color = tables.colorIndex(to.color);
    // Compares table indices, so two colour objects that are equal cause no change. The earlier
    // run's colour is already in the table, and looking it up adds nothing.
    if (!from || tables.colorIndex(from->color) != color)
        words += "\\cf" + QByteArray::number(color);
    if (!from || from->underline != to.underline)
        words += to.underline ? "\\ul" : "\\ulnone";
    if (!from || from->superscript != to.superscript)
        words += to.superscript > 0 ? "\\super" : to.superscript < 0 ? "\\sub" : "\\nosupersub";
    return words;
}

}

QByteArray RTFWriter::write(const AttributedString& text)
{
    Tables tables;
    QByteArray body;
    const QString& string = text.string();
    const TextAttributes* previous = nullptr;
    bool paragraphStart = true;
    int at = 0;
    for (const AttributedString::Run& run : text.runs()) {
        for (int i = at; i < at + run.length; ++i) {
            if (paragraphStart) {
                body += paragraphWords(run.attributes);
                paragraphStart = false;
                // The space ends the last paragraph word, which letters or digits of the text
                // could otherwise extend. The first paragraph needs none, since changes writes
                // every word for the first run and its backslash does the same.
                if (previous) body += ' ';
            }
            if (i == at) {
                const QByteArray words = changes(previous, run.attributes, tables);
                if (!words.isEmpty())
                    body += words + ' ';
                // Set only at a run's first character, so later paragraphs within the same run
                // repeat the paragraph words but not the character formatting.
                previous = &run.attributes;
            }
            if (string.at(i) == QLatin1Char('\n')) {
                body += "\\par\n";
                paragraphStart = true;
            } else {
                appendCharacter(body, string.at(i));
            }
        }
        at += run.length;
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < tables.fonts.size(); ++i)
        out += "\\f" + QByteArray::number(i) + "\\fnil " + fontNameBytes(tables.fonts[i]) + ';';
    // The lone semicolon is entry 0, the automatic colour, which is why colorIndex counts real
    // colours from 1.
    out += "}\n{\\colortbl;";
    for (const Ref<Color>& color : std::as_const(tables.colors)) {
        float r, g, b, a;
        color->getRed(&r, &g, &b, &a);
        out += "\\red" + QByteArray::number(channel(r)) + "\\green" + QByteArray::number(channel(g)) + "\\blue"
            + QByteArray::number(channel(b)) + ';';
    }
    out += "}\n" + body + "}";
    return out;
}
