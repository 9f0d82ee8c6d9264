#include "platform/foundation/ScratchArray.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <thread>

using ScratchMemory::Role;

// Elements survive every growth, resize fills only the new places, and a zeroed array is zero
// even in memory an earlier array of the role left full.
TEST(ScratchArray, KeepsItsElementsWhileItGrows)
{
    {
        ScratchArray<std::uint32_t> dirty(Role::WriterSlots);
        dirty.resize(5000, 0xFFFFFFFFu);
    }
    ScratchArray<std::uint32_t> a(Role::WriterSlots);
    for (std::uint32_t i = 0; i < 100000; ++i)
        a.push_back(i * 7);
    a.resize(100010, 5);
    ASSERT_EQ(a.size(), 100010u);
    for (std::uint32_t i = 0; i < 100000; ++i)
        ASSERT_EQ(a[i], i * 7) << i;
    EXPECT_EQ(a[100009], 5u);
    a.resize(3);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(a.back(), 14u);

    ScratchArray<std::uint32_t> zeroed(Role::WriterKeys);
    zeroed.resize(4000, 0xABCDu);
    zeroed.assignZeroed(8000);
    for (std::size_t i = 0; i < zeroed.size(); ++i)
        ASSERT_EQ(zeroed[i], 0u) << i;
}

// A block given back serves the next array of its role on the same thread; the larger of two blocks
// given back is the one kept, and another thread does not see this thread's block.
TEST(ScratchArray, ReusesTheBlockOfItsRoleOnItsThread)
{
    const void* big = nullptr;
    {
        ScratchArray<int> outer(Role::ReaderEntries);
        outer.resize(50000);
        big = outer.data();
        ScratchArray<int> inner(Role::ReaderEntries);  // while outer holds the block
        inner.resize(10);
        EXPECT_NE(inner.data(), big);
    }
    ScratchArray<int> next(Role::ReaderEntries);
    next.push_back(1);
    EXPECT_EQ(next.data(), big);

    const void* seenByOther = nullptr;
    std::thread([&] {
        ScratchArray<int> other(Role::ReaderEntries);
        other.push_back(1);
        seenByOther = other.data();
    }).join();
    EXPECT_NE(seenByOther, big);
}
