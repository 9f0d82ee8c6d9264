#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

// The token level of writing a typed stream: the header, head bytes, integers, reals, byte strings
// and the shared-string table. The Archiver keeps the numbering of objects, classes and C strings.
class TypedStreamWriter {
public:
    explicit TypedStreamWriter(bool bigEndian = false);

    QByteArray data() const { return QByteArray(buffer_.data(), qsizetype(buffer_.size())); }
    qsizetype size() const { return qsizetype(buffer_.size()); }

    void writeHead(std::int8_t head) { buffer_.push_back(char(head)); }
    void writeByte(std::uint8_t byte) { buffer_.push_back(char(byte)); }
    void writeRawBytes(QByteArrayView bytes) { buffer_.append(bytes.data(), std::size_t(bytes.size())); }
    // The shortest form: a small integer on its own, else a tag and 2, 4 or 8 bytes.
    void writeInteger(std::int64_t value);
    // f or d: a whole number in the range of a 32-bit integer is written as an integer, as the
    // platform's writer does (negative zero keeps its sign as a real); anything else in IEEE form.
    void writeReal(char code, double value);
    void writeByteString(QByteArrayView bytes);
    // A shared string: new the first time, a reference afterwards.
    void writeSharedString(QByteArrayView bytes);
    void writeReference(int number) { writeInteger(std::int64_t(number) + ReferenceBase); }

    static constexpr int ReferenceBase = -110;

private:
    template <class T>
    void writeFixed(T value);

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::string buffer_;
    bool bigEndian_;
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> strings_;
};
