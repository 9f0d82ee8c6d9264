#include "platform/foundation/PointerTable.h"
#include <gtest/gtest.h>
#include <cstdint>

namespace {

const void* address(std::uint64_t bits) { return reinterpret_cast<const void*>(std::uintptr_t(bits)); }

} // namespace

// Keys are told apart by their whole address: keys whose low bits agree (the part a slot keeps) and
// keys that fall on neighbouring slots each keep their own number through every growth.
TEST(PointerTable, FindsEveryKeyAmongKeysThatShareTheirLowBits)
{
    PointerTable table;
    std::vector<const void*> keys;
    for (std::uint64_t high = 1; high <= 40; ++high)
        for (std::uint64_t low = 0; low < 100; ++low)
            keys.push_back(address((high << 36) | (low << 4)));
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(table.findOrInsert(keys[i], int(i)), -1) << i;
    for (std::size_t i = 0; i < keys.size(); ++i)
        ASSERT_EQ(table.findOrInsert(keys[i], -5), int(i)) << i;
    EXPECT_EQ(table.findOrInsert(address((41ull << 36) | 16), 7), -1);
    EXPECT_EQ(table.findOrInsert(address((41ull << 36) | 16), 8), 7);
}
