#pragma once
#include "platform/appkit/Geometry.h"
#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"
#include <QByteArray>
#include <QString>
#include <vector>

class Object;
class Class;

// Reads a typed stream of either byte order. Values are read by the flattened sequence of type
// characters, so "ffff" reads one group of four or four groups of one alike. Any damage (a short
// stream, a bad tag, a count beyond the bytes left, a class that is not archivable or not expected
// where it stands, nesting too deep) raises an Exception named Exception::ArchiveInconsistency.
//
// Out-parameter types per type character: any integer type for c C s S i I l L q Q (range-checked),
// float or double for f d, QByteArray for * + % :, Ref<T> for @ (null for nil; an object that is not a
// T raises), const Class* for #.
class Unarchiver {
public:
    explicit Unarchiver(const QByteArray& data);
    ~Unarchiver();
    Unarchiver(const Unarchiver&) = delete;
    Unarchiver& operator=(const Unarchiver&) = delete;

    template <class... Args>
    void decodeValues(const char* types, Args*... out)
    {
        std::vector<ArchiveValue> values = decodeValueList(types);
        std::size_t i = 0;
        (values[i++].assignTo(out), ...);
    }
    std::vector<ArchiveValue> decodeValueList(const char* types);

    // One "@" value: null for nil.
    Ref<Object> decodeObject();
    // One "@" value that must be nil or of class T (or a subclass).
    template <class T>
    Ref<T> decodeObjectOfClass()
    {
        Ref<Object> object = decodeObject();
        if (object && !object->isKindOfClass(&T::staticClass()))
            raiseUnexpectedClass(object.get(), T::staticClass());
        return Ref<T>(static_cast<T*>(object.get()));
    }

    void decodeArrayOfObjCType(const char* type, int count, void* elements);
    QByteArray decodeBytes(int count);  // "[Nc]" of exactly count bytes

    NSRect decodeRect();
    NSSize decodeSize();
    NSPoint decodePoint();

    // An "@" value that must be nil or a string; nil reads as a null QString.
    QString decodeString();

    // The version of the named class as the stream recorded it, or -1 when the stream holds none.
    int versionForClassName(const QString& name) const;

    // Whether every byte has been read.
    bool isAtEnd() const;

    static Ref<Object> unarchiveObjectWithData(const QByteArray& data);
    static Ref<Object> unarchiveObjectWithFile(const QString& path);

    // Upper bounds that no real archive reaches; beyond them the stream counts as damaged.
    static constexpr int MaxDepth = 256;
    static constexpr qint64 MaxCount = 64 * 1024 * 1024;

    [[noreturn]] void raiseDamaged(const QString& why) const;

private:
    [[noreturn]] void raiseUnexpectedClass(const Object* object, const Class& expected) const;
    struct Impl;
    Impl* impl_;
    friend struct UnarchiverAccess;
};
