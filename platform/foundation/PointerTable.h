#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A map from addresses to numbers by open addressing: what the archiver looks up for every object
// and class it writes, without an allocation per entry.
class PointerTable {
public:
    // The number stored for key, or -1.
    int find(const void* key) const
    {
        if (slots_.empty())
            return -1;
        for (std::size_t i = home(key);; i = (i + 1) & mask()) {
            const Slot& slot = slots_[i];
            if (slot.key == key)
                return slot.value;
            if (!slot.key)
                return -1;
        }
    }

    // Stores value for a key that is not yet in the table (and not null).
    void insert(const void* key, int value)
    {
        if ((size_ + 1) * 2 > slots_.size())
            grow();
        place(key, value);
        ++size_;
    }

private:
    struct Slot {
        const void* key = nullptr;
        int value = 0;
    };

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
    void place(const void* key, int value)
    {
        std::size_t i = home(key);
        while (slots_[i].key)
            i = (i + 1) & mask();
        slots_[i] = Slot{key, value};
    }
    void grow()
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        for (const Slot& slot : old)
            if (slot.key)
                place(slot.key, slot.value);
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};
