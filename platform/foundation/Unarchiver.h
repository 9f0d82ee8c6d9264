#pragma once
#include "platform/foundation/ArchiveValue.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class Object;
class Class;

// Reads a typed stream of either byte order. Values are read by the flattened sequence of type
// characters, so "ffff" reads one group of four or four groups of one alike; structs stand for their
// fields, and "[Nc]" reads into one QByteArray. The tagged integer characters s S i I l L q Q read
// one another's values (range-checked on assignment), as do c and C, f and d, and the strings
// * + % :. Any damage (a short stream, a bad tag, a count beyond the bytes left, a class that is not
// archivable or not expected where it stands, nesting too deep) raises an Exception named
// Exception::ArchiveInconsistency; asking for a type string that is itself malformed raises
// Exception::InvalidArgument.
//
// Out-parameter types per type character: any integer type for c C s S i I l L q Q (range-checked),
// float or double for f d, QByteArray for * + % :, Ref<T> for @ (null for nil; an object that is not a
// T raises), const Class* for #.
//
// An object is known by its number before its initWithCoder runs, so a reference back to an object
// still being decoded (a child naming its parent) gives that object. Only an object whose class holds
// back links (Class::holdsBackLinks) may receive such a reference, and keeps it as a back link; for
// any other the stream is damaged. The depth of the object graph (an object holding one that holds
// another, by nesting or by reference) is bounded by MaxGraphDepth.
class Unarchiver {
public:
    explicit Unarchiver(const QByteArray& data);
    ~Unarchiver();
    Unarchiver(const Unarchiver&) = delete;
    Unarchiver& operator=(const Unarchiver&) = delete;

    template <class... Args>
    void decodeValues(const char* types, Args*... out)
    {
        if constexpr (sizeof...(Args) == 1) {
            if (types[0] && !types[1] && types[0] != '[' && types[0] != '{') {
                (decodeValue(types[0]).assignTo(out), ...);
                return;
            }
        }
        std::vector<ArchiveValue> values = decodeValueList(types);
        checkValueCount(types, values.size(), sizeof...(Args));
        std::size_t i = 0;
        (values[i++].assignTo(out), ...);
    }
    std::vector<ArchiveValue> decodeValueList(const char* types);
    // One value of a single scalar type character.
    ArchiveValue decodeValue(char type);
    // One value of a string type (* + % :) seen in the archive's own bytes, without a copy: valid
    // while this Unarchiver lives. Nil gives a null view.
    QByteArrayView decodeBytesView(char type);

    // One "@" value: null for nil.
    Ref<Object> decodeObject();
    // One "@" value that must be nil or of class T (or a subclass); a new object of another class is
    // refused before it is made.
    template <class T>
    Ref<T> decodeObjectOfClass()
    {
        Ref<Object> object = decodeObjectExpecting(&T::staticClass());
        return Ref<T>(static_cast<T*>(object.get()));
    }
    Ref<Object> decodeObjectExpecting(const Class* expected);
    // The same (expected may be null for any class), except that an object that does not decode is
    // read past by its structure, so that the stream stands where the next item starts: the answer is
    // then null and failure (when given) says why. A later reference to something inside it is damage.
    Ref<Object> decodeObjectOrSkip(const Class* expected, QString* failure = nullptr);
    // One "@" value that a container will own: never nil, never an object still being decoded.
    Ref<Object> decodeContainedObject();
    // One "@" value that is nil or a collection whose elements are read leniently: an element that does
    // not decode (of a class this program does not have, say) is read past and left out, and why is
    // added to skipped. Collections inside the elements are read as usual.
    Ref<Object> decodeCollectionSkippingUnreadable(QStringList* skipped);
    // One element of a collection: decodeContainedObject, except that in a collection read by
    // decodeCollectionSkippingUnreadable an element that does not decode answers null.
    Ref<Object> decodeElement();
    // Why each element that a lenient collection left out was left out, whole stream, in reading order.
    const QStringList& elementsLeftOut() const;
    // Whether object's initWithCoder is still running (a reference to it closes a cycle).
    bool isBeingDecoded(const Object* object) const;

    // count elements laid out as C lays out an array of type; "@" elements are Ref<Object>.
    void decodeArrayOfObjCType(const char* type, int count, void* elements);
    QByteArray decodeBytes(int count);  // "[Nc]" of exactly count bytes

    NSRect decodeRect();
    NSSize decodeSize();
    NSPoint decodePoint();

    // An "@" value that must be nil or a string; nil reads as a null QString.
    QString decodeString();

    // The version of the named class as the stream recorded it, or -1 when the stream holds none.
    int versionForClassName(const QString& name) const;

    // At the top level, whether every byte has been read; inside an object's initWithCoder, whether
    // that object has no more values.
    bool isAtEnd() const;
    qint64 bytesLeft() const;
    // Raises unless 0 <= count <= MaxCount and count values can still follow.
    void checkCount(qint64 count) const;

    static Ref<Object> unarchiveObjectWithData(const QByteArray& data);
    // Null when the file cannot be read; raises when it is damaged.
    static Ref<Object> unarchiveObjectWithFile(const QString& path);

    // Upper bounds that no real archive reaches; beyond them the stream counts as damaged.
    static constexpr int MaxDepth = 256;
    static constexpr int MaxGraphDepth = 512;
    static constexpr qint64 MaxCount = 64 * 1024 * 1024;

    [[noreturn]] void raiseDamaged(const QString& why) const;

private:
    [[noreturn]] void raiseUnexpectedClass(const Object* object, const Class& expected) const;
    static void checkValueCount(const char* types, std::size_t found, std::size_t wanted);
    struct Impl;
    Impl* impl_;
    friend struct UnarchiverAccess;
};
