#pragma once
#include <cstddef>

// Memory for small objects, kept in per-thread free lists of a few size classes. Documents and
// archives make and free hundreds of thousands of small objects at a time; the general heap spends
// more on them (coalescing neighbours, returning pages and faulting them in again) than the objects
// cost to make. Blocks freed here are kept for reuse, never returned to the heap: a thread that ends
// hands its free blocks to the threads that remain. Larger sizes, and builds with the address
// sanitizer (which must see every block), use the general heap.
class ObjectAllocator {
public:
    static void* allocate(std::size_t size);
    static void deallocate(void* block, std::size_t size) noexcept;

    // Sizes up to this many bytes come from the free lists.
    static constexpr std::size_t MaxPooledSize = 256;
    static constexpr std::size_t Granule = 16;
};
