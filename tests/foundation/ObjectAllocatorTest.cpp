#include "platform/foundation/ObjectAllocator.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Block {
    void* address;
    std::size_t size;
};

std::vector<Block> allocateFilled(std::size_t size, int count, unsigned char fill)
{
    std::vector<Block> blocks;
    for (int i = 0; i < count; ++i) {
        void* p = ObjectAllocator::allocate(size);
        std::memset(p, fill, size);
        blocks.push_back({p, size});
    }
    return blocks;
}

bool stillFilled(const Block& block, unsigned char fill)
{
    const auto* bytes = static_cast<const unsigned char*>(block.address);
    for (std::size_t i = 0; i < block.size; ++i)
        if (bytes[i] != fill)
            return false;
    return true;
}

} // namespace

// Blocks of every size, pooled or not, are aligned for any object and do not overlap: each keeps the
// bytes written into it while the others are written and some are freed and made again.
TEST(ObjectAllocator, BlocksAreAlignedAndKeepTheirBytes)
{
    const std::size_t sizes[] = {1, 8, 16, 17, 40, 100, 255, 256, 257, 4000};
    std::vector<std::pair<Block, unsigned char>> live;
    unsigned char fill = 1;
    for (std::size_t size : sizes) {
        for (const Block& b : allocateFilled(size, 3000, fill))
            live.push_back({b, fill});
        ++fill;
    }
    for (std::size_t i = 0; i < live.size(); i += 2)
        ObjectAllocator::deallocate(live[i].first.address, live[i].first.size);
    for (std::size_t i = 0; i < live.size(); i += 2) {
        std::size_t size = live[i].first.size;
        live[i].first.address = ObjectAllocator::allocate(size);
        std::memset(live[i].first.address, 0xEE, size);
        live[i].second = 0xEE;
    }
    for (const auto& [block, expected] : live) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.address) % 16, 0u) << block.size;
        ASSERT_TRUE(stillFilled(block, expected)) << block.size;
    }
    for (const auto& [block, expected] : live)
        ObjectAllocator::deallocate(block.address, block.size);
}

// Objects made on one thread may be freed on another, and a thread that ends leaves its free blocks
// usable by the threads that remain.
TEST(ObjectAllocator, BlocksCrossThreadsAndOutliveTheThreadThatFreedThem)
{
    std::vector<Block> made = allocateFilled(48, 5000, 0x5A);
    std::thread([&made] {
        for (const Block& b : made)
            ObjectAllocator::deallocate(b.address, b.size);
        std::vector<Block> own = allocateFilled(48, 100, 0x11);
        for (const Block& b : own)
            ObjectAllocator::deallocate(b.address, b.size);
    }).join();
    std::vector<Block> again = allocateFilled(48, 20000, 0x33);
    for (const Block& b : again)
        ASSERT_TRUE(stillFilled(b, 0x33));
    for (const Block& b : again)
        ObjectAllocator::deallocate(b.address, b.size);
}

// A thread that ends after taking only a few blocks of a size leaves the rest of its slab to the others,
// and none of the blocks it handed out (still in use) is given again.
TEST(ObjectAllocator, AThreadThatEndsLeavesItsSlabsUncutBlocksAndKeepsItsLiveOnes)
{
    std::vector<Block> kept;
    std::thread([&kept] { kept = allocateFilled(200, 3, 0x77); }).join();
    std::vector<Block> after = allocateFilled(200, 2000, 0x44);
    for (const Block& b : kept)
        EXPECT_TRUE(stillFilled(b, 0x77));
    for (const Block& b : after)
        ASSERT_TRUE(stillFilled(b, 0x44));
    for (const Block& b : kept)
        ObjectAllocator::deallocate(b.address, b.size);
    for (const Block& b : after)
        ObjectAllocator::deallocate(b.address, b.size);
}
