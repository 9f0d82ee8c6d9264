#pragma once
#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Object.h"
#include <QByteArray>
#include <QVarLengthArray>
#include <vector>

// A value of a C type held as an object: its type encoding ("i", "{_NSPoint=ff}") and its values in
// the order of the type's scalar fields (a byte array "[Nc]" as one QByteArray). Archived as NSValue:
// a "*" group with the type encoding, then one group of that type with the values. Only numeric types
// (structs and arrays of them included) are held.
class Value : public Object {
    QUILLO_CLASS(Value)
public:
    Value() = default;
    Value(QByteArray objCType, std::vector<ArchiveValue> values);

    const QByteArray& objCType() const { return objCType_; }
    // One value is held without an allocation of its own: a number holds one.
    using Values = QVarLengthArray<ArchiveValue, 1>;
    const Values& values() const { return values_; }

    // Whether type is one a Value holds: well-formed, numeric fields only, and not too many of them.
    static bool isHeldType(QByteArrayView type);
    // The encoding of a one-character type, its bytes shared by every value of that type.
    static QByteArray typeEncoding(char type);
    static constexpr std::size_t MaxValues = 4096;

    bool isEqual(const Object* other) const override;
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    QByteArray objCType_;
    Values values_;
};
