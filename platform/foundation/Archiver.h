#pragma once
#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

class Object;
class Class;

// Writes a typed stream (streamer version 4, "streamtyped", system 1000), byte-compatible with the
// original platform's archiver. Values are written in groups: one type string and one value per type
// character, so encodeValues("ffff", x, y, w, h) is one group of four floats. Structs stand for their
// fields in order; a byte array "[Nc]" takes one QByteArray of exactly N bytes; an array of another
// type takes one argument per element.
//
// Argument types per type character (passed by value):
//   c C s S i I l L q Q   any integer type (stored in the character's width, as a C cast would)
//   f d                   float or double (a whole number is written as an integer, as the platform does)
//   *                     const char* or QByteArray; a null pointer or null QByteArray is nil
//   + % :                 QByteArray (a null one is nil for % and :)
//   @                     const Object*, or Ref<T>
//   #                     const Class*
//
// Objects are numbered by address; the archiver keeps every object it numbered alive until it is
// destroyed, so a temporary passed to encodeObject cannot be mistaken for a later one.
class Archiver {
public:
    enum class ByteOrder { LittleEndian, BigEndian };

    explicit Archiver(ByteOrder order = ByteOrder::LittleEndian);
    ~Archiver();
    Archiver(const Archiver&) = delete;
    Archiver& operator=(const Archiver&) = delete;

    template <class... Args>
    void encodeValues(const char* types, const Args&... args)
    {
        if constexpr (sizeof...(Args) == 1 && (isPlainScalar<Args> && ...)) {
            // Most groups are one number or string: written without making an ArchiveValue.
            if (types && types[0] && !types[1]) {
                (encodeSingle(types, args), ...);
                return;
            }
        }
        if constexpr (sizeof...(Args) == 0) {
            encodeValueArray(types, nullptr, 0);
        } else {
            const ArchiveValue values[] = {ArchiveValue::from(args)...};
            encodeValueArray(types, values, sizeof...(Args));
        }
    }
    void encodeValueList(const char* types, const std::vector<ArchiveValue>& values)
    {
        encodeValueArray(types, values.data(), values.size());
    }
    void encodeValueArray(const char* types, const ArchiveValue* values, std::size_t count);

    // One "@" group.
    void encodeObject(const Object* object);
    template <class T>
    void encodeObject(const Ref<T>& object) { encodeObject(static_cast<const Object*>(object.get())); }
    // Writes a root object: the same bytes as encodeObject; the graph of a root shares one numbering
    // with everything else written to this archiver.
    void encodeRootObject(const Object* object);
    template <class T>
    void encodeRootObject(const Ref<T>& object) { encodeRootObject(static_cast<const Object*>(object.get())); }

    // An array of count elements of one type, written as one group "[Nt]". Elements lie as C lays
    // out an array of that type; "@" elements are Ref<Object> or Object* (one pointer each).
    void encodeArrayOfObjCType(const char* type, int count, const void* elements);
    void encodeBytes(const QByteArray& bytes);  // "[Nc]" of the bytes

    void encodeRect(const NSRect& rect);
    void encodeSize(const NSSize& size);
    void encodePoint(const NSPoint& point);

    // Convenience for strings held as objects: writes an "@" group with an NSString, or nil.
    void encodeString(const QString& string, bool isNil = false);

    QByteArray archiverData() const;
    static QByteArray archivedDataWithRootObject(const Object* root);
    // Writes atomically (beside the target, then renamed over it).
    static bool archiveRootObjectToFile(const Object* root, const QString& path);

private:
    template <class T>
    static constexpr bool isPlainScalar = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, QByteArray>;

    template <class T>
    void encodeSingle(const char* type, const T& value)
    {
        if constexpr (std::is_same_v<T, QByteArray>)
            encodeSingleBytes(type, value);
        else if constexpr (std::is_floating_point_v<T>)
            encodeSingleReal(type, double(value));
        else if constexpr (std::is_same_v<T, bool>)
            encodeSingleInteger(type, value ? 1 : 0);
        else if constexpr (std::is_enum_v<T> || std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t))
            encodeSingleInteger(type, std::int64_t(value));
        else
            encodeGeneral(type, ArchiveValue::from(value));
    }
    // One group of one value, its type a single character; a value the type does not take directly
    // goes the general way, with its checks.
    void encodeSingleInteger(const char* type, std::int64_t value);
    void encodeSingleReal(const char* type, double value);
    void encodeSingleBytes(const char* type, const QByteArray& value);
    void encodeGeneral(const char* type, const ArchiveValue& value) { encodeValueArray(type, &value, 1); }

    struct Impl;
    Impl* impl_;
    friend struct ArchiverAccess;
};

// Classes override Object::encodeWithCoder and Object::initWithCoder; nothing else is needed here.
