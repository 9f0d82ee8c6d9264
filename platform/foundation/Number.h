#pragma once
#include "platform/foundation/Value.h"
#include <cstdint>

// A number that keeps the type it was made with ("c" for a boolean, "i", "q", "f", "d", ...), so it
// archives to the same bytes it was read from. Archived as NSNumber (a subclass of NSValue). Numbers
// compare by value across types, as the platform's do.
class Number : public Value {
    QUILLO_CLASS(Number)
public:
    Number() = default;
    Number(char type, ArchiveValue value);

    static Ref<Number> numberWithBool(bool value);
    static Ref<Number> numberWithChar(signed char value);
    static Ref<Number> numberWithShort(short value);
    static Ref<Number> numberWithInt(int value);
    static Ref<Number> numberWithUnsignedInt(unsigned value);
    static Ref<Number> numberWithLongLong(std::int64_t value);
    static Ref<Number> numberWithUnsignedLongLong(std::uint64_t value);
    static Ref<Number> numberWithFloat(float value);
    static Ref<Number> numberWithDouble(double value);

    char type() const { return objCType_.isEmpty() ? 0 : objCType_[0]; }
    bool isReal() const { return type() == 'f' || type() == 'd'; }

    bool boolValue() const { return isReal() ? doubleValue() != 0 : value().toInt64() != 0; }
    int intValue() const { return int(longLongValue()); }
    std::int64_t longLongValue() const;
    std::uint64_t unsignedLongLongValue() const;
    float floatValue() const { return float(doubleValue()); }
    double doubleValue() const { return value().toDouble(); }

    bool isEqual(const Object* other) const override;
    QString description() const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    const ArchiveValue& value() const;
};
