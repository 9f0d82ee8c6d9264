#pragma once
#include "platform/dps/PSValue.h"
#include <QByteArray>
#include <QString>

// The pieces of PostScript text every writer of PostScript needs, all independent of the locale:
// numbers, strings, names and comment lines.
class PSSyntax {
public:
    // The shortest text that reads back as the same single-precision number: "1", "0.5", "-2.25",
    // "1e-07"; never a comma, never trailing zeros, never "-0". A number that is not finite is
    // written as 0 (callers refuse such numbers before they get here).
    static QByteArray number(double value);
    static void appendNumber(QByteArray& out, double value);

    // A string literal with its parentheses: "(a\(b\))". Parentheses and backslashes are escaped,
    // bytes outside printable ASCII are written as three-digit octal escapes.
    static QByteArray string(const QByteArray& bytes);
    static void appendString(QByteArray& out, const QByteArray& bytes);

    // Whether text may be written as a name: 1 to 127 printable ASCII characters, none of them a
    // delimiter ( ) < > [ ] { } / %, and not something that would read as a number.
    static bool isValidName(const QByteArray& name);
    static bool isValidName(const QString& name);

    // The operand as PostScript text (names written as given: callers validate them first).
    static void appendValue(QByteArray& out, const PSValue& value);

    // The lines of a comment text: split at every line break, control characters removed, empty
    // lines dropped. Each line is UTF-8.
    static QList<QByteArray> commentLines(const QString& text);
};
