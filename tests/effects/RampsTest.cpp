/*
 * Checks the number and colour ramps that MetaGraphic writes into arrays supplied by the caller,
 * along with expInterp() and isCMYK(). A method number chooses how the steps are spaced, and the
 * kinds of the end colours also affect a colour ramp. Entries are filled with a marker or left
 * null beforehand, which shows what a call did not write.
 */
#include "effects/model/MetaGraphic.h"
#include "effects/model/Ramps.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Lies outside the ranges ramped here, 1 to 4 and 0 to 1, so it cannot be mistaken for a result.
constexpr float Unwritten = -99;

// The spare entry gives a real array even when n is zero or negative, and is dropped before
// returning. Entries the fill skips come back as Unwritten.
std::vector<float> floatRamp(int n, float start, float end, int method)
{
    std::vector<float> values(std::size_t(std::max(n, 0)) + 1, Unwritten);
    MetaGraphic().fillFloatArray(values.data(), n, start, end, method);
    values.pop_back();
    return values;
}

// Methods 0 and 7 step evenly, 1 goes up and back, 2 starts slowly and 3 starts fast; the others
// listed write nothing. At a third of the way, method 2 gives 1 + 3 * 0.128 = 1.385 and method 3
// gives 1 + 3 * 0.602 = 2.806.
TEST(RampsTest, EveryStepMethodFromOneToFour)
{
    // Kept as floats and widened to double later, because the results are compared exactly and a
    // double third would differ slightly.
    const float third = 1.0f / 3, twoThirds = 2.0f / 3;
    const struct {
        int method;
        int n;
        std::vector<float> expected;
    } cases[] = {
        {0, 4, {1, 2, 3, 4}},
        {7, 4, {1, 2, 3, 4}},
        {1, 5, {1, 1 + 3 * float(std::sin(0.5f * 1.5707963267948966)), 4, 1 + 3 * float(std::sin(0.5f * 1.5707963267948966)), 1}},
        {1, 4, {1, 4, 4, 1}},
        {1, 3, {1, 4, 1}},
        {2, 4, {1, 1 + 3 * float((std::pow(10.0, double(third)) - 1) / 9), 1 + 3 * float((std::pow(10.0, double(twoThirds)) - 1) / 9), 4}},
        {3, 4, {1, 1 + 3 * float(std::log10(9.0 * double(third) + 1)), 1 + 3 * float(std::log10(9.0 * double(twoThirds) + 1)), 4}},
        {4, 4, {Unwritten, Unwritten, Unwritten, Unwritten}},
        {5, 4, {Unwritten, Unwritten, Unwritten, Unwritten}},
        {6, 4, {Unwritten, Unwritten, Unwritten, Unwritten}},
        {8, 4, {Unwritten, Unwritten, Unwritten, Unwritten}},
        {-1, 4, {Unwritten, Unwritten, Unwritten, Unwritten}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(floatRamp(c.n, 1, 4, c.method), c.expected) << "method " << c.method << ", n " << c.n;
}

TEST(RampsTest, ExponentialValuesAreTheFloatsOfThePublishedFigures)
{
    const std::vector<float> values = floatRamp(4, 1, 4, 2);
    EXPECT_NEAR(values[1], 1.38481f, 1e-5);
    EXPECT_NEAR(values[2], 2.21386f, 1e-5);
    const float t = 1.0f / 3;
    // Ties the helper to the ramp above: 1 + 3 * 0.128270 = 1.38481.
    EXPECT_NEAR(expInterp(&t), 0.128270f, 1e-6);
}

// A single entry receives the end value, even for the method that goes there and back. Zero and
// negative counts write nothing.
TEST(RampsTest, ShortCountsAndTheWritingBoundary)
{
    EXPECT_EQ(floatRamp(1, 1, 4, 0), std::vector<float>{4}) << "the end alone";
    EXPECT_EQ(floatRamp(1, 1, 4, 1), std::vector<float>{4});
    EXPECT_EQ(floatRamp(2, 1, 4, 2), (std::vector<float>{1, 4}));
    float untouched[2] = {Unwritten, Unwritten};
    MetaGraphic().fillFloatArray(untouched, 0, 1, 4, 0);
    MetaGraphic().fillFloatArray(untouched, -3, 1, 4, 0);
    EXPECT_EQ(untouched[0], Unwritten);
    // n entries exactly: the sentinel after them stays.
    std::vector<float> values(6, Unwritten);
    MetaGraphic().fillFloatArray(values.data(), 5, 0, 1, 1);
    EXPECT_EQ(values[5], Unwritten);
}

// The middle colour is the mean of each component, opacity included: black at opacity 1 and (1,
// 0.5, 0) at 0.5 give (0.5, 0.25, 0) at 0.75.
TEST(RampsTest, RgbRampKeepsTheEndObjectsAndMakesCalibratedRgbBetween)
{
    const Ref<Color> start = Color::calibratedWhite(0);
    const Ref<Color> end = Color::calibratedRGB(1, 0.5f, 0, 0.5f);
    Ref<Color> colors[3];
    MetaGraphic().fillColorsArray(colors, 3, start, end, 0);
    EXPECT_EQ(colors[0].get(), start.get());
    EXPECT_EQ(colors[2].get(), end.get());
    EXPECT_TRUE(colors[1]->isEqual(Color::calibratedRGB(0.5f, 0.25f, 0, 0.75f).get())) << colors[1]->description().toStdString();
}

// Entries at equal distance from the two ends are the same object, not equal copies, so the checks
// compare pointers.
TEST(RampsTest, ThereAndBackSharesTheColourObjects)
{
    Ref<Color> colors[5];
    MetaGraphic().fillColorsArray(colors, 5, Color::black(), Color::white(), 1);
    EXPECT_EQ(colors[0].get(), colors[4].get());
    EXPECT_EQ(colors[1].get(), colors[3].get());
    EXPECT_EQ(colors[2].get(), Color::white().get());
    Ref<Color> untouched[2];
    MetaGraphic().fillColorsArray(untouched, 2, Color::black(), Color::white(), 5);
    EXPECT_FALSE(untouched[0]) << "method 5 writes nothing";
}

// One CMYK end is enough to make the whole ramp CMYK. The RGB start is replaced by a converted
// colour, while the CMYK end object is kept.
TEST(RampsTest, CmykEndMakesADeviceCmykRampAndConvertsTheRgbEnd)
{
    const Ref<Color> start = Color::calibratedRGB(1, 0, 0);
    const Ref<Color> end = Color::deviceCMYK(0, 0, 0, 1);
    Ref<Color> colors[3];
    MetaGraphic().fillColorsArray(colors, 3, start, end, 0);
    EXPECT_NE(colors[0].get(), start.get());
    EXPECT_EQ(colors[0]->kind(), Color::DeviceCMYK);
    EXPECT_TRUE(colors[0]->isEqual(VDCMYKColor(*start).get()));
    EXPECT_EQ(colors[2].get(), end.get());
    ASSERT_EQ(colors[1]->kind(), Color::DeviceCMYK);
    EXPECT_FLOAT_EQ(colors[1]->blackComponent(), (colors[0]->blackComponent() + 1) / 2);
}

// A named colour does not count, even when it is built over a device CMYK colour.
TEST(RampsTest, OnlyDeviceCmykColoursAreCmyk)
{
    EXPECT_TRUE(isCMYK(*Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f)));
    EXPECT_FALSE(isCMYK(*Color::calibratedRGB(0.1f, 0.2f, 0.3f)));
    EXPECT_FALSE(isCMYK(*Color::named(QStringLiteral("Book"), QStringLiteral("Ink"), Color::deviceCMYK(0, 1, 0, 0))));
}

}
