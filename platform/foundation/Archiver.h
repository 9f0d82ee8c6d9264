#pragma once
#include "platform/appkit/Geometry.h"
#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Ref.h"
#include <QByteArray>
#include <QString>
#include <vector>

class Object;
class Class;

// Writes a typed stream (streamer version 4, "streamtyped", system 1000), byte-compatible with the
// original platform's archiver. Values are written in groups: one type string and one value per type
// character, so encodeValues("ffff", x, y, w, h) is one group of four floats.
//
// Argument types per type character (passed by value):
//   c C s S i I l L q Q   any integer type
//   f d                   float or double (a whole number is written as an integer, as the platform does)
//   *                     const char* or QByteArray; a null pointer or null QByteArray is nil
//   + % :                 QByteArray
//   @                     const Object*, or Ref<T>
//   #                     const Class*
class Archiver {
public:
    Archiver();
    ~Archiver();
    Archiver(const Archiver&) = delete;
    Archiver& operator=(const Archiver&) = delete;

    template <class... Args>
    void encodeValues(const char* types, const Args&... args)
    {
        encodeValueList(types, {ArchiveValue::from(args)...});
    }
    void encodeValueList(const char* types, const std::vector<ArchiveValue>& values);

    // One "@" group.
    void encodeObject(const Object* object);
    template <class T>
    void encodeObject(const Ref<T>& object) { encodeObject(static_cast<const Object*>(object.get())); }
    // Writes a root object: the same bytes as encodeObject; the graph of a root shares one numbering
    // with everything else written to this archiver.
    void encodeRootObject(const Object* object);
    template <class T>
    void encodeRootObject(const Ref<T>& object) { encodeRootObject(static_cast<const Object*>(object.get())); }

    // An array of count elements of one type, written as one group "[Nt]".
    void encodeArrayOfObjCType(const char* type, int count, const void* elements);
    void encodeBytes(const QByteArray& bytes);  // "[Nc]" of the bytes

    void encodeRect(const NSRect& rect);
    void encodeSize(const NSSize& size);
    void encodePoint(const NSPoint& point);

    // Convenience for strings held as objects: writes an "@" group with an NSString, or nil.
    void encodeString(const QString& string, bool isNil = false);

    QByteArray archiverData() const;
    static QByteArray archivedDataWithRootObject(const Object* root);
    static bool archiveRootObjectToFile(const Object* root, const QString& path);

private:
    struct Impl;
    Impl* impl_;
    friend struct ArchiverAccess;
};

// An object's class may archive under a substitute (a mutable array as its immutable form, say).
// Classes override Object::encodeWithCoder and Object::initWithCoder; nothing else is needed here.
