#include "platform/foundation/String.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

QUILLO_DEFINE_NAMED_CLASS(String, Object, "NSString")
QUILLO_ARCHIVABLE(String, 1)

bool String::isEqual(const Object* other) const
{
    if (other == this)
        return true;
    return other && other->isKindOf<String>() && static_cast<const String*>(other)->string_ == string_;
}

std::size_t String::hash() const
{
    std::size_t h = hash_.load(std::memory_order_relaxed);
    if (h == 0) {
        h = qHash(string_);
        if (h == 0)
            h = 1;
        hash_.store(h, std::memory_order_relaxed);
    }
    return h;
}

namespace {

constexpr qsizetype ShortText = 256;

// Writes text that is ASCII and short into buffer (its UTF-8 bytes), or answers false.
bool copyShortAscii(const QString& text, char* buffer)
{
    if (text.size() > ShortText)
        return false;
    const QChar* units = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (units[i].unicode() >= 0x80)
            return false;
        buffer[i] = char(units[i].unicode());
    }
    return true;
}

bool isAscii(QByteArrayView bytes)
{
    for (char byte : bytes)
        if (std::uint8_t(byte) >= 0x80)
            return false;
    return true;
}

} // namespace

void String::encodeWithCoder(Archiver& coder) const
{
    // Most strings are short ASCII: their bytes go from the stack, without a UTF-8 copy on the heap.
    char buffer[ShortText];
    if (copyShortAscii(string_, buffer))
        coder.encodeValues("+", QByteArray::fromRawData(buffer, string_.size()));
    else
        coder.encodeValues("+", string_.toUtf8());
}

void String::initWithCoder(Unarchiver& coder)
{
    const QByteArrayView bytes = coder.decodeBytesView('+');
    string_ = isAscii(bytes) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}
