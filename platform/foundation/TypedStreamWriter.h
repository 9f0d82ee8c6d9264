#pragma once
#include "platform/foundation/ScratchArray.h"
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The token level of writing a typed stream: the header, head bytes, integers, reals, byte strings
// and the shared-string table. The Archiver keeps the numbering of objects, classes and C strings.
// The stream is written into scratch memory that the next writer of the thread reuses: growing a
// fresh buffer by doubling copies the stream again and again and touches new pages each time, where
// a reused block is already mapped and large enough.
class TypedStreamWriter {
public:
    explicit TypedStreamWriter(bool bigEndian = false);
    ~TypedStreamWriter();
    TypedStreamWriter(const TypedStreamWriter&) = delete;
    TypedStreamWriter& operator=(const TypedStreamWriter&) = delete;

    QByteArray data() const { return QByteArray(bytes_, qsizetype(used_)); }
    // The stream written so far; the writer is left empty.
    QByteArray takeData();
    qsizetype size() const { return qsizetype(used_); }

    void writeHead(std::int8_t head) { writeByte(std::uint8_t(head)); }
    void writeByte(std::uint8_t byte)
    {
        if (used_ == capacity_)
            grow(1);
        bytes_[used_++] = char(byte);
    }
    void writeRawBytes(QByteArrayView bytes);
    // The shortest form: a small integer on its own, else a tag and 2, 4 or 8 bytes.
    void writeInteger(std::int64_t value)
    {
        if (value >= ReferenceBase && value <= 127)
            writeByte(std::uint8_t(value));
        else
            writeTaggedInteger(value);
    }
    // f or d: a whole number in the range of a 32-bit integer is written as an integer, as the
    // platform's writer does (negative zero keeps its sign as a real); anything else in IEEE form.
    void writeReal(char code, double value);
    void writeByteString(QByteArrayView bytes);
    // A shared string: new the first time, a reference afterwards.
    void writeSharedString(QByteArrayView bytes)
    {
        // Most groups have a one-character type: numbered by that character alone.
        if (bytes.size() == 1) {
            const int index = oneByteIndex_[std::uint8_t(bytes[0])];
            if (index >= 0)
                writeReference(index);
            else
                writeSharedStringLookedUp(bytes);
            return;
        }
        // Type strings are mostly literals passed again and again: a small cache by address finds
        // their index at once, confirmed against the text stored for it.
        const Recent& recent = recent_[recentSlot(bytes.data())];
        if (recent.address == bytes.data() && sameText(texts_[std::size_t(recent.index)], std::string_view(bytes.data(), std::size_t(bytes.size()))))
            writeReference(recent.index);
        else
            writeSharedStringLookedUp(bytes);
    }
    void writeReference(int number) { writeInteger(std::int64_t(number) + ReferenceBase); }

    static constexpr int ReferenceBase = -110;

private:
    template <class T>
    void writeFixed(T value);
    void writeTaggedInteger(std::int64_t value);
    void writeSharedStringLookedUp(QByteArrayView bytes);
    static std::size_t recentSlot(const char* address) { return (reinterpret_cast<std::uintptr_t>(address) >> 3) % RecentCount; }
    // Type strings are a few bytes: compared inline rather than through memcmp.
    static bool sameText(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    void grow(std::size_t more);

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    char* bytes_ = nullptr; // a scratch block; its first used_ bytes are the stream
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
    bool bigEndian_;
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> strings_;
    struct Recent {
        const char* address = nullptr;
        int index = -1;
    };
    static constexpr std::size_t RecentCount = 64;
    Recent recent_[RecentCount];
    std::vector<std::string_view> texts_;
    int oneByteIndex_[256]; // the index of each one-character string written, or -1
};
