/*
 * Checks the definition text a Pattern makes and how its archive is written and read back, older
 * class versions included. Expected and older archives are laid out row by row through
 * ArchivedRows::archive, so a changed field order or type shows up as different bytes or wrong
 * fields. The rule behind the reading tests is that a stored definition is not taken over:
 * paintProc is null after reading, and the text is made again from the tile when the pattern is
 * next archived. PatternSettings gives a test its own user defaults for as long as it lives.
 */
#include "effects/patterns/Pattern.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/SwapBits.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/List.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/MutableString.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/GraphicArchiveFixture.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Points the configuration folder at a temporary one and puts the earlier value back at the end.
// The environment variable and the standard defaults belong to the whole process, so the object
// has to live as long as the code that depends on them.
class PatternSettings {
public:
    explicit PatternSettings(bool crossPlatform = false) : savedHome_(qgetenv("QUILLO_CONFIG_HOME"))
    {
        qputenv("QUILLO_CONFIG_HOME", QFile::encodeName(folder_.path()));
        // The reset follows the change of folder, so that defaults loaded from the old one are not
        // kept. The destructor uses the same order.
        UserDefaults::resetStandardUserDefaults();
        UserDefaults::Dictionary values;
        values.setObject(crossPlatform ? QStringLiteral("yes") : QStringLiteral("no"), QStringLiteral("CrossPlatformCompatibility"));
        values.setObject(QStringLiteral("1.0"), QStringLiteral("LineWidth"));
        UserDefaults::standardUserDefaults().registerDefaults(values);
    }
    ~PatternSettings()
    {
        qputenv("QUILLO_CONFIG_HOME", savedHome_);
        UserDefaults::resetStandardUserDefaults();
    }

private:
    QTemporaryDir folder_;
    QByteArray savedHome_;
};

Ref<Graphic> tileSquare()
{
    Ref<Graphic> square = Graphic::make<Rectangle>();
    square->setBounds(NSMakeRect(2, 2, 8, 8));
    return square;
}

// The ASSERT forms work only in functions returning void, so a failed read is recorded here and
// the null pattern still returned. A caller that must stop then asserts on the result itself.
Ref<Pattern> read(const QByteArray& data)
{
    Ref<Pattern> pattern = refCast<Pattern>(Unarchiver::unarchiveObjectWithData(data));
    EXPECT_TRUE(pattern);
    return pattern;
}

TEST(PatternRecordTest, DefinitionTextOfANewPattern)
{
    // The box is given as two corners, not as origin and size: 34 - 10 and 44 - 20 make the 24 by
    // 24 BBox below, which is moved to start at 0.
    const float box[4] = {10, 20, 34, 44};
    Pattern pattern(QStringLiteral("Dots"), box, 1, 0, 12, {tileSquare()});
    // The zero step passed in is already replaced in the pattern itself, not just in its text; the
    // other step stays 12.
    EXPECT_FLOAT_EQ(pattern.xStep(), 0.1f);
    EXPECT_EQ(pattern.paintType(), 1);
    EXPECT_FALSE(pattern.initialized());
    // The tile's body is whatever the pattern library makes of the tile (nothing until it is installed).
    const QString expected = QStringLiteral(
        "<<\n/PaintType 1 /PatternType 1 /TilingType 1\n/BBox [0.000000 0.000000 24.000000 24.000000]\n"
        "/XStep 0.100000 /YStep 12.000000\n/PaintProc {\nbegin\n")
        + pattern.getCode() + QStringLiteral("\nend\n}\n>>\nmatrix  makepattern /Dots exch def\n");
    // The body is taken from the same pattern's getCode, so this pins the text around it: key
    // order, number format, line breaks and the closing makepattern.
    EXPECT_EQ(pattern.paintProc(), expected);
}

TEST(PatternRecordTest, ArchiveGroupsAndRoundTrip)
{
    PatternSettings settings;
    const float box[4] = {0, 0, 16, 16};
    Ref<Pattern> pattern = makeRef<Pattern>(QStringLiteral("Checks"), box, 1, 16, 16, QList<Ref<Graphic>>{tileSquare()});
    pattern->setXUID(1);
    const QByteArray written = Archiver::archivedDataWithRootObject(pattern.get());
    const QByteArray expected = ArchivedRows::archive(Pattern::staticClass(), [&pattern](Archiver& coder) {
        // This row holds paint type, tiling type, the initialized flag and cantOverwrite. The next
        // holds the XUID set above, the four box values and the two steps.
        coder.encodeValues("IICC", 1u, 1u, 0, 0);
        coder.encodeValues("iffffff", 1, 0.0f, 0.0f, 16.0f, 16.0f, 16.0f, 16.0f);
        coder.encodeValues("@@@", makeRef<String>(QStringLiteral("Checks")), makeRef<MutableString>(pattern->paintProc()),
                           makeRef<MutableArray>(QList<Ref<Object>>{pattern->graphics()[0]}));
        // A pattern without a colour still writes a null object in the colour's place, so the
        // number of entries stays the same.
        coder.encodeObject(static_cast<const Object*>(nullptr));
    });
    EXPECT_EQ(written, expected);

    Ref<Pattern> back = read(written);
    EXPECT_EQ(back->patternName(), QStringLiteral("Checks"));
    EXPECT_TRUE(back->paintProc().isNull()) << "rebuilt from the tile at first use, and written so";
    EXPECT_EQ(back->XUID(), 1);
    ASSERT_EQ(back->graphics().size(), 1);
    EXPECT_EQ(back->graphics()[0]->bounds(), NSMakeRect(2, 2, 8, 8));
    // paintProc has just returned null, so it is the archiving that makes the definition again.
    // Equal bytes show that the tile, box and steps it is made from came back unchanged.
    EXPECT_EQ(Archiver::archivedDataWithRootObject(back.get()), written);
}

TEST(PatternRecordTest, OlderVersionsReadIntoTheSameFields)
{
    PatternSettings settings;
    Ref<Graphic> square = tileSquare();
    // Bit reversal of the whole word: paint type 1, tiling type 2 and cantOverwrite become bits 31, 29, 26.
    const std::uint32_t oldFlags = VDSwapIntBitFields(1u | (2u << 2) | (1u << 5));
    struct Case {
        int version;
        std::function<void(Archiver&)> rows;
    };
    const Case cases[] = {
        {250, [&](Archiver& c) {
             // Version 250 keeps the flags packed in one word, where version 350 below has four
             // separate values. The box ends at 8 and the steps are 9, so a read that slips by one
             // field shows.
             c.encodeValues("iiffffff", oldFlags, 0, 0.0f, 0.0f, 8.0f, 8.0f, 9.0f, 9.0f);
             // Here name and definition are C strings and the tile is a List; the current layout
             // stores a String, a MutableString and a MutableArray.
             c.encodeValues("*i*@", "Old", 0, "def", makeRef<List>(QList<Ref<Object>>{square}));
             // The colour is stored as plain numbers instead of an object. Its last four, 1, 0, 0,
             // 1, must come back as the calibrated red checked below.
             c.encodeValues("cffff", 1, 1.0f, 0.0f, 0.0f, 1.0f);
         }},
        {350, [&](Archiver& c) {
             c.encodeValues("IICC", 1u, 2u, 0, 1);
             c.encodeValues("iffffff", 0, 0.0f, 0.0f, 8.0f, 8.0f, 9.0f, 9.0f);
             c.encodeValues("*i*@", "Old", 0, "def", makeRef<List>(QList<Ref<Object>>{square}));
             c.encodeValues("cffff", 1, 1.0f, 0.0f, 0.0f, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        // The older version number holds while this object lives, so it covers both writing and
        // reading the rows, and it ends with each pass before the next case begins.
        ClassVersionForTest older(Pattern::staticClass(), c.version);
        Ref<Pattern> pattern = read(ArchivedRows::archive(Pattern::staticClass(), c.rows));
        ASSERT_TRUE(pattern) << c.version;
        EXPECT_EQ(pattern->patternName(), QStringLiteral("Old")) << c.version;
        EXPECT_TRUE(pattern->paintProc().isNull()) << "the stored definition is not taken: " << c.version;
        EXPECT_EQ(pattern->paintType(), 1) << c.version;
        EXPECT_EQ(pattern->tilingType(), 2) << c.version;
        EXPECT_TRUE(pattern->cantOverwrite()) << c.version;
        EXPECT_FLOAT_EQ(pattern->patternWidth(), 8) << c.version;
        EXPECT_FLOAT_EQ(pattern->yStep(), 9) << c.version;
        ASSERT_EQ(pattern->graphics().size(), 1) << c.version;
        ASSERT_TRUE(pattern->color()) << c.version;
        EXPECT_TRUE(pattern->color()->isEqual(Color::calibratedRGB(1, 0, 0, 1).get())) << c.version;
    }
}

TEST(PatternRecordTest, CrossPlatformSettingDropsTheStoredDefinition)
{
    const float box[4] = {0, 0, 4, 4};
    Ref<Pattern> pattern = makeRef<Pattern>(QStringLiteral("Lines"), box, 1, 4, 4, QList<Ref<Graphic>>{});
    const QByteArray written = Archiver::archivedDataWithRootObject(pattern.get());
    // Made after the pattern is archived, so the cross-platform setting is in force for the
    // reading alone.
    PatternSettings crossPlatform(true);
    EXPECT_TRUE(read(written)->paintProc().isNull());
}

TEST(PatternRecordTest, ReadingDropsTheStoredDefinitionAndTheInitializedFlag)
{
    PatternSettings settings;
    // The rows are written by hand to hold what must not survive: the third value sets the
    // initialized flag, and the definition is a text no tile would produce, easy to find again in
    // the bytes.
    const QByteArray hand = ArchivedRows::archive(Pattern::staticClass(), [](Archiver& coder) {
        coder.encodeValues("IICC", 1u, 1u, 1, 0);
        coder.encodeValues("iffffff", 0, 0.0f, 0.0f, 8.0f, 8.0f, 8.0f, 8.0f);
        coder.encodeValues("@@@", makeRef<String>(QStringLiteral("Plain")), makeRef<MutableString>(QStringLiteral("(outside) print")),
                           makeRef<MutableArray>(QList<Ref<Object>>{}));
        coder.encodeObject(static_cast<const Object*>(nullptr));
    });
    Ref<Pattern> back = read(hand);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->initialized()) << "no context of this session has its definition";
    // A null paintProc would not show whether the old text is still kept somewhere, so the pattern
    // is archived again and the bytes are searched. They must hold a definition made from the name
    // and the empty tile.
    const QByteArray again = Archiver::archivedDataWithRootObject(back.get());
    EXPECT_FALSE(again.contains("(outside) print"));
    EXPECT_TRUE(again.contains("makepattern /Plain exch def"));
}

// A tile graphic of a class this program does not have: its bytes are read past and the rest of the
// tile stays, in order, with everything after the graphic list still read.
TEST(PatternRecordTest, TileGraphicsOfUnknownClassesAreLeftOut)
{
    PatternSettings settings;
    Ref<Graphic> first = tileSquare();
    Ref<Graphic> unknown = Graphic::make<Circle>();
    unknown->setBounds(NSMakeRect(1, 1, 5, 5));
    Ref<Graphic> last = Graphic::make<Rectangle>();
    last->setBounds(NSMakeRect(12, 12, 4, 4));
    // The graphic to be lost stands between two that stay, so the reader must both step over it
    // and find the start of the next one.
    const QList<Ref<Object>> tile{first, unknown, last};
    struct Case {
        int version;
        std::function<void(Archiver&)> rows;
    };
    const Case cases[] = {
        {400, [&](Archiver& c) {
             // The two cases cover both ways a tile is stored, a MutableArray here and a List
             // below, each followed by a colour in its version's form.
             c.encodeValues("IICC", 1u, 1u, 0, 0);
             c.encodeValues("iffffff", 0, 0.0f, 0.0f, 16.0f, 16.0f, 16.0f, 16.0f);
             c.encodeValues("@@@", makeRef<String>(QStringLiteral("Mixed")), makeRef<MutableString>(QStringLiteral("")),
                            makeRef<MutableArray>(tile));
             c.encodeObject(Color::calibratedRGB(1, 0, 0, 1).get());
         }},
        {350, [&](Archiver& c) {
             c.encodeValues("IICC", 1u, 1u, 0, 0);
             c.encodeValues("iffffff", 0, 0.0f, 0.0f, 16.0f, 16.0f, 16.0f, 16.0f);
             c.encodeValues("*i*@", "Mixed", 0, "", makeRef<List>(tile));
             c.encodeValues("cffff", 1, 1.0f, 0.0f, 0.0f, 1.0f);
         }},
    };
    for (const Case& c : cases) {
        ClassVersionForTest older(Pattern::staticClass(), c.version);
        QByteArray data = ArchivedRows::archive(Pattern::staticClass(), c.rows);
        // The class name has to occur exactly once, or the replacement below would change other
        // data as well.
        ASSERT_EQ(data.count("Circle"), 1) << c.version;
        // Both names have six letters, so a length stored with the name stays right and only the
        // class lookup changes.
        data.replace("Circle", "Spiral");
        Ref<Pattern> pattern = read(data);
        ASSERT_TRUE(pattern) << c.version;
        EXPECT_EQ(pattern->patternName(), QStringLiteral("Mixed")) << c.version;
        ASSERT_EQ(pattern->graphics().size(), 2) << c.version;
        EXPECT_EQ(pattern->graphics()[0]->bounds(), first->bounds()) << c.version;
        EXPECT_EQ(pattern->graphics()[1]->bounds(), last->bounds()) << c.version;
        // The colour comes after the tile in both layouts, so a skip that took too many or too few
        // bytes would spoil it.
        ASSERT_TRUE(pattern->color()) << c.version;
        EXPECT_TRUE(pattern->color()->isEqual(Color::calibratedRGB(1, 0, 0, 1).get())) << c.version;
    }
}

}
