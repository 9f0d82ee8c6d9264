/*
 * Makes, reads, compares and prints numbers that carry a one-letter type code beside their value.
 * The factories fix the code, and the accessors use it to choose between real and integer
 * handling. Numbers from an archive arrive through initWithCoder, which insists on a single-letter
 * type because type() looks at the first letter only.
 */
#include "platform/foundation/Number.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/TypeSequence.h"
#include "platform/foundation/Unarchiver.h"
#include <array>
#include <cmath>

QUILLO_DEFINE_NAMED_CLASS(Number, Value, "NSNumber")
QUILLO_ARCHIVABLE(Number, 0)

namespace {

template <class T>
Ref<Number> make(char type, T value)
{
    return makeRef<Number>(type, ArchiveValue::from(value));
}

// Lives at file scope because value() returns a reference to it.
const ArchiveValue zero = ArchiveValue::from(0);

} // namespace

Number::Number(char type, ArchiveValue value)
{
    objCType_ = typeEncoding(type);  // shared bytes, as numbers read from archives have
    values_.append(std::move(value));
}

// A boolean shares the code "c" with a char and is stored as 1 or 0.
Ref<Number> Number::numberWithBool(bool value) { return make('c', value ? 1 : 0); }
Ref<Number> Number::numberWithChar(signed char value) { return make('c', value); }
Ref<Number> Number::numberWithShort(short value) { return make('s', value); }
Ref<Number> Number::numberWithInt(int value) { return make('i', value); }
Ref<Number> Number::numberWithUnsignedInt(unsigned value) { return make('I', value); }
Ref<Number> Number::numberWithLongLong(std::int64_t value) { return make('q', value); }
Ref<Number> Number::numberWithUnsignedLongLong(std::uint64_t value) { return make('Q', value); }
Ref<Number> Number::numberWithFloat(float value) { return make('f', value); }
Ref<Number> Number::numberWithDouble(double value) { return make('d', value); }

const ArchiveValue& Number::value() const
{
    // A default-made number holds no value yet and reads as 0.
    return values_.empty() ? zero : values_[0];
}

std::int64_t Number::longLongValue() const
{
    if (!isReal())
        return value().toInt64();
    double d = doubleValue();
    // The limit lies just below 2^63 (about 9.223e18), so the cast cannot overflow. NaN, infinity
    // and larger magnitudes give 0; fractions are cut towards zero, so -2.7 gives -2.
    return std::isfinite(d) && std::fabs(d) < 9.2e18 ? std::int64_t(d) : 0;
}

std::uint64_t Number::unsignedLongLongValue() const
{
    // A real goes through the signed conversion, so -1.0 wraps to 18446744073709551615.
    return isReal() ? std::uint64_t(longLongValue()) : value().toUInt64();
}

bool Number::isEqual(const Object* other) const
{
    if (!other || !other->isKindOf<Number>())
        return false;
    const Number* number = static_cast<const Number*>(other);
    // One real operand is enough to compare both as doubles, so integer 1 equals 1.0.
    if (isReal() || number->isReal())
        return doubleValue() == number->doubleValue();
    const auto& a = value().storage();
    const auto& b = number->value().storage();
    // A 64-bit unsigned value above the signed range equals only the same unsigned value.
    auto high = [](const ArchiveValue::Storage& s) {
        auto u = std::get_if<std::uint64_t>(&s);
        return u && *u > std::uint64_t(INT64_MAX);
    };
    if (high(a) || high(b))
        return high(a) && high(b) && std::get<std::uint64_t>(a) == std::get<std::uint64_t>(b);
    // Neither side is above the signed range here, so they can be compared as signed values
    // whatever their integer types.
    return value().toInt64() == number->value().toInt64();
}

QString Number::description() const
{
    // Nine and seventeen significant digits are enough to read back the same float or double; a
    // float 0.1 prints as 0.100000001.
    if (isReal())
        return QString::number(doubleValue(), 'g', type() == 'f' ? 9 : 17);
    // Unsigned types print through the unsigned accessor, so values above the signed range do not
    // come out negative.
    if (TypeSequence::isUnsignedCode(type()))
        return QString::number(unsignedLongLongValue());
    return QString::number(longLongValue());
}

void Number::initWithCoder(Unarchiver& coder)
{
    Value::initWithCoder(coder);
    // Checked after the superclass has read the type; the message quotes at most 64 bytes of it.
    if (objCType_.size() != 1)
        coder.raiseDamaged(QStringLiteral("a number of type \"%1\"").arg(QString::fromLatin1(objCType_.left(64))));
}
