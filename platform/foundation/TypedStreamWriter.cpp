#include "platform/foundation/TypedStreamWriter.h"
#include "platform/foundation/TypedStreamReader.h"
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

TypedStreamWriter::TypedStreamWriter(bool bigEndian) : bigEndian_(bigEndian)
{
    buffer_.reserve(4096);
    writeByte(4);
    writeByte(11);
    writeRawBytes(bigEndian ? "typedstream" : "streamtyped");
    writeInteger(1000);
}

template <class T>
void TypedStreamWriter::writeFixed(T value)
{
    T ordered = bigEndian_ ? qToBigEndian(value) : qToLittleEndian(value);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &ordered, sizeof(T));
    buffer_.append(bytes, sizeof(T));
}

void TypedStreamWriter::writeInteger(std::int64_t value)
{
    if (value >= ReferenceBase && value <= 127) {
        writeHead(std::int8_t(value));
    } else if (value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max()) {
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
    if (code == 'f')
        value = float(value);
    bool whole = std::isfinite(value) && value == std::trunc(value) && std::fabs(value) <= 2147483647.0
        && !(value == 0 && std::signbit(value));
    if (whole) {
        writeInteger(std::int64_t(value));
        return;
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

void TypedStreamWriter::writeSharedString(QByteArrayView bytes)
{
    std::string_view key(bytes.data(), std::size_t(bytes.size()));
    auto found = strings_.find(key);
    if (found != strings_.end()) {
        writeInteger(std::int64_t(found->second) + ReferenceBase);
        return;
    }
    int index = int(strings_.size());
    strings_.emplace(std::string(key), index);
    writeHead(TypedStreamReader::New);
    writeByteString(bytes);
}
