/*
 * Turns values and object graphs into typed-stream groups, each a type string followed by its
 * values. The public encode methods check their arguments and hand over to Impl, which writes
 * through a TypedStreamWriter. Writing an object calls its encodeWithCoder with this same
 * archiver, so groups nest inside objects by recursion. Objects, classes and C strings draw their
 * numbers from one counter, and a repeated item is written as a reference to its number. The order
 * in which numbers are taken is therefore part of the output and must not change.
 */
#include "platform/foundation/Archiver.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Class.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/PointerTable.h"
#include "platform/foundation/ScratchArray.h"
#include "platform/foundation/String.h"
#include "platform/foundation/TypeLayout.h"
#include "platform/foundation/TypeSequence.h"
#include "platform/foundation/TypedStreamReader.h"
#include "platform/foundation/TypedStreamWriter.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

[[noreturn]] void raiseInvalid(const QString& why)
{
    Exception::raise(Exception::InvalidArgument, why);
}

} // namespace

// The state of one stream. The lookup tables and small caches differ in what they index, but share
// nextNumber, so a number stands for one item across all of them.
struct Archiver::Impl {
    Archiver& owner;
    TypedStreamWriter out;
    PointerTable numbers; // objects and classes
    // Elements of an unordered_map stay in place when it grows, which lets recentCStrings keep
    // pointers to them.
    std::unordered_map<std::string, int> cStrings;
    // The address is just a hint and is never read through. The entry is set whenever the address
    // is.
    struct RecentCString {
        const char* address = nullptr;
        const std::pair<const std::string, int>* entry = nullptr;
    };
    // A slot is chosen from address bits, and a later string that falls in the same slot replaces
    // the earlier one. A lost slot costs a map lookup and does not change the output.
    RecentCString recentCStrings[16];
    // These strings never enter cStrings, so no string can get a number from both tables.
    int oneByteCStrings[256]; // the number of each one-character C string written, or -1
    ScratchArray<const Object*> kept{ScratchMemory::Role::WriterKept}; // retained until the end
    int nextNumber = 0;

    Impl(Archiver& a, ByteOrder order) : owner(a), out(order == ByteOrder::BigEndian)
    {
        // Zero is a valid number, the first one given out, so unused slots need -1.
        std::fill(std::begin(oneByteCStrings), std::end(oneByteCStrings), -1);
    }
    // Balances the retains made in writeObject.
    ~Impl()
    {
        releaseAllInOrder(kept.data(), kept.size());
    }

    // The number of an object or class written before, or -1 when item is new and has been given the
    // next number.
    int numberWritten(const void* item)
    {
        // A new item is entered under nextNumber, and the counter moves on only in that case. The
        // first item gets -1 back and is stored as 0; asked about again, it gives 0.
        int found = numbers.findOrInsert(item, nextNumber);
        if (found < 0)
            ++nextNumber;
        return found;
    }

    // The classes written so far, by address: an archive names a few classes for all its objects, and
    // looking them up here keeps them out of the object table's probe runs.
    struct WrittenClass {
        const Class* c = nullptr;
        int number = -1;
    };
    WrittenClass writtenClasses[16];

    // Must not be called with null: an empty slot holds a null class and would count as a hit.
    // writeClass ends its loop before that can happen.
    int classNumberWritten(const Class* c)
    {
        // The low four bits are dropped because alignment makes them vary little, which would
        // crowd the classes into a few slots.
        WrittenClass& cached = writtenClasses[(reinterpret_cast<std::uintptr_t>(c) >> 4) % std::size(writtenClasses)];
        if (cached.c == c)
            return cached.number;
        int found = numberWritten(c);
        // For a new class numberWritten has already advanced the counter, so the number just given
        // is nextNumber - 1. The slot keeps that number while the caller still gets -1, which
        // tells it to write the class record.
        cached = WrittenClass{c, found >= 0 ? found : nextNumber - 1};
        return found;
    }

    // Writes the class and then its superclasses, stopping at the first one already written, whose
    // own chain is in the stream already. If another direct subclass of Object went before, Array
    // writes its own record and then one reference to Object. A chain that reaches the root, or a
    // null class, ends with Nil.
    void writeClass(const Class* c)
    {
        for (; c; c = c->superclass()) {
            int found = classNumberWritten(c);
            if (found >= 0) {
                out.writeReference(found);
                return;
            }
            out.writeHead(TypedStreamReader::New);
            out.writeSharedString(c->name().toUtf8());
            out.writeInteger(c->version());
        }
        out.writeHead(TypedStreamReader::Nil);
    }

    // The object takes its number before its class and contents are written, so a cycle leading
    // back to it finds the number and ends in a reference. An Array written first in a new
    // archiver gets 0, its class 1 and the superclass Object 2; its elements are numbered after
    // those.
    void writeObject(const Object* object)
    {
        if (!object) {
            out.writeHead(TypedStreamReader::Nil);
            return;
        }
        int found = numberWritten(object);
        if (found >= 0) {
            out.writeReference(found);
            return;
        }
        out.writeHead(TypedStreamReader::New);
        // An object not owned by any Ref (on the stack, a member) must not be released by us.
        if (object->retainCount() > 0) {
            kept.push_back(object);
            object->retain();
        }
        writeClass(object->isa());
        // This calls back into the owner, which appends the object's groups between the class and
        // the end marker. The depth of recursion follows the depth of the graph.
        object->encodeWithCoder(owner);
        out.writeHead(TypedStreamReader::EndOfObject);
    }

    // Null is written as Nil and takes no number, while an empty string is numbered like other
    // text. Three lookups run from cheap to costly: the one-character table, the address cache,
    // then the map.
    void writeCString(QByteArrayView bytes)
    {
        if (bytes.isNull()) {
            out.writeHead(TypedStreamReader::Nil);
            return;
        }
        if (bytes.size() == 1) {
            writeOneByteCString(bytes);
            return;
        }
        const std::string_view text(bytes.data(), std::size_t(bytes.size()));
        // Most C strings are type encodings whose bytes many values share: found by address first.
        RecentCString& recent = recentCStrings[(reinterpret_cast<std::uintptr_t>(bytes.data()) >> 3) % std::size(recentCStrings)];
        // The same buffer may hold other text by now, so the bytes are compared as well as the
        // address. Null was handled above, so an empty slot cannot match.
        if (recent.address == bytes.data() && recent.entry->first == text) {
            out.writeReference(recent.entry->second);
            return;
        }
        // The key is built only after the cache misses, which spares repeated strings an
        // allocation.
        std::string key(text);
        auto found = cStrings.find(key);
        if (found != cStrings.end()) {
            recent = RecentCString{bytes.data(), &*found};
            out.writeReference(found->second);
            return;
        }
        out.writeHead(TypedStreamReader::New);
        // The find above failed, so the emplace surely inserts and the number taken here is used.
        // The text is written from bytes, since key has been moved from.
        recent = RecentCString{bytes.data(), &*cStrings.emplace(std::move(key), nextNumber++).first};
        out.writeSharedString(bytes);
    }

    // An integer under an integer or real type character.
    void writeNumber(char code, std::int64_t value)
    {
        // Narrows to the width of the type character, and unsigned types go out as the signed
        // value with the same bits. Under 'S', 40000 is written as -25536; under 'I', 3000000000
        // is written as -1294967296. The default branch serves 'q' and 'Q' at full width.
        switch (code) {
        case 'c': case 'C': case 'B':
            out.writeByte(std::uint8_t(value));
            break;
        case 's': case 'S':
            out.writeInteger(std::int16_t(value));
            break;
        case 'i': case 'I': case 'l': case 'L':
            out.writeInteger(std::int32_t(value));
            break;
        case 'f': case 'd':
            out.writeReal(code, double(value));
            break;
        default:
            out.writeInteger(value);
        }
    }

    // Bytes under a string type character (* + % :).
    void writeBytes(char code, QByteArrayView bytes)
    {
        // Of these types only '*' takes part in the numbering. The others leave nextNumber alone,
        // so treating them alike would shift the later references.
        switch (code) {
        case '*':
            writeCString(bytes);
            break;
        case '+':
            out.writeByteString(bytes);
            break;
        default:
            if (bytes.isNull())
                out.writeHead(TypedStreamReader::Nil);
            else
                out.writeSharedString(bytes);
        }
    }

    // The type encoding of every number is one character: numbered by that character alone.
    void writeOneByteCString(QByteArrayView bytes)
    {
        // The cast matters where char is signed: the byte 0xE9 would otherwise be a negative
        // index.
        int& number = oneByteCStrings[std::uint8_t(bytes[0])];
        if (number >= 0) {
            out.writeReference(number);
            return;
        }
        out.writeHead(TypedStreamReader::New);
        number = nextNumber++;
        out.writeSharedString(bytes);
    }

    // The accessors of ArchiveValue do the conversion and raise if the value is of the wrong kind.
    // Codes that stand for no single value end in the default branch.
    void writeValue(char code, const ArchiveValue& value)
    {
        switch (code) {
        case 'c': case 'C': case 'B':
        case 's': case 'S': case 'i': case 'I': case 'l': case 'L': case 'q': case 'Q':
            writeNumber(code, value.toInt64());
            break;
        case 'f': case 'd':
            out.writeReal(code, value.toDouble());
            break;
        case '*': case '+': case '%': case ':':
            writeBytes(code, value.bytesView());
            break;
        case '@':
            writeObject(value.toObject().get());
            break;
        case '#':
            writeClass(value.toClass());
            break;
        default:
            raiseInvalid(QStringLiteral("type character '%1' cannot be written").arg(QLatin1Char(code)));
        }
    }

    // The count is part of the type string already written, so bytes of another length would put
    // all that follows out of step. Nil counts as zero bytes.
    void writeByteArray(std::uint64_t count, const ArchiveValue& value)
    {
        QByteArray bytes = value.toBytes();
        if (std::uint64_t(bytes.size()) != count)
            raiseInvalid(QStringLiteral("byte array of %1 bytes given %2").arg(count).arg(bytes.size()));
        out.writeRawBytes(bytes);
    }

    // How many arguments a sequence takes: one per leaf, one per byte array.
    static std::size_t valuesTaken(const TypeSequence& sequence)
    {
        std::size_t n = 0;
        // Steps over whole runs, so a long array costs no more to count than a short one.
        // "{_NSSize=ff}" takes 2 values, "[3i]" takes 3 and "[4c]" takes 1.
        for (TypeSequence::Cursor c(&sequence); !c.atEnd(); c.take(c.leftInNode()))
            n += c.isByteArray() ? 1 : std::size_t(c.leftInNode());
        return n;
    }

    void writeGroup(const char* types, const ArchiveValue* values, std::size_t count)
    {
        // A lone scalar character needs no parsing. Both paths write the same bytes for it: the
        // type string, then the value.
        if (types && types[0] && !types[1] && TypeSequence::isScalarCode(types[0])) {
            const QByteArrayView text(types, 1);
            if (count != 1)
                raiseInvalid(QStringLiteral("type \"%1\" takes 1 value, %2 given").arg(types).arg(count));
            out.writeSharedString(text);
            writeValue(text[0], values[0]);
            return;
        }
        const QByteArrayView text(types);
        TypeSequence sequence;
        QString why;
        if (!sequence.parse(text, &why))
            raiseInvalid(why);
        // Syntax and count are checked before the first byte goes out, so a call refused here
        // leaves the stream as it was.
        std::size_t wanted = valuesTaken(sequence);
        if (wanted != count)
            raiseInvalid(QStringLiteral("type \"%1\" takes %2 values, %3 given").arg(types).arg(wanted).arg(count));
        out.writeSharedString(text);
        std::size_t i = 0;
        // This walk takes values by the same rule as valuesTaken, one per leaf or byte array, so i
        // stays within count.
        for (TypeSequence::Cursor c(&sequence); !c.atEnd();) {
            if (c.isByteArray()) {
                writeByteArray(c.leftInNode(), values[i++]);
                c.take(c.leftInNode());
            } else {
                writeValue(c.code(), values[i++]);
                c.take(1);
            }
        }
    }

    // Writes one element straight from memory, field by field, without making ArchiveValues. The
    // widths and signs must match those of writeNumber, so that an array and single values encode
    // alike.
    void writeElement(const TypeLayout& layout, const char* element)
    {
        for (const TypeLayout::Field& f : layout.fields()) {
            const char* p = element + f.offset;
            // The argument supplies just the type. Copying the bytes avoids assumptions about
            // alignment and about the type of the caller's memory.
            auto load = [p](auto sample) {
                decltype(sample) v;
                std::memcpy(&v, p, sizeof v);
                return v;
            };
            switch (f.code) {
            case 'c': case 'C': case 'B': out.writeByte(std::uint8_t(*p)); break;
            case 's': out.writeInteger(load(std::int16_t())); break;
            case 'S': out.writeInteger(std::int16_t(load(std::uint16_t()))); break;
            // An 'l' is four bytes in the caller's memory too, even on platforms where a C long
            // has eight.
            case 'i': case 'l': out.writeInteger(load(std::int32_t())); break;
            case 'I': case 'L': out.writeInteger(std::int32_t(load(std::uint32_t()))); break;
            case 'q': case 'Q': out.writeInteger(load(std::int64_t())); break;
            case 'f': out.writeReal('f', load(float())); break;
            case 'd': out.writeReal('d', load(double())); break;
            case '@': writeObject(load(static_cast<const Object*>(nullptr))); break;
            case '#': writeClass(load(static_cast<const Class*>(nullptr))); break;
            }
        }
    }
};

Archiver::Archiver(ByteOrder order) : impl_(new Impl(*this, order)) {}

Archiver::~Archiver() { delete impl_; }

void Archiver::encodeValueArray(const char* types, const ArchiveValue* values, std::size_t count)
{
    impl_->writeGroup(types, values, count);
}

// Integer and real types are written directly, without parsing or an ArchiveValue. Other types go
// through encodeGeneral, where the conversion raises if an integer does not suit them.
void Archiver::encodeSingleInteger(const char* type, std::int64_t value)
{
    const char code = type[0];
    if (TypeSequence::isIntegerCode(code) || TypeSequence::isRealCode(code)) {
        impl_->out.writeSharedString(QByteArrayView(type, 1));
        impl_->writeNumber(code, value);
    } else {
        encodeGeneral(type, ArchiveValue::from(value));
    }
}

void Archiver::encodeSingleReal(const char* type, double value)
{
    const char code = type[0];
    if (TypeSequence::isRealCode(code)) {
        impl_->out.writeSharedString(QByteArrayView(type, 1));
        impl_->out.writeReal(code, value);
    } else {
        // A real under an integer type arrives here and is truncated by toInt64(): 2.5 under "i"
        // is written as 2.
        encodeGeneral(type, ArchiveValue::from(value));
    }
}

void Archiver::encodeSingleBytes(const char* type, const QByteArray& value)
{
    const char code = type[0];
    if (TypeSequence::isStringCode(code)) {
        impl_->out.writeSharedString(QByteArrayView(type, 1));
        impl_->writeBytes(code, value);
    } else {
        encodeGeneral(type, ArchiveValue::from(value));
    }
}

void Archiver::encodeObject(const Object* object)
{
    impl_->out.writeSharedString("@");
    impl_->writeObject(object);
}

void Archiver::encodeRootObject(const Object* object)
{
    encodeObject(object);
}

// Type, count and pointer are checked before anything is written. Null elements are accepted for a
// count of 0, which writes the type string and no elements.
void Archiver::encodeArrayOfObjCType(const char* type, int count, const void* elements)
{
    TypeLayout layout;
    QString why;
    if (!layout.compute(type, &why))
        raiseInvalid(why);
    if (count < 0 || (count > 0 && !elements))
        raiseInvalid(QStringLiteral("array of %1 elements").arg(count));
    // The count becomes part of the type: three elements of type "i" give "[3i]".
    QByteArray types = "[" + QByteArray::number(count) + type + "]";
    impl_->out.writeSharedString(types);
    const char* p = static_cast<const char*>(elements);
    // One-byte elements go out as a single block, in the form writeByteArray gives them.
    if (layout.isByte()) {
        impl_->out.writeRawBytes(QByteArrayView(p, count));
        return;
    }
    for (int i = 0; i < count; ++i)
        impl_->writeElement(layout, p + std::size_t(i) * layout.size());
}

// Five bytes are written under "[5c]". Null and empty arrays both become "[0c]", so the difference
// between them is not kept.
void Archiver::encodeBytes(const QByteArray& bytes)
{
    impl_->out.writeSharedString("[" + QByteArray::number(bytes.size()) + "c]");
    impl_->out.writeRawBytes(bytes);
}

void Archiver::encodeRect(const NSRect& rect)
{
    // The braces add no values: the four leaves take x, y, width and height in that order, as one
    // group.
    encodeValues("{_NSRect={_NSPoint=ff}{_NSSize=ff}}", rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

void Archiver::encodeSize(const NSSize& size)
{
    encodeValues("{_NSSize=ff}", size.width, size.height);
}

void Archiver::encodePoint(const NSPoint& point)
{
    encodeValues("{_NSPoint=ff}", point.x, point.y);
}

// Makes a new String on every call. Objects are numbered by address and not by content, so equal
// texts passed twice become two objects in the stream. The temporary outlives this call because
// writeObject retains it.
void Archiver::encodeString(const QString& string, bool isNil)
{
    if (isNil)
        encodeObject(static_cast<const Object*>(nullptr));
    else
        encodeObject(makeRef<String>(string));
}

QByteArray Archiver::archiverData() const
{
    return impl_->out.data();
}

QByteArray Archiver::archivedDataWithRootObject(const Object* root)
{
    Archiver archiver;
    archiver.encodeRootObject(root);
    // The buffer can be taken out of the writer because this local archiver writes nothing more.
    return archiver.impl_->out.takeData();
}

bool Archiver::archiveRootObjectToFile(const Object* root, const QString& path)
{
    // Encoding finishes before the file is touched, so an exception from an object leaves an
    // existing file unchanged.
    QByteArray data = archivedDataWithRootObject(root);
    return AtomicFile::write(path, data);
}
