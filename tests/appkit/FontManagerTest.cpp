/*
 * Checks how font families, traits and weights map to PostScript face names and back, how fonts
 * measure, and how a font panel's choice is applied to existing fonts. Most checks are tables of
 * input and expected name, run against the one shared FontManager. A conversion lives in a scoped
 * object that the manager consults while it exists; without one, the selected font decides. The
 * selected font is shared state too, so a test that sets it must clear it again.
 */
#include "platform/appkit/text/FontManager.h"
#include "tests/support/WindowTestEnvironment.h"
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
    // Regular and bold need not be called so in the name: Bookman's regular face is Light and
    // Avant Garde's bold is Demi. A family that is not known gives an empty name, which skips the
    // way back.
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
            // The face found for this family is named an italic although the case asks for no
            // traits, so its traits cannot be expected to come back as asked.
            if (QLatin1String(c.family) != QLatin1String("Zapf Chancery")) {
                EXPECT_EQ(m.traitsOfFont(name), c.traits) << c.name;
            }
        }
    }
    EXPECT_EQ(m.fontWithAddedTraits(QStringLiteral("Palatino-Italic"), FontManager::BoldTrait), QStringLiteral("Palatino-BoldItalic"));
    // A family without a bold face leaves the font as it was.
    EXPECT_EQ(m.fontWithAddedTraits(QStringLiteral("Symbol"), FontManager::BoldTrait), QStringLiteral("Symbol"));
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("Times New Roman")), QStringLiteral("Times-Roman"));
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("Arial-BoldMT")), QStringLiteral("Helvetica-Bold"));
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("Optima-Bold")), QStringLiteral("Optima-Bold"));
    // A name with no standard counterpart is kept, less its spaces. Spaces go before the lookup,
    // so "T imes" is found as Times, while "12 3", which has no letters, falls back to Helvetica.
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("Comic Sans MS")), QStringLiteral("ComicSansMS"));
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("T imes")), QStringLiteral("Times-Roman"));
    EXPECT_EQ(m.standardFaceFor(QStringLiteral("12 3")), QStringLiteral("Helvetica"));
}

TEST(FontManager, FontsMeasureWithTheirFacesDesignMetrics)
{
    // Qt needs an application object before fonts can be measured.
    testApplication();
    const Ref<Font> user = Font::userFontOfSize(-1);
    EXPECT_EQ(user->fontName(), QStringLiteral("Helvetica"));
    EXPECT_EQ(user->pointSize(), Font::DefaultUserFontSize);
    EXPECT_EQ(FontManager::shared().selectedFont()->pointSize(), 14);
    // Courier's glyphs all advance 0.6 em; the ascender is above the baseline, the descender below.
    const Font courier(QStringLiteral("Courier"), 10);
    // Four characters of 0.6 em at size 10 make 4 x 6 = 24; the accented letter counts as one.
    EXPECT_NEAR(courier.widthOfString(QStringLiteral("abc\u00e9")), 24, 0.01);
    EXPECT_GT(courier.ascender(), 0);
    EXPECT_LT(courier.descender(), 0);
    const NSRect box = courier.boundingRectForByte('d');
    EXPECT_NEAR(NSMaxY(box), courier.ascender(), 0.01);
}

TEST(FontManager, APanelConversionChangesOnlyThePartsTheUserChanged)
{
    const FontManager& m = FontManager::shared();
    const Ref<Font> panel = Font::fontWithName(QStringLiteral("Courier-Bold"), 30);
    struct Case {
        unsigned parts;
        const char* from;
        float fromSize;
        const char* name;
        float size;
    };
    constexpr unsigned Family = FontManager::ConvertFamily, Face = FontManager::ConvertFace,
                       Size = FontManager::ConvertSize;
    // The parts say what is taken from the panel's Courier-Bold 30. With Face alone, Times-Italic
    // becomes Times-Bold: the panel's bold replaces the italic and is not added to it.
    const Case cases[] = {
        {0, "Times-Italic", 12, "Courier-Bold", 30},                       // Set with nothing changed: the whole font
        {Size, "Times-Italic", 12, "Times-Italic", 30},
        {Family, "Times-Italic", 12, "Courier-Oblique", 12},               // the nearest face of the new family
        {Face, "Times-Italic", 12, "Times-Bold", 12},
        {Family | Size, "Palatino-BoldItalic", 9, "Courier-BoldOblique", 30},
        {Size, "Optima", 10, "Optima", 30},                                // a face the panel does not list keeps its name
        {Face, "Optima", 10, "Optima", 10},
    };
    for (const Case& c : cases) {
        // The conversion is in force until the end of this round. It is not passed to convertFont,
        // which finds it through the shared manager.
        FontManager::Conversion conversion(panel, c.parts);
        const Ref<Font> converted = m.convertFont(Font(QLatin1String(c.from), c.fromSize));
        EXPECT_EQ(converted->fontName(), QLatin1String(c.name)) << c.from << " parts " << c.parts;
        EXPECT_EQ(converted->pointSize(), c.size) << c.from << " parts " << c.parts;
    }
    // Outside a conversion a change of font gives the selected font.
    FontManager::shared().setSelectedFont(Font::fontWithName(QStringLiteral("Symbol"), 11));
    EXPECT_EQ(m.convertFont(Font(QStringLiteral("Times-Roman"), 12))->fontName(), QStringLiteral("Symbol"));
    FontManager::shared().setSelectedFont(nullptr);

    EXPECT_EQ(m.facesOfFamily(QStringLiteral("Helvetica")),
              (QStringList{"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}));
    EXPECT_EQ(m.faceLabel(QStringLiteral("Helvetica")), QStringLiteral("Regular"));
    // Here the hyphen belongs to the family Helvetica Narrow and does not introduce a style, so
    // the label is Regular.
    EXPECT_EQ(m.faceLabel(QStringLiteral("Helvetica-Narrow")), QStringLiteral("Regular"));
    EXPECT_EQ(m.faceLabel(QStringLiteral("AvantGarde-DemiOblique")), QStringLiteral("Demi Oblique"));
}
