#include "platform/foundation/Value.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/TypeSequence.h"
#include "platform/foundation/Unarchiver.h"

QUILLO_DEFINE_NAMED_CLASS(Value, Object, "NSValue")
QUILLO_ARCHIVABLE(Value, 0)

Value::Value(QByteArray objCType, std::vector<ArchiveValue> values)
    : objCType_(std::move(objCType)), values_(values.begin(), values.end())
{
}

bool Value::isHeldType(const QByteArray& type)
{
    if (type.size() == 1)
        return TypeSequence::isIntegerCode(type[0]) || TypeSequence::isRealCode(type[0]);
    TypeSequence sequence;
    if (type.isEmpty() || !sequence.parse(type, nullptr) || sequence.isEmpty())
        return false;
    std::size_t count = 0;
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
    QByteArray type;
    coder.decodeValues("*", &type);
    if (!isHeldType(type))
        coder.raiseDamaged(QStringLiteral("a value of type \"%1\" cannot be read").arg(QString::fromLatin1(type.left(64))));
    objCType_ = type;
    values_.clear();
    if (type.size() == 1) {
        values_.append(coder.decodeValue(type[0]));
        return;
    }
    for (ArchiveValue& value : coder.decodeValueList(type.constData()))
        values_.append(std::move(value));
}
