/*
 * Converts text to and from archive byte strings, where a null QByteArray stands for nil and an
 * empty one for empty text.
 */
#include "platform/foundation/ArchiveCString.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QList>

QByteArray cStringFromText(const QString& text, bool isNil)
{
    if (isNil)
        return QByteArray();
    QByteArray bytes = Windows1252Encoding::encode(text);
    return bytes.isNull() ? QByteArray("") : bytes;
}

QByteArray htmlCStringFromText(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (char32_t u : text.toUcs4()) {
        const char byte = u < 0x10000 ? Windows1252Encoding::byteForCharacter(char16_t(u)) : '?';
        // A "?" that did not come from a "?" means the character has no byte: U+0416 is written as
        // "&#1046;".
        if (byte != '?' || u == '?' || u == 0)
            bytes.append(byte);
        else
            bytes.append("&#" + QByteArray::number(quint32(u)) + ';');
    }
    return bytes.isNull() ? QByteArray("") : bytes;
}

QString textFromCString(const QByteArray& bytes)
{
    return Windows1252Encoding::decode(bytes);
}
