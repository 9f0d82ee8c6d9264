/*
 * Decodes the tokens of a typed stream from a byte array, checking each read against the bytes
 * left and raising an exception on damage. The constructor reads the header, which settles the
 * byte order for all later multi-byte values. After that a head byte decides what follows: a small
 * integer, a wider number, nil, something new or a reference. New strings go into one table, while
 * objects, classes and C strings share a second numbering, so items must be read in stream order
 * for references to find their targets.
 */
#include "platform/foundation/TypedStreamReader.h"
#include "platform/foundation/Exception.h"
#include <QtEndian>
#include <cstring>
#include <limits>

// data_ is declared before the pointers and so is set first; they, and the views handed out later,
// point into its bytes.
TypedStreamReader::TypedStreamReader(const QByteArray& data)
    : data_(data), begin_(data_.constData()), pos_(begin_), end_(begin_ + data_.size())
{
    readHeader();
}

void TypedStreamReader::readHeader()
{
    if (bytesLeft() < 2)
        raiseDamaged(QStringLiteral("too short for a typed stream"));
    streamerVersion_ = std::uint8_t(*pos_++);
    if (streamerVersion_ == 3)
        raiseDamaged(QStringLiteral("streamer version 3 is an older form that is not read"));
    if (streamerVersion_ != 4)
        raiseDamaged(QStringLiteral("not a typed stream (streamer version %1)").arg(streamerVersion_));
    // Both signatures are 11 characters long, and which of the two is present tells the byte
    // order.
    int length = std::uint8_t(*pos_++);
    if (length != 11 || bytesLeft() < 11)
        raiseDamaged(QStringLiteral("not a typed stream (bad signature)"));
    QByteArrayView signature(pos_, 11);
    if (signature == QByteArrayView("typedstream"))
        bigEndian_ = true;
    else if (signature != QByteArrayView("streamtyped"))
        raiseDamaged(QStringLiteral("not a typed stream (bad signature)"));
    pos_ += 11;
    // Must come after bigEndian_ is set, since the version may be a multi-byte integer.
    systemVersion_ = readInteger();
}

void TypedStreamReader::raiseDamaged(const QString& why) const
{
    Exception::raise(Exception::ArchiveInconsistency,
                     QStringLiteral("damaged archive at byte %1: %2").arg(offset()).arg(why));
}

void TypedStreamReader::need(std::uint64_t count) const
{
    if (count > std::uint64_t(bytesLeft()))
        raiseDamaged(count == 1 ? QStringLiteral("the archive ends early")
                                : QStringLiteral("%1 bytes wanted, %2 left").arg(count).arg(bytesLeft()));
}

template <class T>
T TypedStreamReader::readFixed()
{
    need(sizeof(T));
    T value;
    // Copied because pos_ need not be aligned for T.
    std::memcpy(&value, pos_, sizeof(T));
    pos_ += sizeof(T);
    return bigEndian_ ? qFromBigEndian(value) : qFromLittleEndian(value);
}

void TypedStreamReader::raiseEndedEarly() const
{
    raiseDamaged(QStringLiteral("the archive ends early"));
}

std::int64_t TypedStreamReader::integerAfterHead(std::int8_t head)
{
    // Heads from -110 to 127 are the value itself; a number outside that range, such as 1000,
    // needs a tag and 2, 4 or 8 bytes.
    if (head >= ReferenceBase)
        return head;
    switch (head) {
    case Integer2: return readFixed<std::int16_t>();
    case Integer4: return readFixed<std::int32_t>();
    case Integer8: return readFixed<std::int64_t>();
    default:
        // Steps back so that the reported offset is that of the bad head byte.
        --pos_;
        raiseDamaged(QStringLiteral("an integer was expected, head byte 0x%1 found")
                         .arg(std::uint8_t(head), 2, 16, QLatin1Char('0')));
    }
}

// Byte codes bypass the head logic, because a raw byte can have any value: 0x82 would otherwise be
// taken for the Integer4 tag.
std::int64_t TypedStreamReader::readIntegerValue(char code)
{
    if (TypeSequence::isByteCode(code)) {
        need(1);
        std::uint8_t byte = std::uint8_t(*pos_++);
        // The byte 0xff is -1 for c but 255 for C and B.
        return code == 'c' ? std::int64_t(std::int8_t(byte)) : std::int64_t(byte);
    }
    return readInteger();
}

double TypedStreamReader::readRealValue(char code)
{
    std::int8_t head = readHead();
    // A real may be stored as an integer, so 'f' and 'd' values without the Real tag are read that
    // way.
    if (head != Real)
        return double(integerAfterHead(head));
    if (code == 'f') {
        // The bytes are swapped as an integer and only then copied into the floating-point value.
        std::uint32_t bits = readFixed<std::uint32_t>();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::uint64_t bits = readFixed<std::uint64_t>();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Answers a view into data_, not a copy, so it is valid only as long as those bytes are.
QByteArrayView TypedStreamReader::readRawBytes(std::uint64_t count)
{
    need(count);
    QByteArrayView bytes(pos_, qsizetype(count));
    pos_ += count;
    return bytes;
}

QByteArrayView TypedStreamReader::readByteString()
{
    std::int64_t length = readInteger();
    // Refused before the cast, which would turn -1 into a huge count.
    if (length < 0)
        raiseDamaged(QStringLiteral("negative string length"));
    return readRawBytes(std::uint64_t(length));
}

int TypedStreamReader::readSharedString(bool nilAllowed)
{
    std::int8_t head = readHead();
    if (head == New) {
        // The table grows only after the bytes were read, and a string's index is its order of
        // first appearance.
        strings_.push_back(readByteString());
        return int(strings_.size()) - 1;
    }
    if (head == Nil) {
        if (!nilAllowed)
            raiseDamaged(QStringLiteral("nil where a string belongs"));
        return -1;
    }
    // Reference numbers start at -110, so head -110 means string 0 and head 127 string 237; later
    // strings need a tagged integer.
    std::int64_t index = integerAfterHead(head) - ReferenceBase;
    if (index < 0 || index >= std::int64_t(strings_.size()))
        raiseDamaged(QStringLiteral("reference to string %1 of %2").arg(index).arg(strings_.size()));
    return int(index);
}

const TypeSequence& TypedStreamReader::readGroupType(QByteArrayView* text)
{
    // Most groups name a type string already compiled by a one-byte reference.
    if (!text && pos_ < end_ && std::int8_t(*pos_) >= ReferenceBase) {
        std::size_t index = std::size_t(std::int8_t(*pos_) - ReferenceBase);
        // Strictly less, because the reference byte itself is still among the bytes left: 3 values
        // need 4 bytes here. Anything that fails this test takes the full path below, which
        // reports the error.
        if (index < types_.size() && types_[index] && types_[index]->leafCount() < std::uint64_t(bytesLeft())) {
            ++pos_;
            return *types_[index];
        }
    }
    int index = readSharedString(false);
    // types_ runs parallel to strings_ but grows only when a type is asked for; strings that are
    // not types keep a null entry.
    if (types_.size() <= std::size_t(index))
        types_.resize(strings_.size());
    // The sequences are held by pointer, so a reference answered earlier stays valid when types_
    // grows.
    std::unique_ptr<TypeSequence>& compiled = types_[std::size_t(index)];
    if (!compiled) {
        auto sequence = std::make_unique<TypeSequence>();
        QString why;
        if (!sequence->parse(sharedString(index), &why))
            raiseDamaged(why);
        compiled = std::move(sequence);
        // Lets readSingleCodeGroup() answer later groups of this type from a plain char.
        if (char single = compiled->singleCode()) {
            if (singleCodes_.size() <= std::size_t(index))
                singleCodes_.resize(std::size_t(index) + 1, 0);
            singleCodes_[std::size_t(index)] = single;
        }
    }
    // Every value takes at least one byte.
    if (compiled->leafCount() > std::uint64_t(bytesLeft()))
        raiseDamaged(QStringLiteral("group of %1 values with %2 bytes left").arg(compiled->leafCount()).arg(bytesLeft()));
    if (text)
        *text = sharedString(index);
    return *compiled;
}

int TypedStreamReader::addEntry(EntryKind kind, int data)
{
    // Keeps entry numbers well within int.
    if (entries_.size() >= std::size_t(std::numeric_limits<int>::max() / 2))
        raiseDamaged(QStringLiteral("too many objects"));
    entries_.push_back(Entry{kind, data});
    return int(entries_.size()) - 1;
}

// Takes the next number at once; the class entry is -1 until setObjectClass() fills it in.
int TypedStreamReader::addObject()
{
    return addEntry(EntryKind::Object, -1);
}

void TypedStreamReader::raiseBadReference(std::int64_t number) const
{
    if (number < 0 || number >= std::int64_t(entries_.size()))
        raiseDamaged(QStringLiteral("reference to item %1 of %2").arg(number).arg(entries_.size()));
    raiseDamaged(QStringLiteral("reference to item %1 of the wrong kind").arg(number));
}

// Reads a class and its superclasses, nearest first, until a nil or a reference ends the chain.
// New A, New B, Nil with 5 entries so far gives A number 5 and B number 6, links A to 6 and B to
// -1, and answers 5.
int TypedStreamReader::readClassRecords(std::vector<int>* newRecords)
{
    int first = -1;
    int previous = -1;
    for (int length = 0;; ++length) {
        std::int8_t head = readHead();
        int entry = -1;
        if (head == New) {
            if (length >= MaxClassChain)
                raiseDamaged(QStringLiteral("class chain too long"));
            // The entry names the index the record will have once it is pushed below.
            entry = addEntry(EntryKind::Class, int(classes_.size()));
            ClassRecord record;
            record.name = readSharedString(false);
            std::int64_t version = readInteger();
            if (version < std::numeric_limits<int>::min() || version > std::numeric_limits<int>::max())
                raiseDamaged(QStringLiteral("class version out of range"));
            record.version = int(version);
            classes_.push_back(record);
            QByteArray name = sharedString(record.name).toByteArray();
            // The first version recorded for a name wins; later records of the same name do not
            // change it.
            if (!versions_.contains(name))
                versions_.insert(name, record.version);
            if (newRecords)
                newRecords->push_back(entry);
        } else if (head != Nil) {
            entry = referenceAfterHead(head, EntryKind::Class);
        }
        // The superclass is known only one round later, so the link is set on the record read
        // before; nil leaves -1.
        if (previous >= 0)
            classes_[std::size_t(entries_[std::size_t(previous)].data)].superclass = entry;
        if (length == 0)
            first = entry;
        if (head != New)
            return first;
        previous = entry;
    }
}

TypedStreamReader::CString TypedStreamReader::readCString()
{
    CString result;
    std::int8_t head = readHead();
    if (head == Nil)
        return result;
    if (head == New) {
        result.entry = addEntry(EntryKind::CString, -1);
        // Two tables are involved: a C string new to the shared numbering may still refer to bytes
        // already among the shared strings.
        int string = readSharedString(false);
        entries_[std::size_t(result.entry)].data = string;
        result.isNew = true;
    } else {
        result.entry = referenceAfterHead(head, EntryKind::CString);
    }
    result.string = entries_[std::size_t(result.entry)].data;
    result.bytes = sharedString(result.string);
    return result;
}

// The mark must come from this reader at this place or an earlier one, as the tables are cut back
// to the sizes it holds.
void TypedStreamReader::rewind(const Mark& mark)
{
    pos_ = mark.pos;
    strings_.resize(mark.strings);
    // types_ may be shorter than strings_, and must not be lengthened here.
    if (types_.size() > mark.strings)
        types_.resize(mark.strings);
    entries_.resize(mark.entries, Entry{EntryKind::Object, -1});
    classes_.resize(mark.classes);
}
