/*
 * Holds a C value as an object that can be compared and archived: a type encoding beside the list
 * of its scalar values. The encoding leads throughout: isEqual compares it before the values,
 * encodeWithCoder writes it ahead of them, and initWithCoder reads it first, has isHeldType check
 * it, and only then reads the values it describes.
 */
#include "platform/foundation/Value.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/TypeSequence.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <array>

QUILLO_DEFINE_NAMED_CLASS(Value, Object, "NSValue")
QUILLO_ARCHIVABLE(Value, 0)

Value::Value(QByteArray objCType, std::vector<ArchiveValue> values)
    : objCType_(std::move(objCType)), values_(values.begin(), values.end())
{
}

QByteArray Value::typeEncoding(char type)
{
    // Built once, at the first call. QByteArray shares its bytes between copies, so returning an
    // entry allocates nothing.
    static const std::array<QByteArray, 128> encodings = [] {
        std::array<QByteArray, 128> all;
        for (int c = 0; c < 128; ++c)
            all[std::size_t(c)] = QByteArray(1, char(c));
        return all;
    }();
    // A plain char may be signed; unconverted, a byte from 0x80 up could become a negative index.
    auto code = static_cast<unsigned char>(type);
    return code < 128 ? encodings[code] : QByteArray(1, type);
}

bool Value::isHeldType(QByteArrayView type)
{
    if (type.size() == 1)
        return TypeSequence::isIntegerCode(type[0]) || TypeSequence::isRealCode(type[0]);
    TypeSequence sequence;
    if (type.isEmpty() || !sequence.parse(type, nullptr) || sequence.isEmpty())
        return false;
    std::size_t count = 0;
    // Goes run by run, not field by field: each turn takes all that is left in the node. A byte
    // array counts as one value whatever its length, while "{_NSPoint=ff}" counts as 2.
    for (TypeSequence::Cursor c(&sequence); !c.atEnd(); c.take(c.leftInNode())) {
        if (!TypeSequence::isIntegerCode(c.code()) && !TypeSequence::isRealCode(c.code()))
            return false;
        count += c.isByteArray() ? 1 : std::size_t(c.leftInNode());
        if (count > MaxValues)
            return false;
    }
    return true;
}

bool Value::isEqual(const Object* other) const
{
    // A number equals only numbers (by value, see Number).
    if (!other || !other->isKindOf<Value>() || other->isKindOf<Number>() != isKindOf<Number>())
        return false;
    const Value* value = static_cast<const Value*>(other);
    if (value->objCType_ != objCType_ || value->values_.size() != values_.size())
        return false;
    for (qsizetype i = 0; i < values_.size(); ++i)
        if (!(value->values_[i].storage() == values_[i].storage()))
            return false;
    return true;
}

void Value::encodeWithCoder(Archiver& coder) const
{
    coder.encodeValues("*", objCType_);
    coder.encodeValueArray(objCType_.constData(), values_.constData(), std::size_t(values_.size()));
}

void Value::initWithCoder(Unarchiver& coder)
{
    const QByteArrayView type = coder.decodeBytesView('*');
    // Checked before any value is read, as the type decides what is decoded next; the message
    // quotes at most 64 of its bytes.
    if (!isHeldType(type))
        coder.raiseDamaged(QStringLiteral("a value of type \"%1\" cannot be read").arg(QString::fromLatin1(type.first(std::min<qsizetype>(type.size(), 64)))));
    if (!values_.isEmpty())
        values_.clear();  // clearing an empty array still reallocates it
    if (type.size() == 1) {
        objCType_ = typeEncoding(type[0]);
        values_.append(coder.decodeValue(type[0]));
        return;
    }
    objCType_ = type.toByteArray();
    for (ArchiveValue& value : coder.decodeValueList(objCType_.constData()))
        values_.append(std::move(value));
}
