#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

// Memory for the large tables an archiver or unarchiver builds and drops again (object numbers,
// stream entries): a block given back is parked for the next table of the same role on this thread
// instead of returning to the system. Pages the system hands out afresh cost far more to touch the
// first time than to reuse, and a table of a large archive spans thousands of them. At most one block
// per role is parked, and only blocks up to MaxParkedBytes.
namespace ScratchMemory {

enum class Role : std::uint8_t {
    WriterSlots,
    WriterKeys,
    WriterValues,
    WriterKept,
    WriterStream,
    ReaderEntries,
    ReaderObjects,
    Count
};

constexpr std::size_t MaxParkedBytes = std::size_t(64) << 20;

struct Block {
    void* data = nullptr;
    std::size_t bytes = 0;
};

// The block parked for role (given up by the pool), or an empty one.
Block take(Role role);
// Parks block for role, or frees it when a larger one is parked, it is too large, or the thread ends.
void giveBack(Role role, Block block);
// block with at least bytes, its contents kept; raises std::bad_alloc.
Block grow(Block block, std::size_t bytes);

} // namespace ScratchMemory

// A growable array of trivially copyable elements in scratch memory. It grows by doubling (realloc,
// so a large block is extended in place rather than copied) and gives its block back when destroyed.
template <class T>
class ScratchArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit ScratchArray(ScratchMemory::Role role) : role_(role) {}
    ~ScratchArray() { ScratchMemory::giveBack(role_, {data_, capacity_ * sizeof(T)}); }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }

    void push_back(const T& value)
    {
        if (size_ == capacity_)
            reserve(size_ + 1);
        data_[size_++] = value;
    }
    // New elements are copies of fill.
    void resize(std::size_t n, const T& fill = T())
    {
        reserve(n);
        for (std::size_t i = size_; i < n; ++i)
            data_[i] = fill;
        size_ = n;
    }
    // n elements, every byte zero.
    void assignZeroed(std::size_t n)
    {
        reserve(n);
        std::memset(static_cast<void*>(data_), 0, n * sizeof(T));
        size_ = n;
    }
    void clear() { size_ = 0; }

    void reserve(std::size_t n)
    {
        if (n <= capacity_)
            return;
        if (!data_)
            adopt(ScratchMemory::take(role_));
        if (n <= capacity_)
            return;
        std::size_t wanted = capacity_ * 2 > n ? capacity_ * 2 : (n < 16 ? 16 : n);
        if (wanted > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        adopt(ScratchMemory::grow({data_, capacity_ * sizeof(T)}, wanted * sizeof(T)));
    }

private:
    void adopt(ScratchMemory::Block block)
    {
        data_ = static_cast<T*>(block.data);
        capacity_ = block.bytes / sizeof(T);
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    ScratchMemory::Role role_;
};
