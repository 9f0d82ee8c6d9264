/*
 * Checks three small helpers: reversing the bits of a word, rounding to int, and an object that
 * holds a rectangle.
 */
#include "graphics/SwapBits.h"
#include "graphics/VDRect.h"
#include <gtest/gtest.h>

namespace {

TEST(GraphicHelpers, BitReversalOfFlagWords)
{
    const struct { std::uint16_t in, out; } shorts[] = {
        {0x0001, 0x8000}, {0x00F0, 0x0F00}, {0xFFFF, 0xFFFF}, {0x0000, 0x0000}, {0x8001, 0x8001}, {0x1234, 0x2C48},
    };
    for (auto c : shorts) {
        // Reversing twice gives the word back, so each pair is tried both ways.
        EXPECT_EQ(VDSwapShortBitFields(c.in), c.out) << std::hex << c.in;
        EXPECT_EQ(VDSwapShortBitFields(c.out), c.in) << std::hex << c.out;
    }
    const struct { std::uint32_t in, out; } ints[] = {
        {0x00000001u, 0x80000000u},
        {(1u << 0) | (1u << 4) | (1u << 8), (1u << 31) | (1u << 27) | (1u << 23)},
        {0x0000FFFFu, 0xFFFF0000u},
        {0x12345678u, 0x1E6A2C48u},
    };
    for (auto c : ints)
        EXPECT_EQ(VDSwapIntBitFields(c.in), c.out) << std::hex << c.in;
}

TEST(GraphicHelpers, RoundingAddsAHalfAndTruncates)
{
    // -1.7 becomes -1.2 and truncates to -1. 0.49999997 has to stay 0, though a sum in float would
    // round up to 1. A value too large for int gives the largest int.
    const struct { float in; int out; } cases[] = {
        {0.49f, 0}, {0.5f, 1}, {-0.5f, 0}, {2.5f, 3}, {-0.7f, 0}, {-1.7f, -1}, {0.49999997f, 0}, {1e20f, 2147483647},
    };
    for (auto c : cases)
        EXPECT_EQ(VDrint(c.in), c.out) << c.in;
}

TEST(GraphicHelpers, RectangleObjectHoldsItsRectangle)
{
    Ref<VDRect> r = VDRect::rect(NSMakeRect(1, 2, 3, 4));
    EXPECT_EQ(r->rect(), NSMakeRect(1, 2, 3, 4));
    EXPECT_TRUE(r->isKindOf<VDRect>());
    // initRect replaces the rectangle of an existing object.
    r->initRect(NSMakeRect(5, 6, 7, 8));
    EXPECT_EQ(r->rect(), NSMakeRect(5, 6, 7, 8));
}

}
