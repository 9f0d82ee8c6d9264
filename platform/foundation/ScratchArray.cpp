#include "platform/foundation/ScratchArray.h"
#include <cstdlib>

namespace {

constexpr std::size_t RoleCount = std::size_t(ScratchMemory::Role::Count);

// Trivially destructible, so that a table dropped while the thread's storage is torn down (an
// archiver in a static object's destructor) finds it usable; ended says the blocks were freed.
struct ParkedBlocks {
    ScratchMemory::Block blocks[RoleCount];
    bool registered;
    bool ended;
};

__attribute__((tls_model("initial-exec"))) thread_local ParkedBlocks parked;

struct FreeAtThreadEnd {
    ~FreeAtThreadEnd()
    {
        for (ScratchMemory::Block& block : parked.blocks) {
            std::free(block.data);
            block = {};
        }
        parked.ended = true;
    }
};

void registerThreadEnd()
{
    parked.registered = true;
    static thread_local FreeAtThreadEnd freeAtEnd;
    (void)freeAtEnd;
}

} // namespace

namespace ScratchMemory {

Block take(Role role)
{
    Block& slot = parked.blocks[std::size_t(role)];
    Block block = slot;
    slot = {};
    return block;
}

void giveBack(Role role, Block block)
{
    if (!block.data)
        return;
    Block& slot = parked.blocks[std::size_t(role)];
    if (parked.ended || block.bytes > MaxParkedBytes || block.bytes <= slot.bytes) {
        std::free(block.data);
        return;
    }
    if (!parked.registered)
        registerThreadEnd();
    std::free(slot.data);
    slot = block;
}

Block grow(Block block, std::size_t bytes)
{
    if (bytes <= block.bytes)
        return block;
    void* grown = std::realloc(block.data, bytes);
    if (!grown)
        throw std::bad_alloc();
    return {grown, bytes};
}

} // namespace ScratchMemory
