#include "platform/foundation/ObjectAllocator.h"
#include <cstdlib>
#include <mutex>
#include <new>

// Under AddressSanitizer every object comes from malloc, so that a use after release is reported.
#if defined(__SANITIZE_ADDRESS__)
#define QUILLO_POOL_OBJECTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLO_POOL_OBJECTS 0
#endif
#endif
#ifndef QUILLO_POOL_OBJECTS
#define QUILLO_POOL_OBJECTS 1
#endif

namespace {

constexpr std::size_t ClassCount = ObjectAllocator::MaxPooledSize / ObjectAllocator::Granule;
constexpr std::size_t SlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// One free list per size class, and the part of the class's newest slab not handed out yet: blocks are
// cut from a slab as they are asked for, so that its pages are touched (and take memory) only once used.
// Trivially destructible, so that objects released while the thread's storage is torn down (static
// references at exit) can still be freed into it.
struct FreeLists {
    FreeBlock* heads[ClassCount];
    char* uncut[ClassCount];
    char* uncutEnd[ClassCount];
    bool registered;
};

__attribute__((tls_model("initial-exec"))) thread_local FreeLists threadLists;

// Free blocks of threads that have ended, handed on whole lists at a time.
struct OrphanLists {
    std::mutex mutex;
    FreeBlock* heads[ClassCount] = {};
};

OrphanLists& orphans()
{
    static OrphanLists* lists = new OrphanLists;  // never destroyed: threads may end after static teardown
    return *lists;
}

void adoptOrphans(std::size_t sizeClass)
{
    OrphanLists& o = orphans();
    std::lock_guard lock(o.mutex);
    FreeBlock*& head = threadLists.heads[sizeClass];
    head = o.heads[sizeClass];
    o.heads[sizeClass] = nullptr;
}

constexpr std::size_t blockSizeOf(std::size_t sizeClass) { return (sizeClass + 1) * ObjectAllocator::Granule; }

// Gives the ending thread's free blocks, and the blocks its slabs still had uncut, to the orphan lists.
struct ThreadExitHandOff {
    ~ThreadExitHandOff()
    {
        for (std::size_t c = 0; c < ClassCount; ++c) {
            const std::size_t blockSize = blockSizeOf(c);
            for (char* p = threadLists.uncut[c]; p && p + blockSize <= threadLists.uncutEnd[c]; p += blockSize) {
                auto* block = reinterpret_cast<FreeBlock*>(p);
                block->next = threadLists.heads[c];
                threadLists.heads[c] = block;
            }
            threadLists.uncut[c] = threadLists.uncutEnd[c] = nullptr;
        }
        OrphanLists& o = orphans();
        std::lock_guard lock(o.mutex);
        for (std::size_t c = 0; c < ClassCount; ++c) {
            FreeBlock* list = threadLists.heads[c];
            if (!list)
                continue;
            FreeBlock* tail = list;
            while (tail->next)
                tail = tail->next;
            tail->next = o.heads[c];
            o.heads[c] = list;
            threadLists.heads[c] = nullptr;
        }
    }
};

void registerThreadExit()
{
    threadLists.registered = true;
    static thread_local ThreadExitHandOff handOff;
    (void)handOff;
}

// A block for a thread whose free list of the class is empty: the next one cut from its newest slab,
// else one that ended threads left, else the first of a new slab.
void* refill(std::size_t sizeClass)
{
    if (!threadLists.registered)
        registerThreadExit();
    const std::size_t blockSize = blockSizeOf(sizeClass);
    char*& uncut = threadLists.uncut[sizeClass];
    if (uncut && std::size_t(threadLists.uncutEnd[sizeClass] - uncut) >= blockSize) {
        void* block = uncut;
        uncut += blockSize;
        return block;
    }
    adoptOrphans(sizeClass);
    FreeBlock*& head = threadLists.heads[sizeClass];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    auto* slab = static_cast<char*>(std::malloc(SlabBytes));
    if (!slab)
        throw std::bad_alloc();
    uncut = slab + blockSize;
    threadLists.uncutEnd[sizeClass] = slab + SlabBytes / blockSize * blockSize;
    return slab;
}

} // namespace

void* ObjectAllocator::allocate(std::size_t size)
{
    if (!QUILLO_POOL_OBJECTS || size == 0 || size > MaxPooledSize)
        return ::operator new(size);
    const std::size_t sizeClass = (size - 1) / Granule;
    FreeBlock*& head = threadLists.heads[sizeClass];
    if (FreeBlock* block = head) {
        head = block->next;
        return block;
    }
    return refill(sizeClass);
}

void ObjectAllocator::deallocate(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
    if (!QUILLO_POOL_OBJECTS || size == 0 || size > MaxPooledSize) {
        ::operator delete(block);
        return;
    }
    const std::size_t sizeClass = (size - 1) / Granule;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = threadLists.heads[sizeClass];
    threadLists.heads[sizeClass] = freed;
}
