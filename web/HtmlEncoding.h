#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// The string encodings an exported page can be written in, by the original platform's numbers (the
// HTMLEncoding setting): 3 EUC-JP, 4 UTF-8, 5 ISO Latin 1, 8 Shift-JIS, 9 ISO Latin 2, 10 UTF-16 and
// 11 to 15 the Windows code pages 1251, 1252, 1253, 1254 and 1250 go through iconv; every other number
// (2, the platform's default, and Symbol and non-lossy ASCII among them) is the plain writing, which is
// Windows-1252 here. A character an encoding cannot hold is written as its character reference "&#N;",
// N its Unicode value, so that no page loses a character.
// An encoding whose converter the system lacks is written in the plain form, and named so.
class HtmlEncoding {
public:
    // The charset name for the page's Content-Type: the plain writing's when the converter is missing.
    static QString charsetName(int number);
    // The text in the encoding of the number, with references for what it cannot hold; empty when the
    // system has no converter for it.
    static QByteArray encode(const QString& text, int number);
    static bool hasConverter(int number);
    // Tests: the converters of these numbers count as missing.
    static void setMissingForTesting(const QList<int>& numbers);
};
