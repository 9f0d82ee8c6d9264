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
