#pragma once
#include <QByteArray>
#include <QString>
#include <cmath>
#include <vector>

// One PostScript operand as a drawing context sends it: a number, a boolean, a string, a name or an
// array of numbers. Strings are bytes (the characters a font's encoding maps to glyphs).
class PSValue {
public:
    enum class Type { Integer, Real, Boolean, String, LiteralName, ExecutableName, NumberArray };

    PSValue(int value) : type_(Type::Integer), number_(value) {}
    PSValue(double value) : type_(Type::Real), number_(value) {}
    PSValue(bool value) : type_(Type::Boolean), number_(value ? 1 : 0) {}
    PSValue(const char*) = delete; // a C string is a string or a name: say which

    static PSValue string(const QByteArray& bytes) { return PSValue(Type::String, bytes); }
    static PSValue literalName(const QByteArray& name) { return PSValue(Type::LiteralName, name); }
    static PSValue executableName(const QByteArray& name) { return PSValue(Type::ExecutableName, name); }
    static PSValue numbers(std::vector<double> values)
    {
        PSValue v(Type::NumberArray, {});
        v.array_ = std::move(values);
        return v;
    }

    Type type() const { return type_; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    double number() const { return number_; }
    int integer() const { return int(number_); }
    bool boolean() const { return number_ != 0; }
    const QByteArray& bytes() const { return bytes_; }
    const std::vector<double>& array() const { return array_; }

    // Whether every number in the value is finite (strings, names and booleans always are).
    bool isFinite() const;

private:
    PSValue(Type type, const QByteArray& bytes) : type_(type), bytes_(bytes) {}

    Type type_;
    double number_ = 0;
    QByteArray bytes_;
    std::vector<double> array_;
};

inline bool PSValue::isFinite() const
{
    if (type_ == Type::NumberArray) {
        for (double x : array_)
            if (!std::isfinite(x))
                return false;
        return true;
    }
    return std::isfinite(number_);
}
