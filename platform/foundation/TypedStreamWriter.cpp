/*
 * Encodes values into one growing byte buffer, using the head tags that TypedStreamReader defines.
 * The constructor reserves room and writes the header, so later calls only append. Each append
 * compares the room left with what it needs and calls grow() before copying. Strings are numbered
 * in order of first appearance, and a repeat is written as a reference to that number.
 */
#include "platform/foundation/TypedStreamWriter.h"
#include "platform/foundation/TypedStreamReader.h"
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

TypedStreamWriter::TypedStreamWriter(bool bigEndian) : bigEndian_(bigEndian)
{
    std::fill(std::begin(oneByteIndex_), std::end(oneByteIndex_), -1);
    grow(4096);
    writeByte(4);
    writeByte(11);
    writeRawBytes(bigEndian ? "typedstream" : "streamtyped");
    writeInteger(1000);
}

TypedStreamWriter::~TypedStreamWriter()
{
    ScratchMemory::giveBack(ScratchMemory::Role::WriterStream, {bytes_, capacity_});
}

void TypedStreamWriter::grow(std::size_t more)
{
    ScratchMemory::Block block{bytes_, capacity_};
    if (!block.data)
        block = ScratchMemory::take(ScratchMemory::Role::WriterStream);
    // A block taken for reuse may already be larger than the request, so its own size takes part
    // in the maximum and is not cut down.
    block = ScratchMemory::grow(block, std::max({block.bytes, capacity_ * 2, used_ + more}));
    bytes_ = static_cast<char*>(block.data);
    capacity_ = block.bytes;
}

QByteArray TypedStreamWriter::takeData()
{
    QByteArray taken(bytes_, qsizetype(used_));
    used_ = 0;
    return taken;
}

void TypedStreamWriter::writeRawBytes(QByteArrayView bytes)
{
    std::size_t n = std::size_t(bytes.size());
    if (capacity_ - used_ < n)
        grow(n);
    if (n)
        std::memcpy(bytes_ + used_, bytes.data(), n);
    used_ += n;
}

template <class T>
void TypedStreamWriter::writeFixed(T value)
{
    T ordered = bigEndian_ ? qToBigEndian(value) : qToLittleEndian(value);
    if (capacity_ - used_ < sizeof(T))
        grow(sizeof(T));
    std::memcpy(bytes_ + used_, &ordered, sizeof(T));
    used_ += sizeof(T);
}

void TypedStreamWriter::writeTaggedInteger(std::int64_t value)
{
    if (value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max()) {
        writeHead(TypedStreamReader::Integer2);
        writeFixed(std::int16_t(value));
    } else if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        writeHead(TypedStreamReader::Integer4);
        writeFixed(std::int32_t(value));
    } else {
        writeHead(TypedStreamReader::Integer8);
        writeFixed(std::int64_t(value));
    }
}

void TypedStreamWriter::writeReal(char code, double value)
{
    // Rounding to float first makes the whole-number test judge the value that will really be
    // stored.
    if (code == 'f')
        value = float(value);
    // Tested through the integer conversion rather than trunc, which is a library call here.
    if (std::fabs(value) <= 2147483647.0) {  // false for NaN
        const auto whole = std::int64_t(value);
        // 3.0 becomes the integer 3 in a single byte. 0.5 fails the comparison and -0.0 fails the
        // sign test, so both go on to the real form.
        if (double(whole) == value && (whole != 0 || !std::signbit(value))) {
            writeInteger(whole);
            return;
        }
    }
    writeHead(TypedStreamReader::Real);
    if (code == 'f') {
        float f = float(value);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        writeFixed(bits);
    } else {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        writeFixed(bits);
    }
}

void TypedStreamWriter::writeByteString(QByteArrayView bytes)
{
    writeInteger(bytes.size());
    writeRawBytes(bytes);
}

void TypedStreamWriter::writeSharedStringLookedUp(QByteArrayView bytes)
{
    std::string_view key(bytes.data(), std::size_t(bytes.size()));
    Recent& recent = recent_[recentSlot(bytes.data())];
    auto found = strings_.find(key);
    if (found != strings_.end()) {
        recent = Recent{bytes.data(), found->second};
        writeReference(found->second);
        return;
    }
    // The count before insertion is also the position the text gets in texts_. The third distinct
    // string gets 2, and its repeats are written as 2 - 110 = -108, a single byte.
    int index = int(strings_.size());
    auto stored = strings_.emplace(std::string(key), index).first;
    // The view points into the key held by the map, which unordered_map does not move when it
    // rehashes.
    texts_.push_back(stored->first);
    if (bytes.size() == 1)
        oneByteIndex_[std::uint8_t(bytes[0])] = index;
    recent = Recent{bytes.data(), index};
    writeHead(TypedStreamReader::New);
    writeByteString(bytes);
}
