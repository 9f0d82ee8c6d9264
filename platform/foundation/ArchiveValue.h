/*
 * Carries one value between C++ types and a typed-stream group. from() picks a variant alternative
 * at compile time and widens the argument into it; the to...() accessors read it back with
 * conversion among the number kinds, and assignTo() narrows it into a caller's variable. Asking
 * for a kind the value cannot give raises ArchiveInconsistency. An empty value reads as nil for
 * strings, objects and classes, but it is not a number.
 */
#pragma once
#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <variant>

// One value of a typed-stream group as it crosses the archiver's interface: an integer, a real, a byte
// string (C strings, atoms, selectors; a null QByteArray is nil), an object or a class.
class ArchiveValue {
public:
    using Storage = std::variant<std::monostate, std::int64_t, std::uint64_t, double, QByteArray,
                                 Ref<Object>, const Class*>;

    ArchiveValue() = default;
    explicit ArchiveValue(Storage s) : value_(std::move(s)) {}

    // The order of the branches matters. Character and class pointers are tested before the
    // general pointer branch, which takes its argument for an Object. The final branch expects
    // something with get(), such as a Ref.
    template <class T>
    static ArchiveValue from(const T& v)
    {
        using U = std::decay_t<T>;
        // bool is an unsigned integral type, so without this branch it would be stored as
        // std::uint64_t by the test further down.
        if constexpr (std::is_same_v<U, bool>)
            return ArchiveValue(Storage(std::int64_t(v ? 1 : 0)));
        else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
            return ArchiveValue(Storage(std::int64_t(v)));
        else if constexpr (std::is_integral_v<U>)
            return ArchiveValue(Storage(std::uint64_t(v)));
        else if constexpr (std::is_enum_v<U>)
            return ArchiveValue(Storage(std::int64_t(v)));
        else if constexpr (std::is_floating_point_v<U>)
            return ArchiveValue(Storage(double(v)));
        else if constexpr (std::is_same_v<U, QByteArray>)
            return ArchiveValue(Storage(v));
        else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>)
            return ArchiveValue(Storage(QByteArray(v)));  // a string literal
        else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
            return ArchiveValue(Storage(v ? QByteArray(v) : QByteArray()));
        else if constexpr (std::is_same_v<U, const Class*> || std::is_same_v<U, Class*>)
            return ArchiveValue(Storage(static_cast<const Class*>(v)));
        else if constexpr (std::is_pointer_v<U>)
            return ArchiveValue(Storage(Ref<Object>(const_cast<Object*>(static_cast<const Object*>(v)))));
        else
            return ArchiveValue(Storage(Ref<Object>(const_cast<Object*>(static_cast<const Object*>(v.get())))));
    }

    const Storage& storage() const { return value_; }
    // A null QByteArray is nil, but an empty one that is not null is a real, zero-length string.
    // Numbers are not nil, zero included.
    bool isNil() const
    {
        if (auto b = std::get_if<QByteArray>(&value_)) return b->isNull();
        if (auto o = std::get_if<Ref<Object>>(&value_)) return !*o;
        if (auto c = std::get_if<const Class*>(&value_)) return !*c;
        return std::holds_alternative<std::monostate>(value_);
    }

    // An unsigned value above the signed range wraps, so 18446744073709551615 comes back as -1. A
    // real loses its fraction toward zero: -2.7 gives -2.
    std::int64_t toInt64() const
    {
        if (auto i = std::get_if<std::int64_t>(&value_)) return *i;
        if (auto u = std::get_if<std::uint64_t>(&value_)) return std::int64_t(*u);
        if (auto d = std::get_if<double>(&value_)) {
            // Written as a negated comparison so that NaN fails too. The limit lies just below
            // 2^63, beyond which the conversion would be undefined.
            if (!(std::fabs(*d) < 9.2e18)) mismatch("integer");
            return std::int64_t(*d);
        }
        mismatch("integer");
    }
    // Signed and real values take the signed route with its limits, then wrap: -1 becomes
    // 18446744073709551615.
    std::uint64_t toUInt64() const
    {
        if (auto u = std::get_if<std::uint64_t>(&value_)) return *u;
        return std::uint64_t(toInt64());
    }
    // Integers beyond 2^53 in magnitude may be rounded here, as a double cannot hold all of them
    // exactly.
    double toDouble() const
    {
        if (auto d = std::get_if<double>(&value_)) return *d;
        if (auto i = std::get_if<std::int64_t>(&value_)) return double(*i);
        if (auto u = std::get_if<std::uint64_t>(&value_)) return double(*u);
        mismatch("real");
    }
    QByteArray toBytes() const
    {
        if (auto b = std::get_if<QByteArray>(&value_)) return *b;
        if (std::holds_alternative<std::monostate>(value_)) return {};
        mismatch("string");
    }
    // The bytes without a copy, valid while this value lives; nil is a null view.
    QByteArrayView bytesView() const
    {
        if (auto b = std::get_if<QByteArray>(&value_)) return *b;
        if (std::holds_alternative<std::monostate>(value_)) return {};
        mismatch("string");
    }
    Ref<Object> toObject() const
    {
        if (auto o = std::get_if<Ref<Object>>(&value_)) return *o;
        if (std::holds_alternative<std::monostate>(value_)) return {};
        mismatch("object");
    }
    const Class* toClass() const
    {
        if (auto c = std::get_if<const Class*>(&value_)) return *c;
        if (std::holds_alternative<std::monostate>(value_)) return nullptr;
        mismatch("class");
    }

    // Stores the value into *out, converting to out's type; integers must fit.
    template <class T>
    void assignTo(T* out) const
    {
        using U = std::remove_cv_t<T>;
        // Tested before the integral branch so that a nonzero number of whatever size becomes
        // true; narrowing 256 to one byte first would give 0.
        if constexpr (std::is_same_v<U, bool>) {
            *out = toInt64() != 0;
        } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
            using I = std::conditional_t<std::is_enum_v<U>, std::underlying_type<U>, std::type_identity<U>>;
            using V = typename I::type;
            // Unsigned values are compared in unsigned arithmetic, since a large one would look
            // negative after toInt64(). For example, 200 fits a std::uint8_t but raises for a
            // std::int8_t, whose maximum is 127.
            if (std::holds_alternative<std::uint64_t>(value_)) {
                std::uint64_t u = std::get<std::uint64_t>(value_);
                if (u > std::uint64_t(std::numeric_limits<V>::max())) mismatch("integer in range");
                *out = U(V(u));
            } else {
                // Reals arrive here as well and are truncated first. With an unsigned target, -1
                // stored into a 16-bit field becomes 65535.
                std::int64_t i = toInt64();
                if constexpr (std::is_unsigned_v<V>) {
                    // A signed value read into an unsigned field keeps its bit pattern of that width.
                    *out = U(V(i));
                } else {
                    // A signed target must hold the value exactly: 40000 raises for a 16-bit field
                    // instead of turning into -25536.
                    if (i < std::int64_t(std::numeric_limits<V>::min()) || i > std::int64_t(std::numeric_limits<V>::max()))
                        mismatch("integer in range");
                    *out = U(V(i));
                }
            }
        } else if constexpr (std::is_floating_point_v<U>) {
            *out = U(toDouble());
        } else if constexpr (std::is_same_v<U, QByteArray>) {
            *out = toBytes();
        } else if constexpr (std::is_same_v<U, const Class*>) {
            *out = toClass();
        } else {
            // Ref<X>: the object must be nil or an X.
            using Target = std::remove_reference_t<decltype(*std::declval<U>())>;
            Ref<Object> object = toObject();
            // The class is checked first because the static_cast below does no check of its own.
            // Nil passes and leaves *out empty.
            if (object && !object->isKindOfClass(&Target::staticClass()))
                Exception::raise(Exception::ArchiveInconsistency,
                                 QStringLiteral("archive holds a %1 where a %2 belongs")
                                     .arg(object->className(), Target::staticClass().name()));
            *out = Ref<Target>(static_cast<Target*>(object.get()));
        }
    }

private:
    // Being noreturn, it lets the accessors end in a call to it without returning a value.
    [[noreturn]] static void mismatch(const char* wanted)
    {
        Exception::raise(Exception::ArchiveInconsistency, QStringLiteral("archive value is not a %1").arg(wanted));
    }
    Storage value_;
};
