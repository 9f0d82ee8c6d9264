// Page encodings through iconv; Windows-1252 for the plain writing.
#include "web/HtmlEncoding.h"
#include <QList>
#include <QSet>
#include <cerrno>
#include <iconv.h>
#include <memory>

namespace {

// Null means the number has no converter of its own; openConverter and charsetName then both fall
// back to Windows-1252, and they must keep agreeing on that.
const char* iconvName(int number)
{
    switch (number) {
    case 3: return "EUC-JP";
    case 4: return "UTF-8";
    case 5: return "ISO-8859-1";
    case 8: return "SHIFT_JIS";
    case 9: return "ISO-8859-2";
    case 10: return "UTF-16LE";
    case 11: return "CP1251";
    case 12: return "CP1252";
    case 13: return "CP1253";
    case 14: return "CP1254";
    case 15: return "CP1250";
    default: return nullptr;
    }
}

struct IconvCloser {
    void operator()(void* handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

// Shared by the whole process, so a test's setting lasts until it is replaced.
QSet<int>& missingForTesting()
{
    static QSet<int> numbers;
    return numbers;
}

Converter openConverter(int number)
{
    const char* name = iconvName(number);
    if (name && missingForTesting().contains(number))
        return nullptr;
    // iconv_open takes the target first, then the source. Its failure value is -1, not null, and
    // is turned into null so that the deleter never closes it.
    iconv_t handle = iconv_open(name ? name : "CP1252", "UTF-8");
    return Converter(handle == iconv_t(-1) ? nullptr : handle);
}

// Converts one piece of UTF-8; false when iconv refuses a character.
bool convertPiece(iconv_t converter, const QByteArray& utf8, QByteArray& out)
{
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    // Four output bytes for each input byte plus 16 leaves room for these encodings: 3 bytes of
    // UTF-8 get 28.
    QByteArray buffer(qsizetype(inLeft) * 4 + 16, Qt::Uninitialized);
    char* outPointer = buffer.data();
    size_t outLeft = size_t(buffer.size());
    if (iconv(converter, &in, &inLeft, &outPointer, &outLeft) == size_t(-1))
        return false;
    // Appended only after success, so a refused piece leaves out unchanged. outLeft is the unused
    // part: 26 left of 28 means 2 bytes.
    out.append(buffer.constData(), buffer.size() - qsizetype(outLeft));
    return true;
}

// Decimal form: the euro sign, U+20AC, becomes "&#8364;".
QString characterReference(char32_t c) { return QStringLiteral("&#%1;").arg(uint(c)); }

}

bool HtmlEncoding::hasConverter(int number) { return bool(openConverter(number)); }

// Replaces the earlier set; an empty list clears it.
void HtmlEncoding::setMissingForTesting(const QList<int>& numbers)
{
    missingForTesting() = QSet<int>(numbers.begin(), numbers.end());
}

QString HtmlEncoding::charsetName(int number)
{
    const char* name = iconvName(number);
    if (!name || !hasConverter(number))
        return QStringLiteral("windows-1252");
    // Named without its byte order, which the mark written by encode tells.
    if (number == 10)
        return QStringLiteral("utf-16");
    // "CP1251" becomes "windows-1251", while "SHIFT_JIS" is merely lowered.
    return QString::fromLatin1(name).toLower().replace(QLatin1String("cp"), QLatin1String("windows-"));
}

// Empty text gives an empty result, except in UTF-16, where the mark remains.
QByteArray HtmlEncoding::encode(const QString& text, int number)
{
    Converter converter = openConverter(number);
    if (!converter)
        return {};
    auto* handle = static_cast<iconv_t>(converter.get());
    // UTF-16 starts with its byte-order mark.
    const QByteArray start = number == 10 ? QByteArray("\xFF\xFE", 2) : QByteArray();
    QByteArray out = start;
    // Character by character only where a piece is refused: most pages convert in one go.
    if (convertPiece(handle, text.toUtf8(), out))
        return out;
    out = start;
    // Returns the converter to its initial state after the refused attempt, before it is used
    // again.
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    // UCS-4 joins surrogate pairs, so a character such as U+1F600 yields one reference,
    // "&#128512;", not two halves.
    for (char32_t c : text.toUcs4()) {
        const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
        if (!convertPiece(handle, utf8, out))
            convertPiece(handle, characterReference(c).toUtf8(), out);
    }
    return out;
}
