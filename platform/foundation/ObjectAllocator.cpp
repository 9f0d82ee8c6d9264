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

// One free list per size class. Trivially destructible, so that objects released while the thread's
// storage is torn down (static references at exit) can still be freed into it.
struct FreeLists {
    FreeBlock* heads[ClassCount];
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

// Gives the ending thread's free blocks to the orphan lists.
struct ThreadExitHandOff {
    ~ThreadExitHandOff()
    {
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

// Carves a new slab into blocks of the class's size and puts all but the first on the free list.
void* refill(std::size_t sizeClass)
{
    if (!threadLists.registered)
        registerThreadExit();
    adoptOrphans(sizeClass);
    FreeBlock*& head = threadLists.heads[sizeClass];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    const std::size_t blockSize = (sizeClass + 1) * ObjectAllocator::Granule;
    auto* slab = static_cast<char*>(std::malloc(SlabBytes));
    if (!slab)
        throw std::bad_alloc();
    const std::size_t count = SlabBytes / blockSize;
    FreeBlock* list = nullptr;
    for (std::size_t i = count; i-- > 1;) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockSize);
        block->next = list;
        list = block;
    }
    head = list;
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
