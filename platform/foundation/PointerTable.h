#pragma once
#include "platform/foundation/ScratchArray.h"
#include <cstddef>
#include <cstdint>

// A map from addresses to numbers by open addressing: what the archiver looks up for every object
// and class it writes, without an allocation per entry. Entries lie in insertion order; the table
// holds their positions, so that it stays small and growing it reads the entries in order. Its
// arrays live in scratch memory, reused by the next archiver of the thread.
class PointerTable {
public:
    // The number stored for key (not null); when there is none, stores value for it and answers -1.
    // One walk of the table serves both, as most keys the archiver looks up are new.
    int findOrInsert(const void* key, int value)
    {
        if ((keys_.size() + 1) * 2 > slots_.size())
            grow();
        const std::uint32_t tag = tagOf(key);
        std::size_t i = home(key);
        for (;; i = (i + 1) & mask()) {
            const Slot slot = slots_[i];
            if (!slot.position)
                break;
            if (slot.tag == tag && keys_[slot.position - 1] == key)
                return values_[slot.position - 1];
        }
        keys_.push_back(key);
        values_.push_back(value);
        slots_[i] = Slot{tag, std::uint32_t(keys_.size())};
        return -1;
    }

private:
    // A slot holds the low bits of its key's address beside the entry's position, so that walking a
    // run of slots compares them there rather than fetching every entry's key from memory.
    struct Slot {
        std::uint32_t tag;
        std::uint32_t position; // 1 + the entry's position, 0 when free
    };

    static std::uint32_t tagOf(const void* key) { return std::uint32_t(reinterpret_cast<std::uintptr_t>(key) >> 4); }
    std::size_t mask() const { return slots_.size() - 1; }
    // Objects made one after another lie close together, and the archiver looks them up in about
    // that order: neighbouring addresses go to neighbouring slots, so that the lookups walk the table
    // rather than miss the cache on every object. The address's higher bits are mixed in, so that
    // regions of memory a table's span apart do not fall on the same slots.
    std::size_t home(const void* key) const
    {
        auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(key));
        return std::size_t((bits >> 4) + ((bits >> 24) * 0x9E3779B97F4A7C15ull >> 32)) & mask();
    }
    void place(const void* key, std::uint32_t position)
    {
        std::size_t i = home(key);
        while (slots_[i].position)
            i = (i + 1) & mask();
        slots_[i] = Slot{tagOf(key), position};
    }
    void grow()
    {
        slots_.assignZeroed(slots_.empty() ? 64 : slots_.size() * 2);
        for (std::size_t n = 0; n < keys_.size(); ++n)
            place(keys_[n], std::uint32_t(n + 1));
    }

    ScratchArray<Slot> slots_{ScratchMemory::Role::WriterSlots};
    ScratchArray<const void*> keys_{ScratchMemory::Role::WriterKeys};
    ScratchArray<int> values_{ScratchMemory::Role::WriterValues};
};
