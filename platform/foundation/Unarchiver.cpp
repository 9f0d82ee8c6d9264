/*
 * Rebuilds a graph of objects from a typed stream. A request first matches the type character it
 * wants against the stream's current group, then reads the value's bytes; for a new object it
 * makes an instance and runs its initWithCoder, which calls back into the same Unarchiver for its
 * own values. Impl keeps one level of state for each object being decoded and a table of objects
 * by entry number, so that later references find them. Bad content raises an exception, which
 * passes to the caller unless a lenient collection catches it, rewinds and steps over the element.
 */
#include "platform/foundation/Unarchiver.h"
#include "platform/foundation/ArchiveDumper.h"
#include "platform/foundation/ScratchArray.h"
#include "platform/foundation/Class.h"
#include "platform/foundation/String.h"
#include "platform/foundation/TypeLayout.h"
#include "platform/foundation/TypeSequence.h"
#include "platform/foundation/TypedStreamReader.h"
#include <QFile>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// For requests that make no sense in themselves, such as a malformed type string or a negative
// count. Trouble found in the stream's content goes through the reader's raiseDamaged instead.
[[noreturn]] void raiseInvalidArchive(const QString& why)
{
    Exception::raise(Exception::InvalidArgument, why);
}

QString codeText(char code) { return QString(QLatin1Char(code)); }

// Files larger than this are not archives the program wrote.
constexpr qint64 MaxFileSize = qint64(1) << 31;

} // namespace

// The state of one decoding run. It is reached again and again from nested initWithCoder calls, so
// whatever belongs to a single object is kept in its Level or its ObjectSlot.
struct Unarchiver::Impl {
    Unarchiver& owner;
    TypedStreamReader in;
    // What the reader knows of each object, by entry number.
    struct ObjectSlot {
        Object* object = nullptr; // retained by the slot
        std::uint32_t height = 0;  // the depth of its graph, once it is finished
        bool unfinished = false;   // its initWithCoder is running
    };
    // The slots lie in scratch memory that the next unarchiver of the thread reuses; only indexes
    // into them are kept, as growing moves them.
    struct ObjectSlots {
        ScratchArray<ObjectSlot> table{ScratchMemory::Role::ReaderObjects};
        ObjectSlots() = default;
        ObjectSlots(const ObjectSlots&) = delete;
        // The slots own a reference to each object in them, which has to be given back before the
        // table goes.
        ~ObjectSlots() { forget(0); }
        std::size_t size() const { return table.size(); }
        ObjectSlot& operator[](std::size_t n) { return table[n]; }
        // Only ever enlarges the table. A slot without an object stands for an entry that is no
        // object, or for one that was not made.
        void cover(std::size_t count)
        {
            if (table.size() < count)
                table.resize(count);
        }
        // Stores object in slot n, which is empty.
        void hold(std::size_t n, Object* object)
        {
            // This reference keeps the object alive for later mentions in the stream, even if the
            // class that read it drops it. forget() gives it back.
            object->retain();
            table[n].object = object;
        }
        // Empties the slots from n on, releasing their objects in order.
        void forget(std::size_t from)
        {
            constexpr std::size_t Ahead = 8;
            for (std::size_t n = from; n < table.size(); ++n) {
                // Asks for the object eight slots ahead to be brought into the cache for writing,
                // since its release comes soon.
                if (n + Ahead < table.size() && table[n + Ahead].object)
                    __builtin_prefetch(table[n + Ahead].object, 1);
                Object* object = table[n].object;
                // The slot is emptied before the release, so that it does not keep a pointer whose
                // reference has been given up.
                table[n] = ObjectSlot();
                if (object)
                    object->release();
            }
        }
    };
    ObjectSlots objects;
    // Null marks an entry that is not a class or is not resolved yet.
    std::vector<const Class*> classes;    // resolved classes, by entry number
    // What is read at each nesting level; level 0 is the top of the stream.
    struct Level {
        // Held by pointer because current points at the cursor itself, which must stay in place
        // when levels grows and moves its elements.
        std::unique_ptr<TypeSequence::Cursor> cursor; // the group being read
        const Object* object = nullptr;   // the object whose initWithCoder is running there
        std::uint32_t deepest = 0;        // the deepest graph that object read so far
    };
    // Levels deeper than depth are kept after use, so the next object at that nesting reuses their
    // cursor.
    std::vector<Level> levels;
    TypeSequence::Cursor* current = nullptr;  // levels[depth].cursor
    // Set by readObject and valid only until the next object is read. A nil leaves it as it was,
    // so callers test for nil first.
    bool lastWasUnfinished = false;       // whether the last object read is still being decoded
    std::vector<QByteArray> stringCopies; // shared strings handed out as values, by string index
    // Class versions already asked for and found: a stream never changes a version it has given, and
    // every object asks for a few, so they are answered without converting and hashing the name.
    static constexpr std::size_t KnownVersionsKept = 16;
    std::vector<std::pair<QString, int>> knownVersions;
    int depth = 0;
    // -1 matches no depth, so by default every collection is strict.
    int lenientDepth = -1;                // the nesting level whose collection skips unreadable elements
    // The list given by the caller of the innermost lenient collection, or null if it wants none.
    QStringList* skippedElements = nullptr;
    QStringList everySkippedElement;      // why each element a lenient collection left out, in order

    Impl(Unarchiver& u, const QByteArray& data) : owner(u), in(data)
    {
        levels.push_back(Level{std::make_unique<TypeSequence::Cursor>()});
        current = levels[0].cursor.get();
    }

    // Raises the maximum for the object being decoded at the current level, from which decodeBody
    // works out that object's own height.
    void noteChild(std::uint32_t height)
    {
        std::uint32_t& deepest = levels[std::size_t(depth)].deepest;
        deepest = std::max(deepest, height);
    }

    TypeSequence::Cursor& cursor() { return *current; }

    // The current group with at least one value left, reading the next group when needed.
    TypeSequence::Cursor& groupWithValues()
    {
        TypeSequence::Cursor& c = cursor();
        // A loop, because a group may be empty. Inside an object the end mark has to be noticed
        // before the next read, or it would be taken for the start of a group type.
        while (c.atEnd()) {
            if (depth > 0 && in.peekHead() == TypedStreamReader::EndOfObject)
                in.raiseDamaged(QStringLiteral("the object ends before its class read all its values"));
            c.reset(&in.readGroupType());
        }
        return c;
    }

    // The stream's type character of the next value, checked against the one asked for.
    char takeValue(char wanted)
    {
        // Consumes only the type of the value; the caller must read the value's bytes next. It
        // returns the character the stream holds, not the one wanted, because that one decides how
        // the bytes are encoded. A group of a single scalar is used up at once, so the cursor
        // stays at its end. A zero from the reader leads to the general path, which also reports
        // an object that ends too early.
        if (current->atEnd()) {
            if (char single = in.readSingleCodeGroup()) {
                if (single != wanted)
                    checkCompatible(single, wanted);
                return single;
            }
        }
        return takeValueOfGroup(wanted);
    }

    // takeValue inside a group of several values, or where the next group must be read first.
    [[gnu::noinline]] char takeValueOfGroup(char wanted)
    {
        TypeSequence::Cursor& c = groupWithValues();
        char written = c.code();
        if (written != wanted)
            checkCompatible(written, wanted);
        c.take(1);
        return written;
    }

    [[gnu::noinline]] void checkCompatible(char written, char wanted)
    {
        // Reached only when the two characters differ. Compatible pairs are let through, and
        // readValue then decodes by the written one.
        if (!TypeSequence::isCompatible(written, wanted))
            in.raiseDamaged(QStringLiteral("'%1' read where the archive holds '%2'").arg(codeText(wanted), codeText(written)));
    }

    const Class* resolveClass(int entry)
    {
        if (std::size_t(entry) < classes.size() && classes[std::size_t(entry)])
            return classes[std::size_t(entry)];
        return resolveNewClass(entry);
    }

    // A class record met for the first time: found in the registry by name, and checked.
    [[gnu::noinline]] const Class* resolveNewClass(int entry)
    {
        // Classes share their numbering with other entries, so the table is sized by the reader's
        // entry count and keeps null gaps.
        if (classes.size() <= std::size_t(entry))
            classes.resize(std::size_t(in.entryCount()), nullptr);
        const Class*& resolved = classes[std::size_t(entry)];
        QString name = QString::fromUtf8(in.className(entry));
        const Class* c = Class::named(name);
        if (!c)
            in.raiseDamaged(QStringLiteral("unknown class %1").arg(name));
        if (!c->isArchivable())
            in.raiseDamaged(QStringLiteral("class %1 may not be read from an archive").arg(name));
        // Stored only after both checks have passed, so a refused class is never served from the
        // table.
        resolved = c;
        return c;
    }

    ArchiveValue readValue(char wanted)
    {
        char written = takeValue(wanted);
        if (TypeSequence::isIntegerCode(written)) {
            std::int64_t v = in.readIntegerValue(written);
            // For an unsigned request the value is cut to the width of that type: -1 with 8 bits
            // is masked with 255 and gives 255. A width of 64 needs its own case, as shifting a
            // 64-bit number by 64 is undefined.
            if (!TypeSequence::isUnsignedCode(wanted))
                return ArchiveValue(ArchiveValue::Storage(v));
            int bits = TypeSequence::integerBits(wanted);
            std::uint64_t mask = bits == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
            return ArchiveValue(ArchiveValue::Storage(std::uint64_t(v) & mask));
        }
        switch (written) {
        case 'f': case 'd':
            return ArchiveValue(ArchiveValue::Storage(in.readRealValue(written)));
        case '*': {
            TypedStreamReader::CString s = in.readCString();
            // A nil string becomes a null QByteArray while an empty one stays non-null, so the
            // receiver can tell them apart.
            return ArchiveValue(ArchiveValue::Storage(s.entry < 0 ? QByteArray() : stringValue(s.string)));
        }
        case '+':
            return ArchiveValue(ArchiveValue::Storage(nonNull(in.readByteString())));
        case '%': case ':': {
            int index = in.readSharedString(true);
            return ArchiveValue(ArchiveValue::Storage(index < 0 ? QByteArray() : stringValue(index)));
        }
        case '#': {
            int entry = in.readClass();
            return ArchiveValue(ArchiveValue::Storage(entry < 0 ? nullptr : resolveClass(entry)));
        }
        default: // '@'
            return ArchiveValue(ArchiveValue::Storage(readObject(nullptr)));
        }
    }

    // One copy per shared string, shared by every value that names it.
    const QByteArray& stringValue(int index)
    {
        if (stringCopies.size() <= std::size_t(index))
            stringCopies.resize(std::size_t(index) + 1);
        QByteArray& copy = stringCopies[std::size_t(index)];
        // Null means that no copy was made yet, which is why nonNull() is needed here: an empty
        // string would otherwise look unmade each time.
        if (copy.isNull())
            copy = nonNull(in.sharedString(index));
        return copy;
    }

    static QByteArray nonNull(QByteArrayView bytes)
    {
        return bytes.isEmpty() ? QByteArray("") : bytes.toByteArray();
    }

    QByteArray readBytes(std::uint64_t count)
    {
        // Checked before reserve(), so that a damaged count cannot ask for a huge allocation.
        if (count > std::uint64_t(in.bytesLeft()))
            in.raiseDamaged(QStringLiteral("%1 bytes wanted, %2 left").arg(count).arg(in.bytesLeft()));
        QByteArray bytes;
        bytes.reserve(qsizetype(count));
        while (count > 0) {
            TypeSequence::Cursor& c = groupWithValues();
            if (c.code() != 'c' && c.code() != 'C')
                in.raiseDamaged(QStringLiteral("bytes read where the archive holds '%1'").arg(codeText(c.code())));
            // The bytes may be spread over several groups. If 10 are wanted and the current node
            // has 4 left, the first round takes 4 and the next takes up to 6 from what follows.
            std::uint64_t n = std::min(count, c.leftInNode());
            bytes.append(in.readRawBytes(n));
            c.take(n);
            count -= n;
        }
        return bytes.isNull() ? QByteArray("") : bytes;
    }

    // Expects the '@' to have been taken already, so the stream stands at the object's head: nil,
    // a new object, or a reference to an earlier one. A null expected accepts any class.
    Ref<Object> readObject(const Class* expected)
    {
        std::int8_t head = in.readHead();
        if (head == TypedStreamReader::Nil)
            return {};
        if (head != TypedStreamReader::New) {
            int number = in.referenceAfterHead(head, TypedStreamReader::EntryKind::Object);
            if (std::size_t(number) >= objects.size())
                in.raiseDamaged(QStringLiteral("reference to an object that was never made"));
            const ObjectSlot& slot = objects[std::size_t(number)];
            Object* object = slot.object;
            // An object that decodeObjectOrSkip passed over has a number but an empty slot, so a
            // later reference to it ends here.
            if (!object)
                in.raiseDamaged(QStringLiteral("reference to an object that was never made"));
            if (expected && !object->isKindOfClass(expected))
                owner.raiseUnexpectedClass(object, *expected);
            // An object still being decoded has no final height yet, so it is checked as a back
            // link. A finished one counts towards the holder's depth just as a nested object does.
            lastWasUnfinished = slot.unfinished;
            if (lastWasUnfinished)
                checkBackLink();
            else
                noteChild(slot.height);
            return object;
        }
        Ref<Object> object = readNewObject(expected);
        // Objects read inside the new one may have left the flag set.
        lastWasUnfinished = false;
        return object;
    }

    // A reference to an object still being read closes a cycle: only a class that keeps such a
    // reference as a back link may receive one.
    void checkBackLink()
    {
        const Object* holder = levels[std::size_t(depth)].object;
        if (!holder || !holder->isa()->holdsBackLinks())
            in.raiseDamaged(QStringLiteral("an object refers to an object that is still being read"));
    }

    Ref<Object> readNewObject(const Class* expected)
    {
        // The object takes its number before its class is read, and this order has to match the
        // numbering the stream was written with.
        int number = in.addObject();
        int classEntry = in.readClass();
        if (classEntry < 0)
            in.raiseDamaged(QStringLiteral("object without a class"));
        in.setObjectClass(number, classEntry);
        const Class* c = resolveClass(classEntry);
        // Class, makeability and nesting are all checked before make(), so a refused object is
        // never created. The nesting limit also bounds the native stack, since each level is a
        // further recursion through initWithCoder.
        if (expected && !c->isSubclassOf(expected))
            in.raiseDamaged(QStringLiteral("archive holds a %1 where a %2 belongs").arg(c->name(), expected->name()));
        if (!c->canMake())
            in.raiseDamaged(QStringLiteral("class %1 cannot be made").arg(c->name()));
        if (depth >= MaxDepth)
            in.raiseDamaged(QStringLiteral("objects nested deeper than %1").arg(MaxDepth));
        Ref<Object> object = c->make();
        // Reading the class may have added entries after this object's number, so the table is
        // extended to the reader's full count.
        objects.cover(std::size_t(in.entryCount()));
        // Must come before decodeBody, because the objects inside may refer back to this one by
        // its number.
        objects.hold(std::size_t(number), object.get());
        decodeBody(object.get(), number);
        // The object's level has been left by now, so its height is noted for the object around
        // it.
        noteChild(objects[std::size_t(number)].height);
        return object;
    }

    void decodeBody(Object* object, int number)
    {
        // Enters the object's level and leaves it again in the destructor. As that also happens
        // when an exception passes through, decodeObjectOrSkip can catch a failure several levels
        // down and find depth and current back at its own level.
        struct Entered {
            Impl& impl;
            int number;
            Entered(Impl& i, const Object* o, int n) : impl(i), number(n)
            {
                impl.objects[std::size_t(number)].unfinished = true;
                std::size_t depth = std::size_t(++impl.depth);
                if (impl.levels.size() <= depth)
                    impl.levels.push_back(Level{std::make_unique<TypeSequence::Cursor>()});
                Level& level = impl.levels[depth];
                level.object = o;
                level.deepest = 0;
                impl.current = level.cursor.get();
                // A reused cursor may still stand inside a group if an earlier object at this
                // level failed halfway.
                impl.current->clear();
            }
            ~Entered()
            {
                impl.objects[std::size_t(number)].unfinished = false;
                Level& level = impl.levels[std::size_t(impl.depth)];
                level.object = nullptr;
                --impl.depth;
                impl.current = impl.levels[std::size_t(impl.depth)].cursor.get();
            }
        } entered(*this, object, number);
        // The class pulls its values through the owner's decode methods, which now work on the
        // level just entered.
        object->initWithCoder(owner);
        finishObject();
        // Chains of references are bounded like nesting, so that whatever walks the graph later
        // (drawing, copying, describing, releasing) stays within a bounded depth.
        std::uint32_t height = levels[std::size_t(depth)].deepest + 1;
        // An object that read no others has deepest 0 and so height 1; one that read objects of
        // heights 1 and 3 gets 4. Back links add nothing to it.
        if (height > std::uint32_t(MaxGraphDepth))
            in.raiseDamaged(QStringLiteral("objects refer to one another deeper than %1").arg(MaxGraphDepth));
        objects[std::size_t(number)].height = height;
    }

    // Everything the object's groups hold must have been read; empty groups may remain.
    void finishObject()
    {
        if (!cursor().atEnd())
            in.raiseDamaged(QStringLiteral("the class of an object read fewer values than its group holds"));
        while (in.peekHead() != TypedStreamReader::EndOfObject) {
            if (!in.readGroupType().isEmpty())
                in.raiseDamaged(QStringLiteral("an object holds values its class did not read"));
        }
        // Consumes the end mark, so the enclosing object goes on with whatever follows.
        in.readHead();
    }

    // Passes over empty groups. It may load the next group into the cursor, but loses nothing:
    // takeValue sees that the cursor is not at its end and continues from there.
    bool atEndOfLevel()
    {
        TypeSequence::Cursor& c = cursor();
        while (c.atEnd()) {
            if (depth == 0 ? in.atEnd() : in.peekHead() == TypedStreamReader::EndOfObject)
                return true;
            c.reset(&in.readGroupType());
        }
        return false;
    }

    void readElement(const TypeLayout& layout, char* element)
    {
        // Fills one element field by field, each read with the same type check as a single value
        // and stored at its offset.
        for (const TypeLayout::Field& f : layout.fields()) {
            char* p = element + f.offset;
            // The sample only supplies the type to convert to. Copying with memcpy makes no demand
            // on the alignment of the place.
            auto store = [p](const ArchiveValue& value, auto sample) {
                decltype(sample) v;
                value.assignTo(&v);
                std::memcpy(p, &v, sizeof v);
            };
            switch (f.code) {
            case 'c': store(readValue('c'), std::int8_t()); break;
            case 'C': store(readValue('C'), std::uint8_t()); break;
            case 'B': store(readValue('B'), std::uint8_t()); break;
            case 's': store(readValue('s'), std::int16_t()); break;
            case 'S': store(readValue('S'), std::uint16_t()); break;
            // 'l' fills four bytes just like 'i', whatever the size of long on this platform.
            case 'i': case 'l': store(readValue(f.code), std::int32_t()); break;
            case 'I': case 'L': store(readValue(f.code), std::uint32_t()); break;
            case 'q': store(readValue('q'), std::int64_t()); break;
            case 'Q': store(readValue('Q'), std::uint64_t()); break;
            case 'f': store(readValue('f'), float()); break;
            case 'd': store(readValue('d'), double()); break;
            // An assignment, not a construction: the place must already hold a valid Ref, whose
            // old object is let go.
            case '@': *reinterpret_cast<Ref<Object>*>(p) = readValue('@').toObject(); break;
            case '#': store(readValue('#'), static_cast<const Class*>(nullptr)); break;
            }
        }
    }
};

Unarchiver::Unarchiver(const QByteArray& data) : impl_(new Impl(*this, data)) {}

// Releases the slots' references. Objects handed to callers live on through the callers' own Refs.
Unarchiver::~Unarchiver() { delete impl_; }

void Unarchiver::raiseDamaged(const QString& why) const
{
    impl_->in.raiseDamaged(why);
}

void Unarchiver::raiseUnexpectedClass(const Object* object, const Class& expected) const
{
    raiseDamaged(QStringLiteral("archive holds a %1 where a %2 belongs").arg(object->className(), expected.name()));
}

void Unarchiver::checkValueCount(const char* types, std::size_t found, std::size_t wanted)
{
    if (found != wanted)
        raiseInvalidArchive(QStringLiteral("type \"%1\" reads %2 values into %3 places").arg(types).arg(found).arg(wanted));
}

ArchiveValue Unarchiver::decodeValue(char type)
{
    // Tested before the stream is touched, so a wrong request consumes nothing.
    if (!TypeSequence::isScalarCode(type))
        raiseInvalidArchive(QStringLiteral("'%1' is not a scalar type character").arg(codeText(type)));
    return impl_->readValue(type);
}

// Avoids the copy that decodeValue makes. The view does not own its bytes, so it should not be
// kept longer than the unarchiver.
QByteArrayView Unarchiver::decodeBytesView(char type)
{
    if (!TypeSequence::isStringCode(type))
        raiseInvalidArchive(QStringLiteral("'%1' is not a string type character").arg(codeText(type)));
    char written = impl_->takeValue(type);
    TypedStreamReader& in = impl_->in;
    if (written == '+') {
        QByteArrayView bytes = in.readByteString();
        return bytes.isNull() ? QByteArrayView("") : bytes;
    }
    int index = written == '*' ? in.readCString().string : in.readSharedString(true);
    return index < 0 ? QByteArrayView() : in.sharedString(index);
}

std::vector<ArchiveValue> Unarchiver::decodeValueList(const char* types)
{
    // A run of scalar type characters, the common request, needs no parsing: one value for each.
    std::size_t scalars = 0;
    while (types[scalars] && TypeSequence::isScalarCode(types[scalars]))
        ++scalars;
    // Requests such as "ifi" end here with three values. "i[8c]" stops at the bracket, and an
    // empty string counts no scalars, so both go to the parser.
    if (scalars > 0 && !types[scalars]) {
        std::vector<ArchiveValue> values;
        values.reserve(scalars);
        for (std::size_t i = 0; i < scalars; ++i)
            values.push_back(impl_->readValue(types[i]));
        return values;
    }
    TypeSequence request;
    QString why;
    if (!request.parse(types, &why))
        raiseInvalidArchive(why);
    std::vector<ArchiveValue> values;
    // This cursor walks the request while the level's cursor walks the stream, so the two need not
    // be divided into groups alike.
    for (TypeSequence::Cursor r(&request); !r.atEnd();) {
        // An array of bytes yields one value with all its bytes: "[8c]" gives a single QByteArray
        // of 8, not eight numbers.
        if (r.isByteArray()) {
            values.emplace_back(ArchiveValue::Storage(impl_->readBytes(r.leftInNode())));
            r.take(r.leftInNode());
        } else {
            values.push_back(impl_->readValue(r.code()));
            r.take(1);
        }
    }
    return values;
}

Ref<Object> Unarchiver::decodeObject()
{
    return decodeObjectExpecting(nullptr);
}

Ref<Object> Unarchiver::decodeObjectExpecting(const Class* expected)
{
    impl_->takeValue('@');
    return impl_->readObject(expected);
}

Ref<Object> Unarchiver::decodeObjectOrSkip(const Class* expected, QString* failure)
{
    Impl& impl = *impl_;
    // Outside the try, so a value that is not an object still raises. The mark is set after it,
    // which makes the rewind return to the object's head.
    impl.takeValue('@');
    const TypedStreamReader::Mark mark = impl.in.mark();
    try {
        return impl.readObject(expected);
    } catch (const Exception& e) {
        if (failure)
            *failure = e.reason();
    }
    // What the failed object made is forgotten; its bytes are read again by their structure only.
    impl.objects.forget(mark.entries);
    // Classes first met inside the failed object are dropped as well and resolved again when next
    // needed.
    if (impl.classes.size() > mark.entries)
        impl.classes.resize(mark.entries);
    impl.in.rewind(mark);
    ArchiveDumper::skipObject(impl.in);
    // The skipped object still uses up its entry numbers. Giving them empty slots keeps later
    // numbers in step.
    impl.objects.cover(std::size_t(impl.in.entryCount()));
    impl.lastWasUnfinished = false;
    return {};
}

Ref<Object> Unarchiver::decodeContainedObject()
{
    Ref<Object> object = decodeObject();
    // Nil is tested first, because reading nil does not update lastWasUnfinished.
    if (!object)
        raiseDamaged(QStringLiteral("a collection holds nil"));
    if (impl_->lastWasUnfinished)
        raiseDamaged(QStringLiteral("a collection holds itself"));
    return object;
}

Ref<Object> Unarchiver::decodeCollectionSkippingUnreadable(QStringList* skipped)
{
    struct Lenient {
        Impl& impl;
        int depth;
        QStringList* skipped;
        Lenient(Impl& i, QStringList* list) : impl(i), depth(i.lenientDepth), skipped(i.skippedElements)
        {
            // The collection's own initWithCoder will run one level below the caller. Called at
            // depth 2, only elements requested at depth 3 are lenient; a collection nested inside
            // an element stays strict, and its failure costs the whole element.
            impl.lenientDepth = impl.depth + 1;
            impl.skippedElements = list;
        }
        ~Lenient()
        {
            // Puts back the values saved on entry, also after an exception, so that lenient
            // collections can be nested.
            impl.lenientDepth = depth;
            impl.skippedElements = skipped;
        }
    } lenient(*impl_, skipped);
    return decodeObject();
}

Ref<Object> Unarchiver::decodeElement()
{
    Impl& impl = *impl_;
    // Outside the lenient level a bad element makes the collection fail.
    if (impl.depth != impl.lenientDepth)
        return decodeContainedObject();
    QString failure;
    Ref<Object> object = decodeObjectOrSkip(nullptr, &failure);
    // The reason tells a skipped element from a stored nil. The null returned here means that the
    // element is to be left out, while nil and self-containment still raise below.
    if (!object && !failure.isEmpty()) {
        if (impl.skippedElements)
            impl.skippedElements->append(failure);
        impl.everySkippedElement.append(failure);
        return {};
    }
    if (!object)
        raiseDamaged(QStringLiteral("a collection holds nil"));
    if (impl.lastWasUnfinished)
        raiseDamaged(QStringLiteral("a collection holds itself"));
    return object;
}

const QStringList& Unarchiver::elementsLeftOut() const
{
    return impl_->everySkippedElement;
}

bool Unarchiver::isBeingDecoded(const Object* object) const
{
    // Level 0 is the top of the stream and has no object, so the search begins at 1.
    for (int depth = 1; depth <= impl_->depth; ++depth)
        if (impl_->levels[std::size_t(depth)].object == object)
            return true;
    return false;
}

void Unarchiver::decodeArrayOfObjCType(const char* type, int count, void* elements)
{
    TypeLayout layout;
    QString why;
    if (!layout.compute(type, &why))
        raiseInvalidArchive(why);
    if (count < 0 || (count > 0 && !elements))
        raiseInvalidArchive(QStringLiteral("array of %1 elements").arg(count));
    // Counts scalar values, not elements: 100 elements of two fields must pass as 200. Widening
    // before the multiplication keeps the product from overflowing an int.
    checkCount(qint64(count) * qint64(layout.fields().size()));
    char* p = static_cast<char*>(elements);
    // Bytes are read in blocks instead of one checked value at a time.
    if (layout.isByte()) {
        QByteArray bytes = impl_->readBytes(std::uint64_t(count));
        std::memcpy(p, bytes.constData(), std::size_t(count));
        return;
    }
    for (int i = 0; i < count; ++i)
        impl_->readElement(layout, p + std::size_t(i) * layout.size());
}

QByteArray Unarchiver::decodeBytes(int count)
{
    if (count < 0)
        raiseInvalidArchive(QStringLiteral("%1 bytes").arg(count));
    return impl_->readBytes(std::uint64_t(count));
}

// A rectangle's four floats, as its struct's type reads them (structs stand for their fields), without
// parsing that type for every rectangle.
NSRect Unarchiver::decodeRect()
{
    NSRect r;
    // The order of the list is the order in which the stream holds the values.
    for (float* field : {&r.origin.x, &r.origin.y, &r.size.width, &r.size.height})
        decodeValue('f').assignTo(field);
    return r;
}

NSSize Unarchiver::decodeSize()
{
    NSSize s;
    decodeValues("{_NSSize=ff}", &s.width, &s.height);
    return s;
}

NSPoint Unarchiver::decodePoint()
{
    NSPoint p;
    decodeValues("{_NSPoint=ff}", &p.x, &p.y);
    return p;
}

QString Unarchiver::decodeString()
{
    // A nil string object gives a null QString.
    Ref<String> string = decodeObjectOfClass<String>();
    return string ? string->string() : QString();
}

int Unarchiver::versionForClassName(const QString& name) const
{
    for (const auto& [known, version] : impl_->knownVersions)
        if (known == name)
            return version;
    const int version = impl_->in.versionForClassName(name.toUtf8());
    // A negative answer is not kept, because the class may still turn up later in the stream. The
    // cap keeps the linear search above short.
    if (version >= 0 && impl_->knownVersions.size() < Impl::KnownVersionsKept)
        impl_->knownVersions.emplace_back(name, version);
    return version;
}

bool Unarchiver::isAtEnd() const
{
    return impl_->atEndOfLevel();
}

qint64 Unarchiver::bytesLeft() const
{
    return impl_->in.bytesLeft();
}

void Unarchiver::checkCount(qint64 count) const
{
    // Each value takes at least one byte, so a count above the bytes left cannot be met. Checking
    // it early stops a loop or an allocation before it starts.
    if (count < 0 || count > MaxCount || count > bytesLeft())
        raiseDamaged(QStringLiteral("count %1 with %2 bytes left").arg(count).arg(bytesLeft()));
}

Ref<Object> Unarchiver::unarchiveObjectWithData(const QByteArray& data)
{
    // The unarchiver goes away on return, and the returned Ref keeps the object alive. Only the
    // first object is read; anything after it is not looked at.
    Unarchiver unarchiver(data);
    return unarchiver.decodeObject();
}

Ref<Object> Unarchiver::unarchiveObjectWithFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened or is too large gives nil without an exception, whereas damaged
    // content raises. The size is tested before readAll() loads everything into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return {};
    return unarchiveObjectWithData(file.readAll());
}
