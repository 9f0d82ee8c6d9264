/*
 * Checks the parsing of typed text into a double and the narrowing of a double to float or int.
 * Both give an empty optional in place of a clamped or infinite result.
 */
#include "platform/foundation/TypedNumber.h"
#include <gtest/gtest.h>

TEST(TypedNumber, ReadsOneFiniteNumberInTheCLocale)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12", 12},     {" -3.5 ", -3.5}, {"1e2", 100},        {"0.25", 0.25},
        {"", {}},       {"   ", {}},      {"nan", {}},         {"inf", {}},
        {"-inf", {}},   {"12pt", {}},     {"1,5", {}},         {"1 2", {}},
        {"1e999", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseTypedNumber(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
    }
}

TEST(TypedNumber, ANumberThatDoesNotFitTheTypeItGoesIntoHasNoValue)
{
    const struct {
        double value;
        std::optional<float> asFloat;
        std::optional<int> asInt;
    } cases[] = {
        {12.75, 12.75f, 12},
        {-3.5, -3.5f, -3},
        {0, 0.0f, 0},
        {3e9, 3e9f, {}},
        {-3e9, -3e9f, {}},
        {2147483647.0, 2147483648.0f, 2147483647},
        {-2147483648.0, -2147483648.0f, -2147483647 - 1},
        {-1e30, -1e30f, {}},
        {1e39, {}, {}},
        {-1e39, {}, {}},
        {1e-40, {}, 0},
        {-1e-45, {}, 0},
    };
    // An int is cut toward zero, so -3.5 gives -3. 2147483647 has no exact float and rounds to
    // 2147483648.0f, while 1e-40, below the smallest normal float (about 1.18e-38), counts as not
    // fitting.
    for (const auto& c : cases) {
        EXPECT_EQ(fittingFloat(c.value), c.asFloat) << c.value;
        EXPECT_EQ(fittingInt(c.value), c.asInt) << c.value;
    }
}
