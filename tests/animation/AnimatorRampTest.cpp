/*
 * Checks fill, which writes one value per frame into a table, and curve, the shape from 0 to 1
 * that a method follows. Plain tables hold the values themselves, and relative ones the increments
 * to add frame by frame.
 */
#include "animation/AnimatorRamp.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

struct RampCase {
    const char* name;
    int method;
    bool loop, relative;
    float start, end;
    // Its length is also the count passed to fill.
    std::vector<float> expected;
};

TEST(AnimatorRamp, FillsTablesAlongTheCurve)
{
    const float s = 0.70710677f;  // sin(45 degrees)
    // With looping, an even count holds the peak twice and an odd one once. A relative loop of 5
    // has three steps out and two back, so it ends one step short. Halfway, the exponential gives
    // (sqrt(10) - 1) / 9 of the distance and the logarithm log10(5.5), about 0.7404.
    const RampCase cases[] = {
        {"linear", 0, false, false, 0, 1, {0, 0.25f, 0.5f, 0.75f, 1}},
        {"linear there and back, odd", 0, true, false, 0, 1, {0, 0.5f, 1, 0.5f, 0}},
        {"linear there and back, even", 0, true, false, 0, 1, {0, 0.5f, 1, 1, 0.5f, 0}},
        {"one frame holds the end value", 0, false, false, 3, 7, {7}},
        {"one relative frame holds the distance", 2, false, true, 3, 7, {4}},
        {"relative increments add up to the distance", 0, false, true, 10, 14, {1, 1, 1, 1}},
        {"relative loop turns back negated", 0, true, true, 0, 3, {1, 1, 1, -1, -1, -1}},
        {"relative odd loop misses the middle increment", 0, true, true, 0, 3, {1, 1, 1, -1, -1}},
        {"sine always runs there and back", 1, false, false, 0, 1, {0, s, 1, s, 0}},
        {"sine loop of 3", 1, true, false, 0, 1, {1, 1, 1}},
        {"sine loop of 5", 1, true, false, 0, 1, {0, 1, 0, 1, 0}},
        {"sine loop of 9", 1, true, false, 0, 1, {0, s, 1, s, 0, s, 1, s, 0}},
        {"exponential", 2, false, false, 0, 9, {0, 9 * (3.1622777f - 1) / 9, 9}},
        {"logarithmic", 3, false, false, 0, 1, {0, 0.74036270f, 1}},
        {"unknown methods are linear", 7, false, false, 10, 20, {10, 15, 20}},
    };
    for (const auto& c : cases) {
        // One element more than fill may write: its -99 has to survive.
        std::vector<float> values(c.expected.size() + 1, -99);
        AnimatorRamp::fill(values.data(), int(c.expected.size()), c.start, c.end, c.method, c.loop, c.relative);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(values[i], c.expected[i], 1e-4) << c.name << " value " << i;
        EXPECT_EQ(values.back(), -99) << c.name << " wrote past its count";
    }
}

TEST(AnimatorRamp, ACountBelowOneFillsNothing)
{
    float values[2] = {-99, -99};
    AnimatorRamp::fill(values, 0, 0, 1, 0, false, false);
    // A negative count is tried with sine, loop and relative on, so the early way out does not
    // depend on the method.
    AnimatorRamp::fill(values, -3, 0, 1, 1, true, true);
    EXPECT_EQ(values[0], -99);
}

TEST(AnimatorRamp, CurvesRunFromZeroToOne)
{
    // Sine ends at 1 as well, so its curve is the rising half alone; the way back in the tables
    // comes from fill.
    for (int method = 0; method < 4; ++method) {
        EXPECT_NEAR(AnimatorRamp::curve(method, 0), 0, 1e-7) << method;
        EXPECT_NEAR(AnimatorRamp::curve(method, 1), 1, 1e-7) << method;
    }
}

}
