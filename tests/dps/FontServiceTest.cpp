/*
 * Checks how PostScript font names and single bytes are turned into faces, glyphs and widths. A
 * name is looked up in one shared service, which gives a pointer to a face, and repeated lookups
 * of a name share that face. The face then maps bytes to glyphs, through Windows-1252 for text
 * faces and through its own encoding for symbol faces, and measures them in design units. Because
 * the service outlives a single test, what one test looks up is already known to those after it.
 */
#include "platform/dps/FontService.h"
#include "platform/foundation/Windows1252Encoding.h"
#include "tests/support/GuiApp.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/WarningCatcher.h"
#include <gtest/gtest.h>
#include <QFileInfo>

namespace {

class FontServiceTest : public ::testing::Test {
protected:
    void SetUp() override { guiApp(); }
    // Reports a missing face as a failure but still returns an empty one, so the calling test goes
    // on instead of dereferencing null.
    static const FontFace& face(const char* name)
    {
        const FontFace* f = FontService::shared().face(QString::fromLatin1(name));
        EXPECT_NE(f, nullptr) << name;
        static FontFace none(QString(), QString(), false);
        return f ? *f : none;
    }
};

// A face keeps the PostScript name it was requested by, while the font file it was loaded from
// carries the other name. Both are checked for each standard name, so a silent substitution would
// show in the file name.
TEST_F(FontServiceTest, TheStandardNamesLoadTheirUrwFaces)
{
    const QStringList names = FontService::standardFontNames();
    ASSERT_EQ(names.size(), 35);
    for (const QString& name : names) {
        QString faceName = FontService::standardFaceName(name);
        const FontFace* f = FontService::shared().face(name);
        ASSERT_NE(f, nullptr) << name.toStdString();
        EXPECT_EQ(f->postScriptName(), name);
        EXPECT_EQ(QFileInfo(f->fileName()).completeBaseName(), faceName) << name.toStdString();
    }
    EXPECT_EQ(FontService::standardFaceName(QStringLiteral("Helvetica-Oblique")), QStringLiteral("NimbusSans-Italic"));
    EXPECT_EQ(FontService::standardFaceName(QStringLiteral("ZapfDingbats")), QStringLiteral("D050000L"));
    EXPECT_TRUE(FontService::standardFaceName(QStringLiteral("Optima")).isEmpty());
}

TEST_F(FontServiceTest, MetricsAreTheUnhintedDesignMetrics)
{
    const FontFace& helvetica = face("Helvetica");
    EXPECT_EQ(helvetica.unitsPerEm(), 1000);
    EXPECT_DOUBLE_EQ(helvetica.advanceForByte('A'), 667);
    EXPECT_DOUBLE_EQ(helvetica.advanceForByte(' '), 278);
    // Glyph advances are in units of 1000 to the em but string widths are in ems: 667 + 667 = 1334
    // units, which is 1.334.
    EXPECT_DOUBLE_EQ(helvetica.stringWidth("AB"), 1.334);
    EXPECT_NEAR(helvetica.ascender(), 729, 1);  // the top of "d"
    EXPECT_NEAR(helvetica.descender(), -218, 1); // the bottom of "p"
    QRectF a = helvetica.glyphBounds(helvetica.glyphForByte('A'));
    EXPECT_NEAR(a.top(), 0, 1);      // y up: top() is the lowest edge, on the baseline
    EXPECT_NEAR(a.height(), 729, 2); // the cap height with the apex overshoot
    EXPECT_EQ(face("Courier").advanceForByte('i'), face("Courier").advanceForByte('W'));
}

TEST_F(FontServiceTest, BytesBeyondAsciiMapThroughWindows1252)
{
    const FontFace& times = face("Times-Roman");
    for (unsigned char byte : {0x80, 0x93, 0x94, 0xa9, 0xc9, 0xe9, 0xff})
        EXPECT_NE(times.glyphForByte(byte), 0u) << int(byte);
    for (unsigned char byte : {0x01, 0x1f, 0x81, 0x8d})
        EXPECT_EQ(times.glyphForByte(byte), 0u) << int(byte);
    // The accented letter must have a glyph of its own, not fall back to the plain one. The
    // no-break space on the next line does share the glyph of the ordinary space.
    EXPECT_NE(times.glyphForByte(0xe9), times.glyphForByte('e'));
    EXPECT_EQ(times.glyphForByte(0xa0), times.glyphForByte(' '));

    struct Case {
        unsigned char byte;
        char16_t unicode;
        const char* glyph;
    };
    // Most bytes here keep their value or move to a higher code point, but the soft hyphen 0xad
    // becomes the plain hyphen 0x2d. An undefined byte answers code 0 and the name .notdef.
    const Case cases[] = {{0x27, 0x27, "quotesingle"}, {0x60, 0x60, "grave"}, {0x80, 0x20ac, "Euro"},
                          {0x8a, 0x160, "Scaron"}, {0x9f, 0x178, "Ydieresis"}, {0xad, 0x2d, "hyphen"},
                          {0xe9, 0xe9, "eacute"}, {0xff, 0xff, "ydieresis"}, {0x81, 0, ".notdef"}};
    for (const Case& test : cases) {
        EXPECT_EQ(Windows1252Encoding::unicode(test.byte), test.unicode) << int(test.byte);
        EXPECT_STREQ(Windows1252Encoding::glyphName(test.byte), test.glyph);
    }
}

TEST_F(FontServiceTest, SymbolFacesKeepTheirOwnEncoding)
{
    const FontFace& symbol = face("Symbol");
    EXPECT_TRUE(symbol.isSymbolic());
    EXPECT_FALSE(face("Helvetica").isSymbolic());
    // "a" is alpha and "p" pi, with the widths the symbol face gives them.
    EXPECT_DOUBLE_EQ(symbol.advanceForByte('a'), 631);
    EXPECT_DOUBLE_EQ(symbol.advanceForByte('p'), 549);
    EXPECT_NE(face("ZapfDingbats").glyphForByte('a'), 0u);
}

// Uses the names alone, so it needs no application object and no fixture. "Symbolic" shows that a
// name must match as a whole, not just by its beginning.
TEST(FontServiceNames, SymbolicNamesAreTheSymbolFacesUnderEitherName)
{
    for (const char* name : {"Symbol", "ZapfDingbats", "StandardSymbolsPS", "D050000L"})
        EXPECT_TRUE(FontService::isSymbolicName(QString::fromLatin1(name))) << name;
    for (const char* name : {"Helvetica", "NimbusSans-Regular", "Symbolic", ""})
        EXPECT_FALSE(FontService::isSymbolicName(QString::fromLatin1(name))) << name;
}

// The substitute answers to the requested name, and the warning names it too. No other test may
// look up this name first, since the service would then already know it and give no warning here.
// The second lookup shows this: same pointer, no message.
TEST_F(FontServiceTest, UnknownNamesGetTheClosestFaceUnderTheirOwnName)
{
    WarningCatcher warnings;
    const FontFace* f = FontService::shared().face(QStringLiteral("NoSuchFont-Bold"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isValid());
    EXPECT_EQ(f->postScriptName(), QStringLiteral("NoSuchFont-Bold"));
    EXPECT_TRUE(warnings.contains(QStringLiteral("NoSuchFont-Bold")));
    // Looked up once.
    WarningCatcher again;
    EXPECT_EQ(FontService::shared().face(QStringLiteral("NoSuchFont-Bold")), f);
    EXPECT_TRUE(again.messages().isEmpty());
}

} // namespace
