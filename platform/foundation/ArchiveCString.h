#pragma once
#include <QByteArray>
#include <QString>

// Text held as a nul-terminated byte string in archives, in the platform's default C-string encoding
// (Windows-1252); characters it cannot hold become "?".
QByteArray cStringFromText(const QString& text, bool isNil);
// The same for text that is HTML: a character Windows-1252 lacks becomes its numeric character
// reference ("&#8364;" style, by code point) instead of "?".
QByteArray htmlCStringFromText(const QString& text);
QString textFromCString(const QByteArray& bytes);
