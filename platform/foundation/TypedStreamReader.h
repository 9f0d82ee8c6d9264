#pragma once
#include "platform/foundation/ScratchArray.h"
#include "platform/foundation/TypeSequence.h"
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The token level of a typed stream: the header, head bytes, integers, reals, byte strings, the
// shared-string table, class records and the numbering that objects, classes and C strings share.
// It knows nothing of Object: the Unarchiver builds objects on it, and the ArchiveDumper walks any
// stream with it, classes it does not know included. Every read is checked against the bytes left;
// damage raises an Exception named Exception::ArchiveInconsistency.
class TypedStreamReader {
public:
    // Head bytes, read as signed bytes; any other value is a small integer on its own.
    enum Head : std::int8_t {
        Integer2 = -127,
        Integer4 = -126,
        Real = -125,
        New = -124,
        Nil = -123,
        EndOfObject = -122,
        Integer8 = -121,
    };
    // References are written as the integer number + ReferenceBase.
    static constexpr int ReferenceBase = -110;
    static constexpr int MaxClassChain = 256;

    enum class EntryKind : std::uint8_t { Object, Class, CString };
    struct ClassRecord {
        int name = -1;        // index into the shared strings
        int version = 0;
        int superclass = -1;  // entry number of the superclass, or -1 for none
    };

    // Reads and checks the header.
    explicit TypedStreamReader(const QByteArray& data);

    int streamerVersion() const { return streamerVersion_; }
    bool isBigEndian() const { return bigEndian_; }
    QByteArrayView signature() const { return bigEndian_ ? "typedstream" : "streamtyped"; }
    std::int64_t systemVersion() const { return systemVersion_; }

    qsizetype offset() const { return qsizetype(pos_ - begin_); }
    qsizetype bytesLeft() const { return qsizetype(end_ - pos_); }
    bool atEnd() const { return pos_ == end_; }

    // The reading of single bytes and small integers is inline: most values are one byte.
    std::int8_t peekHead() const
    {
        if (pos_ == end_)
            raiseEndedEarly();
        return std::int8_t(*pos_);
    }
    std::int8_t readHead()
    {
        if (pos_ == end_)
            raiseEndedEarly();
        return std::int8_t(*pos_++);
    }
    std::int64_t readInteger()
    {
        std::int8_t head = readHead();
        return head >= ReferenceBase ? head : integerAfterHead(head);
    }
    std::int64_t integerAfterHead(std::int8_t head);
    // One value of an integer type: a raw byte for c, C and B, a tagged integer otherwise.
    std::int64_t readIntegerValue(char code);
    // One value of f or d: a tagged integer or an IEEE real.
    double readRealValue(char code);
    QByteArrayView readRawBytes(std::uint64_t count);
    // An unshared byte string: its length, then the bytes.
    QByteArrayView readByteString();

    // A shared string: new (appended to the table) or a reference; -1 for nil when nilAllowed.
    int readSharedString(bool nilAllowed);
    QByteArrayView sharedString(int index) const { return strings_[std::size_t(index)]; }

    // The type string that starts a group, compiled; the compiled form is kept per shared string.
    const TypeSequence& readGroupType(QByteArrayView* text = nullptr);
    // The common group: one scalar, its type string compiled already and named by a one-byte
    // reference, with a byte left for the value. Answers its type character, the reference read; 0
    // (nothing read) for any other group.
    char readSingleCodeGroup()
    {
        if (end_ - pos_ < 2 || std::int8_t(*pos_) < ReferenceBase)
            return 0;
        std::size_t index = std::size_t(std::int8_t(*pos_) - ReferenceBase);
        if (index >= singleCodes_.size() || !singleCodes_[index])
            return 0;
        ++pos_;
        return singleCodes_[index];
    }

    // The numbering shared by objects, classes and C strings.
    int entryCount() const { return int(entries_.size()); }
    EntryKind entryKind(int number) const { return entries_[std::size_t(number)].kind; }
    // The number a reference head stands for; it must name an entry of the given kind.
    int referenceAfterHead(std::int8_t head, EntryKind kind)
    {
        std::int64_t number = (head >= ReferenceBase ? head : integerAfterHead(head)) - ReferenceBase;
        if (number < 0 || number >= std::int64_t(entries_.size()) || entries_[std::size_t(number)].kind != kind)
            raiseBadReference(number);
        return int(number);
    }
    int addObject();
    void setObjectClass(int object, int classEntry) { entries_[std::size_t(object)].data = classEntry; }
    int objectClass(int object) const { return entries_[std::size_t(object)].data; }

    // A class value: nil (-1), a reference, or new records up to a known class or nil. The entry
    // numbers of the new records are appended to *newRecords when given.
    int readClass(std::vector<int>* newRecords = nullptr)
    {
        // Most class values name a class read before by a one-byte reference.
        if (pos_ < end_ && std::int8_t(*pos_) >= ReferenceBase) {
            std::size_t number = std::size_t(std::int8_t(*pos_) - ReferenceBase);
            if (number < entries_.size() && entries_[number].kind == EntryKind::Class) {
                ++pos_;
                return int(number);
            }
        }
        return readClassRecords(newRecords);
    }
    const ClassRecord& classRecord(int entry) const { return classes_[std::size_t(entries_[std::size_t(entry)].data)]; }
    QByteArrayView className(int entry) const { return sharedString(classRecord(entry).name); }
    // The version the stream recorded for the named class, or -1.
    int versionForClassName(const QByteArray& name) const { return versions_.value(name, -1); }

    struct CString {
        QByteArrayView bytes;
        int entry = -1;   // -1 for nil
        int string = -1;  // its index among the shared strings
        bool isNew = false;
    };
    CString readCString();

    [[noreturn]] void raiseDamaged(const QString& why) const;

    // A place in the stream with the tables as they were there; rewinding forgets everything read
    // since, so that the same bytes can be read again another way.
    struct Mark {
        const char* pos;
        std::size_t strings, entries, classes;
    };
    Mark mark() const { return {pos_, strings_.size(), entries_.size(), classes_.size()}; }
    void rewind(const Mark& mark);

private:
    [[noreturn]] void raiseEndedEarly() const;
    int readClassRecords(std::vector<int>* newRecords);
    [[noreturn]] void raiseBadReference(std::int64_t number) const;
    struct Entry {
        EntryKind kind;
        int data; // class record index, shared string index, or an object's class entry
    };
    template <class T>
    T readFixed();
    void need(std::uint64_t count) const;
    void readHeader();
    int addEntry(EntryKind kind, int data);

    QByteArray data_;
    const char* begin_ = nullptr;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool bigEndian_ = false;
    int streamerVersion_ = 0;
    std::int64_t systemVersion_ = 0;
    std::vector<QByteArrayView> strings_;
    std::vector<std::unique_ptr<TypeSequence>> types_;
    std::vector<char> singleCodes_; // by shared string: the one scalar of a compiled type string, or 0
    ScratchArray<Entry> entries_{ScratchMemory::Role::ReaderEntries};
    std::vector<ClassRecord> classes_;
    QHash<QByteArray, int> versions_;
};
