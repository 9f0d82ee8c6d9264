/*
 * Checks the kerning, text handling, font size, inspectors, copied effects and geometry of
 * GXGraphic. Tests mostly build a graphic with the fixture's text() helper, change its settings
 * and read the results back. The geometry tests call getCopyRect() or getReadyToDisplay() after a
 * change, because the rectangles and offsets they read are worked out there. Expected widths come
 * from the font face and, where it is installed, from Ghostscript. The services object registers a
 * shared set of inspectors that lasts as long as the test.
 */
#include "effects/text/ComposedCharacter.h"
#include "effects/EffectInspectorServices.h"
#include "effects/text/GXGraphic.h"
#include "platform/appkit/text/RichText.h"
#include "platform/dps/FontFace.h"
#include "platform/dps/FontService.h"
#include "platform/dps/GhostscriptRunner.h"
#include "tests/support/GuiApp.h"
#include "tests/support/FakeServices.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

// The inspector controller's answers for text effects.
class TextEffectInspectors : public FakeInspectorServices, public EffectInspectorServices {
public:
    // Three distinct objects, so that comparing pointers is enough to tell which inspector a
    // graphic chose.
    Ref<Object> radius = makeRef<Object>(), rose = makeRef<Object>(), kern = makeRef<Object>();
    Object* radiusObj() override { return radius.get(); }
    Object* roseObj() override { return rose.get(); }
    Object* fontKern() override { return kern.get(); }
};

class TextEffectServices : public FakeApplicationServices {
public:
    // Members are constructed before this body runs, so the shared pointer refers to a complete
    // object. The destructor body clears it before the member is destroyed, which keeps a dangling
    // pointer from reaching the next test.
    TextEffectServices() { EffectInspectorServices::setShared(&inspectors); }
    ~TextEffectServices() override { EffectInspectorServices::setShared(nullptr); }
    TextEffectInspectors inspectors;
    // The interface asks a const method for a mutable pointer, hence the cast.
    InspectorServices* inspector() const override { return const_cast<TextEffectInspectors*>(&inspectors); }
};

class GXGraphicTest : public ::testing::Test {
protected:
    void SetUp() override { guiApp(); }

    // The default size of 24 points is the base for the expected sizes in the tests below that do
    // not pass their own.
    static Ref<GXGraphic> text(const QString& string, const QString& font = QStringLiteral("Helvetica"), float size = 24)
    {
        Ref<GXGraphic> g = Graphic::make<GXGraphic>();
        g->setFont(Font::fontWithName(font, size));
        g->setStringValue(string);
        return g;
    }
    // Gives one value for each UTF-16 unit, not for each visible character, so the result is as
    // long as string().
    static std::vector<float> kerns(const GXGraphic& g)
    {
        std::vector<float> values;
        for (int i = 0; i < g.string().size(); ++i)
            values.push_back(g.kernForWhere(i));
        return values;
    }

    // The services are declared first and so destroyed last, after the settings; graphics local to
    // a test body are gone before either.
    TextEffectServices services;
    TestSettings settings;
};

using Kerns = std::vector<float>;

// A range holds first index, last index and amount, and the last index is included: {1, 2, 3} on
// "ABCDE" adds 3 at indexes 1 and 2. With {7, 9, 2} both ends clamp to 4, so only the last letter
// gets 2. A negative start or end is not clamped but rejects the whole range, and kerning then
// stays switched off.
TEST_F(GXGraphicTest, KernRangesClampToTheTextAndEmptyOrNegativeRangesChangeNothing)
{
    struct Case {
        const char* what;
        QString text;
        GXGraphic::KernRange range;
        bool add;
        Kerns expected;
        bool kerning;
    };
    const Case cases[] = {
        {"by, inside", QStringLiteral("ABCDE"), {1, 2, 3}, true, {0, 3, 3, 0, 0}, true},
        {"to, whole text", QStringLiteral("ABC"), {0, 2, -1.5f}, false, {-1.5f, -1.5f, -1.5f}, true},
        {"start past the end clamps to the last index", QStringLiteral("ABCDE"), {7, 9, 2}, true, {0, 0, 0, 0, 2}, true},
        {"no range", QStringLiteral("ABCDE"), {-1, 3, 2}, true, {0, 0, 0, 0, 0}, false},
        {"negative end", QStringLiteral("ABCDE"), {1, -4, 2}, false, {0, 0, 0, 0, 0}, false},
        {"empty text", QString(QLatin1String("")), {0, 0, 2}, true, {}, false},
    };
    for (const Case& test : cases) {
        // A new graphic for each case starts with kerning off and all values 0, so no case builds
        // on the one before.
        Ref<GXGraphic> g = text(test.text);
        test.add ? g->kernBy(&test.range) : g->kernTo(&test.range);
        EXPECT_EQ(kerns(*g), test.expected) << test.what;
        EXPECT_EQ(g->useKern(), test.kerning) << test.what;
    }
    Ref<GXGraphic> g = text(QStringLiteral("ABCDE"));
    // A null range is accepted and must not switch kerning on.
    g->kernBy(nullptr);
    EXPECT_FALSE(g->useKern());
}

TEST_F(GXGraphicTest, KernValuesFollowTheTextTheSwitchAndTheFontSize)
{
    Ref<GXGraphic> g = text(QStringLiteral("ABC"));
    const GXGraphic::KernRange all{0, 2, 1.5f};
    g->kernBy(&all);
    g->setStringValue(QStringLiteral("ABCDE"));
    EXPECT_EQ(kerns(*g), (Kerns{1.5f, 1.5f, 1.5f, 0, 0})) << "grown entries are 0, old ones stay at their index";

    const float size = 48;
    // Kerns are kept in points and grow with the font: going from 24 to 48 doubles 1.5 to 3, and
    // three such values total 9.
    g->getNewFontSize(&size);
    EXPECT_EQ(g->fontSize(), 48);
    EXPECT_EQ(kerns(*g), (Kerns{3, 3, 3, 0, 0}));
    EXPECT_FLOAT_EQ(g->kernTotal(), 9);

    g->changeUseKern(true);
    EXPECT_EQ(kerns(*g), (Kerns{3, 3, 3, 0, 0})) << "on while on keeps the values";
    // Switching off discards the values rather than hiding them, so switching on again starts from
    // zeros.
    g->changeUseKern(false);
    EXPECT_EQ(g->kernTotal(), 0);
    g->changeUseKern(true);
    EXPECT_EQ(kerns(*g), (Kerns{0, 0, 0, 0, 0}));
    // Index 5 is one past the last letter. Out-of-range indexes on either side answer 0, so
    // callers need no bounds check of their own.
    EXPECT_EQ(g->kernForWhere(5), 0);
    EXPECT_EQ(g->kernForWhere(-1), 0);
}

TEST_F(GXGraphicTest, OnlyTheFirstIndexOfAComposedCharacterCounts)
{
    // "e" with a combining acute accent is one character of two UTF-16 units.
    Ref<GXGraphic> g = text(QString::fromUtf16(u"e\u0301x"));
    EXPECT_EQ(g->numChars(), 2);
    // Index 1 is the accent, not the letter, and the answer is still the whole character that
    // contains it.
    EXPECT_EQ(GXGraphic::getNextChar(g->string(), 1), QString::fromUtf16(u"e\u0301"));
    // Split once at its starts, a text gives each composed character as a search from its index does:
    // a letter with two marks, a character outside the first plane (a surrogate pair), a flag of two.
    const QString mixed = QString::fromUtf16(u"ae\u0301\u0323\U0001F600b\U0001F1EB\U0001F1F7c");
    const QList<int> starts = GXGraphic::composedCharacterStarts(mixed);
    // The characters take 1, 3, 2, 1, 4 and 1 units, which puts their starts at 0, 1, 4, 6, 7 and
    // 11.
    ASSERT_EQ(starts.size(), 6);
    for (qsizetype c = 0; c < starts.size(); ++c)
        EXPECT_EQ(ComposedCharacter::at(mixed, starts, c), GXGraphic::getNextChar(mixed, starts[c])) << c;
    // All three units get a kern of 1, but the accent at index 1 starts no character and is left
    // out, so the total is 2 and not 3.
    const GXGraphic::KernRange all{0, 2, 1};
    g->kernBy(&all);
    EXPECT_FLOAT_EQ(g->kernTotal(), 2);
}

TEST_F(GXGraphicTest, TextIsOneLineUnlessItIsUnicode)
{
    // The tab and the newline each become one space, so the length and the kern indexes stay the
    // same.
    Ref<GXGraphic> g = text(QStringLiteral("a\tb\nc"));
    EXPECT_EQ(g->string(), QStringLiteral("a b c"));
    EXPECT_FALSE(g->isUnicode());
    g->setStringValue(QString::fromUtf16(u"caf\u00e9"));
    EXPECT_FALSE(g->isUnicode()) << "Windows-1252 holds it";
    // Omega is not in Windows-1252, so the text becomes Unicode, and the tab that was replaced
    // above is now kept.
    g->setStringValue(QString::fromUtf16(u"\u03a9\tb"));
    EXPECT_TRUE(g->isUnicode());
    EXPECT_EQ(g->string(), QString::fromUtf16(u"\u03a9\tb"));
    g->setStringValue(QString());
    EXPECT_EQ(g->string(), QString::fromUtf16(u"\u03a9\tb")) << "nil changes nothing";
}

// The x scale decides the new size when it is not 1: 24 with scales 2 and 0.5 becomes 48. With x
// at 1 the y scale is used, so 0.5 gives 12. Both scales end at 1 in either case, so a text scaled
// unevenly does not keep its proportions.
TEST_F(GXGraphicTest, UnscaleFoldsTheScalesIntoThePointSize)
{
    struct Case {
        float x, y, size;
    };
    for (const Case& test : {Case{1, 0.5f, 12}, Case{2, 0.5f, 48}, Case{1, 1, 24}}) {
        Ref<GXGraphic> g = text(QStringLiteral("Scale"));
        g->setXscale(test.x, test.y);
        g->unscale(nullptr);
        EXPECT_EQ(g->fontSize(), test.size) << test.x << " " << test.y;
        EXPECT_EQ(g->xscale(), 1);
        EXPECT_EQ(g->yscale(), 1);
    }
}

TEST_F(GXGraphicTest, RichTextExportAppendsTheTextInTheGraphicsFontAndColour)
{
    Ref<GXGraphic> g = text(QStringLiteral("Hello"), QStringLiteral("Times-Bold"), 30);
    g->setTextColor(Color::red());
    RichText rich;
    rich.setString(QStringLiteral("xy"));
    EXPECT_TRUE(g->writeRTFToText(rich));
    EXPECT_EQ(rich.string(), QStringLiteral("xyHello\n"));
    // Index 1 is the "y" that was there before and must keep its own font; index 3 is the "e" of
    // the appended "Hello".
    const TextAttributes& before = rich.text().attributesAt(1);
    EXPECT_NE(before.fontName, QStringLiteral("Times-Bold"));
    const TextAttributes& after = rich.text().attributesAt(3);
    EXPECT_EQ(after.fontName, QStringLiteral("Times-Bold"));
    EXPECT_EQ(after.fontSize, 30);
    EXPECT_TRUE(after.color->isEqual(Color::red().get()));

    QByteArray ascii;
    g->writeASCIIToData(ascii);
    EXPECT_EQ(ascii, "Hello\n");
}

TEST_F(GXGraphicTest, InspectorsFollowTheLayout)
{
    Ref<GXGraphic> g = text(QStringLiteral("Inspect"));
    TextEffectInspectors& inspectors = services.inspectors;
    const struct {
        int layout;
        Object* first;
        Object* second;
    } cases[] = {
        {GXGraphic::Straight, inspectors.kern.get(), inspectors.findSecondAppropriateInspectorFor(g.get())},
        {GXGraphic::Rose, inspectors.rose.get(), inspectors.kern.get()},
        {GXGraphic::FullCircle, inspectors.radius.get(), inspectors.kern.get()},
        {GXGraphic::LowerHalfCircle, inspectors.radius.get(), inspectors.kern.get()},
    };
    for (const auto& test : cases) {
        g->setEffect(test.layout);
        EXPECT_EQ(g->firstInspector(), test.first) << test.layout;
        EXPECT_EQ(g->secondInspector(), test.second) << test.layout;
    }
    Ref<Object> remembered = makeRef<Object>();
    // A remembered inspector takes precedence over the one the layout would choose.
    g->setLastFirstInspector(remembered.get());
    EXPECT_EQ(g->firstInspector(), remembered.get());
    inspectors.refused = remembered.get();
    // The loop left the layout at LowerHalfCircle, so the fallback is the radius inspector.
    EXPECT_EQ(g->firstInspector(), inspectors.radius.get()) << "one that does not apply is passed over";
}

TEST_F(GXGraphicTest, ANewTextEffectHasNoOutlineTheDefaultRadiusAndTheSelectedFont)
{
    Ref<GXGraphic> g = Graphic::make<GXGraphic>();
    EXPECT_FALSE(g->useOutline());
    EXPECT_FALSE(g->isFramed());
    EXPECT_TRUE(g->useDefaultRadius());
    EXPECT_EQ(g->fontSize(), 24);
    EXPECT_TRUE(g->noSpecialEffects());
    g->setTextColor(Color::red());
    // A text colour alone already counts as a special effect.
    EXPECT_FALSE(g->noSpecialEffects());
    EXPECT_EQ(Graphic::plainGraphic(&GXGraphic::staticClass())->name(), QStringLiteral("TextGraphic"));
}

// The layout is copied, but the target keeps its radius of 100 although the source has 30. Kerns
// belong to letter positions, so they are copied only when both strings are equal: "Same" gets the
// 4 at index 1, while "Other" stays at 0.
TEST_F(GXGraphicTest, CopyingEffectsKeepsTheRadiusAndTakesKernsOnlyForTheSameText)
{
    Ref<GXGraphic> source = text(QStringLiteral("Same"));
    source->setEffect(GXGraphic::FullCircle);
    const float radius = 30;
    source->changeRadius(&radius);
    const GXGraphic::KernRange range{0, 1, 4};
    source->kernTo(&range);
    for (const char* other : {"Same", "Other"}) {
        Ref<GXGraphic> g = text(QString::fromLatin1(other));
        g->changeUseDefaultRadius(false);
        g->takeEffectsFrom(source.get());
        EXPECT_EQ(g->effect(), GXGraphic::FullCircle);
        EXPECT_EQ(g->radius(), 100) << other;
        EXPECT_FALSE(g->useDefaultRadius()) << other;
        EXPECT_EQ(g->kernForWhere(1), QLatin1String(other) == QLatin1String("Same") ? 4 : 0) << other;
    }
}

// ---- Metrics and extents

TEST_F(GXGraphicTest, MetricsAreThoseOfTheUrwFaceAndOfGhostscript)
{
    Ref<GXGraphic> g = text(QStringLiteral("AVA"));
    const FontFace* face = FontService::shared().face(QStringLiteral("Helvetica"));
    ASSERT_NE(face, nullptr);
    const double faceWidth = face->stringWidth("AVA") * 24;
    float X = 0, Y = 0, A = 0, B = 0, yOff = 0;
    g->getXY(&X, &Y, &A, &B, &yOff);
    EXPECT_EQ(X, std::ceil(faceWidth));
    const double capHeight = face->glyphBounds(face->glyphForByte('A')).height() / face->unitsPerEm() * 24;
    EXPECT_NEAR(A, capHeight, 1e-4);
    EXPECT_EQ(Y, std::ceil(A + B));
    // With A at 17.3 and B at 5.2, Y is 23 and yOff is -floor(11.5 - 5.2), which is -6.
    EXPECT_EQ(yOff, -std::floor(Y / 2 - B));
    NSSize basic;
    float pad = 0;
    ASSERT_TRUE(g->getBasicSize(&basic, nullptr, &pad));
    // The basic width is the unrounded face width plus the pad, unlike X above, which is rounded
    // up.
    EXPECT_NEAR(basic.width, faceWidth + pad, 1e-4);

    // The skip comes after the checks against the font face, so those still run on a machine that
    // has no Ghostscript.
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const GhostscriptRunner::Result result =
        GhostscriptRunner().run("/Helvetica 24 selectfont (AVA) stringwidth pop =\n");
    ASSERT_TRUE(result.succeeded()) << result.standardOutput.toStdString();
    EXPECT_NEAR(result.standardOutput.trimmed().toDouble(), faceWidth, 1e-3);
}

// A straight text keeps its basic size. For Rose, 30 by 40 has a diagonal of 50, and twice that is
// 100. With the default radius the passed 100 is ignored and the radius follows from the text: a
// full circle of length 20 pi has radius 10, and adding the cap height 10 and doubling gives 40. A
// half circle of length 10 pi has the same radius and width. With the default off, 2 * (100 + 10)
// gives 220.
TEST_F(GXGraphicTest, EffectedSizeOfEachLayout)
{
    const float pi = 3.14159265f;
    struct Case {
        int layout;
        bool defaultRadius;
        float radius;
        NSSize basic;
        float cap, pad, size;
        NSSize expected;
    };
    const Case cases[] = {
        {GXGraphic::Straight, true, 100, {50, 20}, 10, 0, 20, {50, 20}},
        {GXGraphic::Rose, true, 100, {30, 40}, 10, 0, 20, {100, 100}},
        {GXGraphic::FullCircle, true, 100, {20 * pi, 15}, 10, 0, 20, {40, 40}},
        {GXGraphic::UpperHalfCircle, false, 100, {50, 15}, 10, 0, 20, {220, 112}},
        {GXGraphic::LowerHalfCircle, true, 100, {10 * pi, 15}, 10, 4, 20, {40, 26}},
    };
    for (const Case& test : cases) {
        const NSSize size = GXGraphic::effectedSize(test.layout, test.defaultRadius, test.radius, test.basic, test.cap,
                                                    test.pad, test.size);
        EXPECT_NEAR(size.width, test.expected.width, 1e-3) << test.layout;
        EXPECT_NEAR(size.height, test.expected.height, 1e-3) << test.layout;
    }
}

TEST_F(GXGraphicTest, AnOverhangingFirstGlyphWidensTheBasicSizeByTwiceItsOverhang)
{
    // Times-Italic "f" reaches left of its origin and right past its advance.
    Ref<GXGraphic> g = text(QStringLiteral("f"), QStringLiteral("Times-Italic"), 100);
    float lead = 0, trail = 0;
    g->getBBoxOffsets(&lead, &trail, QStringLiteral("f"));
    // Without a real overhang to the left the checks below would prove nothing, so the test stops
    // here if the font has none.
    ASSERT_LT(lead, 0);
    NSSize basic;
    float pad = 0;
    g->getBasicSize(&basic, nullptr, &pad);
    // The larger overhang is counted on both sides: offsets of -15 and -10 give a pad of 30.
    EXPECT_FLOAT_EQ(pad, 2 * -std::min(lead, trail));
    EXPECT_NEAR(basic.width, g->font()->widthOfString(QStringLiteral("f")) + pad, 1e-3);
}

TEST_F(GXGraphicTest, BoundsFollowTheCopyRectAndKeepTheirCentre)
{
    // Counting through the layouts relies on their values being consecutive from Straight to
    // LowerHalfCircle.
    for (int layout = GXGraphic::Straight; layout <= GXGraphic::LowerHalfCircle; ++layout) {
        Ref<GXGraphic> g = text(QStringLiteral("Around"));
        g->setBounds(NSMakeRect(100, 100, 40, 20));
        g->setEffect(layout);
        g->changeUseMultiple(true);
        g->changeUseShadow(true);
        g->setRotation(17);
        g->getReadyToDisplay();
        const NSRect b = g->bounds();
        EXPECT_EQ(b.size.width, g->copyRect().size.width) << layout;
        EXPECT_EQ(b.size.height, g->copyRect().size.height) << layout;
        EXPECT_EQ(NSIntegralRect(g->copyRect()).size.width, g->copyRect().size.width) << layout;
        EXPECT_EQ(b.origin.x, std::floor(b.origin.x)) << layout;
        // The starting rectangle has its centre at (120, 110). Rounding to whole units can move it
        // slightly, hence the tolerance of 1.
        EXPECT_NEAR(NSMidX(b), 120, 1) << layout;
        EXPECT_NEAR(NSMidY(b), 110, 1) << layout;
    }
}

TEST_F(GXGraphicTest, ExtraPreciseLeavesTheRectanglesUnrounded)
{
    // Has to be set before getReadyToDisplay(), which works out the rectangle that is checked.
    settings.set("Extra_Precise", "yes");
    Ref<GXGraphic> g = text(QStringLiteral("AVA"));
    g->setRotation(10);
    g->getReadyToDisplay();
    EXPECT_NE(g->copyRect().size.width, std::floor(g->copyRect().size.width));
}

TEST_F(GXGraphicTest, AStraightShadowShiftsTheTextUnlessRotated)
{
    Ref<GXGraphic> g = text(QStringLiteral("Shade"));
    g->changeUseShadow(true);
    const float slope = 2;
    g->changeShadX(&slope);
    g->getCopyRect();
    EXPECT_LT(g->translate().x, 0);
    g->setRotation(30);
    // The offset is recomputed here; without this second call the shift from the unrotated state
    // would still be read.
    g->getCopyRect();
    EXPECT_EQ(g->translate().x, 0);
    EXPECT_EQ(g->translate().y, 0);
}

TEST_F(GXGraphicTest, AnEmptyTextHasNoSizeAndLeavesTheCopyRect)
{
    Ref<GXGraphic> g = text(QStringLiteral("Some"));
    const NSRect before = g->copyRect();
    g->setStringValue(QString(QLatin1String("")));
    g->getCopyRect();
    EXPECT_EQ(g->copyRect().size.width, before.size.width);
    // Starts at 5 by 5 to show that a refused call clears the size instead of leaving the caller's
    // old values.
    NSSize basic{5, 5};
    EXPECT_FALSE(g->getBasicSize(&basic, nullptr, nullptr));
    EXPECT_EQ(basic.width, 0);
}

} // namespace
