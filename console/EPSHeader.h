#pragma once
#include "platform/foundation/Geometry.h"
#include <QDateTime>
#include <QString>

// The EPS header the console puts before a code window's text, and the test whether a text already
// begins like a conforming PostScript file.
class EPSHeader {
public:
    // Whether characters 1 to 9 are "!PS-Adobe" (the first character is not looked at).
    static bool looksConforming(const QString& code);
    // The ten comment lines and an empty line: the title and the user lose their control characters, so
    // that a line end in a file name cannot break the header; the box's numbers are cut toward zero.
    static QString text(const QString& title, const QString& dateText, const QString& user, NSRect box);
    // "Thu Dec  3 09:05:07 2026" and a line end: names in English, the day padded with a blank.
    static QString dateText(const QDateTime& time);
    static QString withoutControlCharacters(const QString& text);
};
