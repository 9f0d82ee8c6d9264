#include "platform/appkit/FontManager.h"
#include "tests/appkit/WindowTestEnvironment.h"
#include <gtest/gtest.h>

TEST(FontManager, FamilyTraitsAndWeightNameTheStandardFaces)
{
    const FontManager& m = FontManager::shared();
    struct Case {
        const char* family;
        int traits;
        int weight;
        const char* name;
    };
    const Case cases[] = {
        {"Times", 0, 5, "Times-Roman"},
        {"Times", FontManager::BoldTrait | FontManager::ItalicTrait, 9, "Times-BoldItalic"},
        {"Helvetica", FontManager::ItalicTrait, 5, "Helvetica-Oblique"},
        {"Helvetica Narrow", FontManager::BoldTrait, 9, "Helvetica-Narrow-Bold"},
        {"Bookman", 0, 5, "Bookman-Light"},
        {"Avant Garde", FontManager::BoldTrait, 9, "AvantGarde-Demi"},
        {"Zapf Chancery", 0, 5, "ZapfChancery-MediumItalic"},
        {"Nonesuch", 0, 5, ""},
    };
    for (const Case& c : cases) {
        const QString name = m.postScriptName(QLatin1String(c.family), c.traits, c.weight);
        EXPECT_EQ(name, QLatin1String(c.name)) << c.family;
        if (!name.isEmpty()) {
            EXPECT_EQ(m.familyOfFont(name), QLatin1String(c.family));
            if (QLatin1String(c.family) != QLatin1String("Zapf Chancery")) {
                EXPECT_EQ(m.traitsOfFont(name), c.traits) << c.name;
            }
        }
    }
    EXPECT_EQ(m.fontWithAddedTraits(QStringLiteral("Palatino-Italic"), FontManager::BoldTrait), QStringLiteral("Palatino-BoldItalic"));
    EXPECT_EQ(m.fontWithAddedTraits(QStringLiteral("Symbol"), FontManager::BoldTrait), QStringLiteral("Symbol"));
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("Times New Roman")), QStringLiteral("Times-Roman"));
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("Arial-BoldMT")), QStringLiteral("Helvetica-Bold"));
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("Optima-Bold")), QStringLiteral("Optima-Bold"));
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("Comic Sans MS")), QStringLiteral("ComicSansMS"));
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("T imes")), QStringLiteral("Times-Roman"));
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("12 3")), QStringLiteral("Helvetica"));
}

TEST(FontManager, FontsMeasureWithTheirFacesDesignMetrics)
{
    testApplication();
    const Ref<Font> user = Font::userFontOfSize(-1);
    EXPECT_EQ(user->fontName(), QStringLiteral("Helvetica"));
    EXPECT_EQ(user->pointSize(), Font::DefaultUserFontSize);
    EXPECT_EQ(FontManager::shared().selectedFont()->pointSize(), 14);
    // Courier's glyphs all advance 0.6 em; the ascender is above the baseline, the descender below.
    const Font courier(QStringLiteral("Courier"), 10);
    EXPECT_NEAR(courier.widthOfString(QStringLiteral("abc\u00e9")), 24, 0.01);
    EXPECT_GT(courier.ascender(), 0);
    EXPECT_LT(courier.descender(), 0);
    const NSRect box = courier.boundingRectForByte('d');
    EXPECT_NEAR(NSMaxY(box), courier.ascender(), 0.01);
}
