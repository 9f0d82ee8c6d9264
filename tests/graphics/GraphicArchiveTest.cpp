/*
 * Pins down the byte format of an archived Graphic and what its reader accepts. writeHead and
 * writeTail lay down the fixed rows by hand, tests put optional rows between them, and
 * ArchivedRows turns the result into a Graphic archive, which is compared with the bytes of a real
 * graphic or read back and checked. Rows of older versions are written while ClassVersionForTest
 * holds the class at that version. Other tests feed damaged or out-of-range data, or check deep
 * copies and the counted user data. A change to the current rows has to be mirrored in the two
 * helpers.
 */
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "graphics/Graphic.h"
#include "platform/foundation/List.h"
#include "platform/foundation/MutableDictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// These are masks for the first flag word, ready to be combined. Graphic::RotationSet and the
// other Graphic constants used below are bit numbers and need a shift first.
constexpr int Selected = 1 << 0, Active = 1 << 1, IsFramed = 1 << 3, LinewidthSet = 1 << 6, GraySet = 1 << 7;

class GraphicArchive : public ::testing::Test {
protected:
    // With this setting off, a new graphic carries no option dictionary. The tests that expect
    // writeTail's null objects after a fresh graphic depend on that.
    GraphicArchive() { settings.set("UseAntialias", "no"); }

    Ref<Graphic> newGraphic()
    {
        Ref<Graphic> g = Graphic::make<Graphic>();
        // The same box that writeHead writes as its second row; the two must stay equal for the
        // byte comparisons to hold.
        g->setBounds(NSMakeRect(10, 20, 30, 40));
        return g;
    }
    static QByteArray archive(const Ref<Graphic>& g) { return Archiver::archivedDataWithRootObject(g.get()); }
    static Ref<Graphic> read(const QByteArray& data) { return refCast<Graphic>(Unarchiver::unarchiveObjectWithData(data)); }

    // Rows 1 to 4 of a graphic as the current version writes them.
    static void writeHead(Archiver& a, int identifier, int gFlags, int g2Flags)
    {
        a.encodeValues("i", identifier);
        a.encodeValues("ffff", 10.0f, 20.0f, 30.0f, 40.0f);
        auto bit = [](int word, int b) { return std::uint8_t((word >> b) & 1); };
        // The first flag word is split into 13 values: bits 0 to 7 as a byte each, the two-bit
        // line join (bits 8 and 9) and line cap (bits 10 and 11) as ints, bits 12 and 13 as bytes,
        // and bits 14 and 15 as one int.
        a.encodeValues("CCCCCCCCIICCI", bit(gFlags, 0), bit(gFlags, 1), bit(gFlags, 2), bit(gFlags, 3), bit(gFlags, 4),
                       bit(gFlags, 5), bit(gFlags, 6), bit(gFlags, 7), std::uint32_t((gFlags >> 8) & 3),
                       std::uint32_t((gFlags >> 10) & 3), bit(gFlags, 12), bit(gFlags, 13), std::uint32_t((gFlags >> 14) & 3));
        // The second flag word goes out as one row of sixteen bytes, lowest bit first. These bits
        // tell the reader which optional rows follow, so a test that sets one must also write its
        // row.
        std::vector<ArchiveValue> bits;
        for (int b = 0; b < 16; ++b)
            bits.push_back(ArchiveValue::from(bit(g2Flags, b)));
        a.encodeValueList("CCCCCCCCCCCCCCCC", bits);
    }
    // The closing rows for a graphic that has nothing to put in them: no link, no note, then a
    // pair of objects whose second is the option dictionary. They are written even when empty.
    static void writeTail(Archiver& a)
    {
        a.encodeObject(static_cast<const Object*>(nullptr));
        a.encodeString({}, true);
        a.encodeValues("@@", static_cast<const Object*>(nullptr), static_cast<const Object*>(nullptr));
    }

    TestSettings settings;
    FakeApplicationServices services;
};

TEST_F(GraphicArchive, ABlackUnrotatedGraphicWritesOnlyTheRowsItNeeds)
{
    Ref<Graphic> g = newGraphic();
    // Each new graphic gets its own number from a running counter, so the expected bytes must take
    // it from this graphic.
    const int id = g->identifier();
    const QByteArray expected = ArchivedRows::archive(Graphic::staticClass(), [&](Archiver& a) {
        writeHead(a, id, Selected | Active | IsFramed | LinewidthSet, 0);
        // The line width, present because LinewidthSet is in the flags. The second flag word is 0,
        // so no other optional row comes before the tail, and black is restored on reading without
        // having been stored.
        a.encodeValues("f", 1.0f);
        writeTail(a);
    });
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(archive(g).toHex(), expected.toHex());

    Ref<Graphic> back = read(archive(g));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->identifier(), id);
    EXPECT_EQ(back->bounds(), NSMakeRect(10, 20, 30, 40));
    EXPECT_TRUE(back->color()->isEqual(Color::black().get()));
    EXPECT_TRUE(back->borderColor()->isEqual(Color::black().get()));
    EXPECT_EQ(back->rotation(), 0);
    EXPECT_EQ(back->xscale(), 1);
    EXPECT_EQ(back->yscale(), 1);
    EXPECT_EQ(back->layerNumber(), 0);
    EXPECT_EQ(back->gFlags(), g->gFlags());
    // Without rotation or scale the outer box is the plain box; the next test checks the opposite
    // case.
    EXPECT_EQ(back->outerBounds(), back->bounds());
}

TEST_F(GraphicArchive, OptionalRowsFollowInOrder)
{
    Ref<Graphic> g = newGraphic();
    g->setRotation(30);
    const float two = 2;
    g->changeXscale(&two);
    // The colour is set after the scale but its row comes before it. The order of rows is fixed by
    // the format, not by the order in which the setters ran.
    g->changeColor(Color::red());
    g->setLayerNumber(3);
    const int id = g->identifier();
    const int g2 = (1 << Graphic::RotationSet) | (1 << Graphic::ColorSet) | (1 << Graphic::XscaleSet)
        | (1 << Graphic::LayerNotZero);
    const QByteArray expected = ArchivedRows::archive(Graphic::staticClass(), [&](Archiver& a) {
        writeHead(a, id, Selected | Active | IsFramed | LinewidthSet, g2);
        // Width, rotation, colour, horizontal scale, layer: the reader tells these rows apart only
        // by the flags and by this order, so swapping two of them would change what each value
        // means.
        a.encodeValues("f", 1.0f);
        a.encodeValues("f", 30.0f);
        a.encodeObject(Color::red());
        a.encodeValues("f", 2.0f);
        a.encodeValues("i", 3);
        writeTail(a);
    });
    EXPECT_EQ(archive(g).toHex(), expected.toHex());

    Ref<Graphic> back = read(archive(g));
    EXPECT_EQ(back->rotation(), 30);
    EXPECT_EQ(back->xscale(), 2);
    EXPECT_EQ(back->yscale(), 1);
    EXPECT_EQ(back->layerNumber(), 3);
    EXPECT_TRUE(back->color()->isEqual(Color::red().get()));
    EXPECT_EQ(back->outerBounds(), g->outerBounds());
    // Rotating by 30 degrees and doubling the horizontal scale must make the outer box differ from
    // the plain one, which shows that it was worked out again after reading.
    EXPECT_NE(back->outerBounds(), back->bounds());
}

TEST_F(GraphicArchive, AWidthOfPointFifteenIsStillWritten)
{
    Ref<Graphic> g = newGraphic();
    const float width = 0.15f;
    g->setLineWidth(&width);
    Ref<Graphic> back = read(archive(g));
    // A graphic stored with no width row also reads back as 0.15, as the old-version cases below
    // show. The width check alone could not tell a stored value from that fallback, so the flag is
    // checked too.
    EXPECT_TRUE(g->gFlag(Graphic::LinewidthSet));
    EXPECT_EQ(back->lineWidth(), 0.15f);
}

TEST_F(GraphicArchive, ReadingOurOwnOutputAndWritingItAgainGivesTheSameBytes)
{
    Ref<Graphic> g = newGraphic();
    g->setRotation(-12.5f);
    g->changeBorderColor(Color::deviceCMYK(0.1f, 0.2f, 0.3f, 0.4f, 0.5f));
    g->setNote("A note");
    g->changeOverSample(true);
    g->setHtmlRecord(HTMLRecord::forSourceAnchor("here"));
    AnimationRecord::Parameters p;
    p.numFrames = 12;
    p.bgColor = Color::white();
    g->setAnimationRecord(makeRef<AnimationRecord>(p));
    const QByteArray first = archive(g);
    // Comparing the two archives covers every stored field at once: a value lost or altered on
    // reading would show in the second one. It cannot show a row that is wrong in the same way
    // both times; the tests with handwritten rows cover that for the fields they use.
    EXPECT_EQ(archive(read(first)).toHex(), first.toHex());
}

// Version, the rows an older program wrote, and what the graphic read from them must hold.
struct OldVersionCase {
    const char* name;
    int version;
    std::function<void(Archiver&)> rows;
    std::function<void(const Graphic&)> check;
};

// Writes a colour in the old form: a byte for the colour model, then its components with alpha
// last. Model 0 is grey with two floats; the cases below use 1 for RGB with four and 2 for CMYK
// with five.
void writeNXGray(Archiver& a, float gray)
{
    a.encodeValues("c", 0);
    a.encodeValues("ff", gray, 1.0f);
}

TEST_F(GraphicArchive, OlderVersionsReadTheRowsTheyWrote)
{
    Ref<HTMLRecord> link = makeRef<HTMLRecord>("http://example.org", "Example");
    // Versions 3 and 250 store their flag words with the bits in reverse, so bit n sits at 15 - n.
    // Selected, bit 0, is therefore written as 0x8000.
    const int bit15 = 0x8000;
    const OldVersionCase cases[] = {
        {"version 1 with a grey level", 1,
         [](Archiver& a) {
             // Version 1 has no identifier row and a single flag word in normal bit order. GraySet
             // announces one grey level, which becomes both the colour and the border colour; with
             // LinewidthSet absent the width falls back to 0.15.
             a.encodeValues("ffffs", 10.0f, 20.0f, 30.0f, 40.0f, std::int16_t(Selected | GraySet));
             a.encodeValues("f", 0.5f);
         },
         [](const Graphic& g) {
             EXPECT_EQ(g.lineWidth(), 0.15f);
             EXPECT_TRUE(g.color()->isEqual(Color::calibratedWhite(0.5f).get()));
             EXPECT_TRUE(g.borderColor()->isEqual(Color::calibratedWhite(0.5f).get()));
             EXPECT_EQ(g.gFlags(), Selected | GraySet);
             EXPECT_EQ(g.g2Flags(), 0);
         }},
        {"version 1 with a width and no grey", 1,
         [](Archiver& a) {
             // Only LinewidthSet is on, so the single float after the box is read as a width of 3
             // and not as a grey level.
             a.encodeValues("ffffs", 10.0f, 20.0f, 30.0f, 40.0f, std::int16_t(LinewidthSet));
             a.encodeValues("f", 3.0f);
         },
         [](const Graphic& g) {
             EXPECT_EQ(g.lineWidth(), 3);
             EXPECT_TRUE(g.color()->isEqual(Color::black().get()));
         }},
        {"version 3: reversed flag words, no identifier", 3,
         [](Archiver& a) {
             a.encodeValues("ffffss", 10.0f, 20.0f, 30.0f, 40.0f, std::int16_t(bit15), std::int16_t(0));
         },
         [](const Graphic& g) { EXPECT_EQ(g.gFlags(), Selected); }},
        {"version 250: reversed words with a rotation and an old colour", 250,
         [](Archiver& a) {
             a.encodeValues("i", 77);
             // rotationSet (bit 0) and colorSet (bit 2) reversed are bits 15 and 13.
             a.encodeValues("ffffss", 10.0f, 20.0f, 30.0f, 40.0f, std::int16_t(bit15), std::int16_t(0xA000));
             // The rotation comes first, then the colour in its old form: model 1 with red 0,
             // green 0, blue 1 and alpha 1, which must equal blue. The border colour has no row
             // and stays black.
             a.encodeValues("f", 45.0f);
             a.encodeValues("c", 1);
             a.encodeValues("ffff", 0.0f, 0.0f, 1.0f, 1.0f);
         },
         [](const Graphic& g) {
             EXPECT_EQ(g.identifier(), 77);
             EXPECT_EQ(g.gFlags(), Selected);
             EXPECT_EQ(g.rotation(), 45);
             EXPECT_TRUE(g.color()->isEqual(Color::blue().get()));
             EXPECT_TRUE(g.borderColor()->isEqual(Color::black().get()));
             EXPECT_NE(g.outerBounds(), g.bounds());
         }},
        {"version 315 holds a link but no note", 315,
         [&](Archiver& a) {
             // By this version the flags are split into separate values as in the current head,
             // while colours still use the old form.
             writeHead(a, 78, Selected, 1 << Graphic::BorderColorSet);
             writeNXGray(a, 0.25f);
             a.encodeObject(link);
         },
         [](const Graphic& g) {
             // A failed ASSERT returns from this lambda only, which is enough to keep the next
             // line from using a null record.
             ASSERT_TRUE(g.htmlRecord());
             EXPECT_EQ(g.htmlRecord()->HREF(), "http://example.org");
             EXPECT_TRUE(g.note().isNull());
             EXPECT_EQ(g.lineWidth(), 0.15f);
             EXPECT_TRUE(g.borderColor()->isEqual(Color::calibratedWhite(0.25f).get()));
         }},
        {"version 400 holds neither", 400,
         [](Archiver& a) {
             writeHead(a, 79, Selected, 1 << Graphic::ColorSet);
             // From here on the colour is an archived object rather than a model byte with floats.
             a.encodeObject(Color::green());
         },
         [](const Graphic& g) {
             EXPECT_FALSE(g.htmlRecord());
             EXPECT_TRUE(g.color()->isEqual(Color::green().get()));
         }},
        {"version 420 holds a link and a note", 420,
         [&](Archiver& a) {
             writeHead(a, 80, Selected, 1 << Graphic::LayerNotZero);
             a.encodeValues("i", 2);
             // The link and the note are the last rows of this version. The closing pair of
             // objects is not there, so the reader must leave the animation record and the options
             // unset.
             a.encodeObject(link);
             a.encodeString("Old note");
         },
         [](const Graphic& g) {
             EXPECT_EQ(g.identifier(), 80);
             EXPECT_EQ(g.layerNumber(), 2);
             EXPECT_TRUE(g.htmlRecord());
             EXPECT_EQ(g.note(), "Old note");
             EXPECT_FALSE(g.animationRecord());
             EXPECT_FALSE(g.hasGraphicDict());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray data;
        {
            // Held in a block of its own so that the old version applies while the rows are
            // written and has ended before they are read.
            ClassVersionForTest version(Graphic::staticClass(), c.version);
            data = ArchivedRows::archive(Graphic::staticClass(), c.rows);
        }
        // Taken right before the read because versions below 4 store no identifier. Such a graphic
        // takes the next number: if the counter stands at 50, it gets 50 and the counter moves to
        // 51.
        const int counter = Graphic::currentGraphicIdentifier();
        Ref<Graphic> g = read(data);
        ASSERT_TRUE(g);
        c.check(*g);
        if (c.version < 4) {
            EXPECT_EQ(g->identifier(), counter);
            EXPECT_EQ(Graphic::currentGraphicIdentifier(), counter + 1);
        }
    }
}

TEST_F(GraphicArchive, OldColoursOfEachModel)
{
    const struct { const char* name; std::function<void(Archiver&)> colour; Ref<Color> expected; } cases[] = {
        {"grey", [](Archiver& a) { writeNXGray(a, 0.75f); }, Color::calibratedWhite(0.75f)},
        {"RGB with alpha", [](Archiver& a) { a.encodeValues("c", 1); a.encodeValues("ffff", 1.0f, 0.5f, 0.0f, 0.5f); },
         Color::calibratedRGB(1, 0.5f, 0, 0.5f)},
        {"CMYK", [](Archiver& a) { a.encodeValues("c", 2); a.encodeValues("fffff", 0.0f, 1.0f, 1.0f, 0.0f, 1.0f); },
         Color::deviceCMYK(0, 1, 1, 0)},
    };
    for (const auto& c : cases) {
        QByteArray data;
        {
            // Version 400 already reads a colour object, as the case above shows, so 399 is used
            // to reach the old colour row.
            ClassVersionForTest version(Graphic::staticClass(), 399);
            data = ArchivedRows::archive(Graphic::staticClass(), [&](Archiver& a) {
                writeHead(a, 5, 0, 1 << Graphic::ColorSet);
                c.colour(a);
            });
        }
        Ref<Graphic> g = read(data);
        EXPECT_TRUE(g->color()->isEqual(c.expected.get())) << c.name << ": " << g->color()->description().toStdString();
    }
}

TEST_F(GraphicArchive, DamagedStreamsRaiseInsteadOfMakingAGraphic)
{
    const QByteArray good = archive(newGraphic());
    // Cutting six bytes off the end leaves the head whole, so the error must come from rows that
    // run out late in the stream.
    EXPECT_THROW(read(good.left(good.size() - 6)), Exception);

    ClassVersionForTest version(Graphic::staticClass(), 250);
    const QByteArray badColour = ArchivedRows::archive(Graphic::staticClass(), [](Archiver& a) {
        a.encodeValues("i", 1);
        // 0x2000 is bit 13, which reversed is bit 2, ColorSet. The reader therefore goes on to the
        // colour row, where model 9 is none of the known 0, 1 and 2.
        a.encodeValues("ffffss", 0.0f, 0.0f, 1.0f, 1.0f, std::int16_t(0), std::int16_t(0x2000));
        a.encodeValues("c", 9);
        a.encodeValues("ff", 0.0f, 0.0f);
    });
    EXPECT_THROW(read(badColour), Exception);
}

// A stored box past the geometry bound, or one that is no number, refuses the graphic (a page leaves it
// out); a box far off the page fits.
TEST_F(GraphicArchive, ABoxPastTheGeometryBoundRefusesTheGraphic)
{
    const float nan = std::nanf("");
    // Each box is unfit in one field only, so all four fields are tested on their own for size,
    // and the x origin and the height also for not being a number. The smallest value refused here
    // is 2e6, while 500000 is accepted below.
    const NSRect unfit[] = {NSMakeRect(-1.58e29f, 20, 30, 40), NSMakeRect(10, 3e9f, 30, 40), NSMakeRect(10, 20, 2e6f, 40),
                            NSMakeRect(10, 20, 30, -1e30f), NSMakeRect(nan, 20, 30, 40), NSMakeRect(10, 20, 30, nan)};
    for (const NSRect& box : unfit) {
        Ref<Graphic> g = newGraphic();
        g->setBounds(box);
        EXPECT_THROW(read(archive(g)), Exception) << box.origin.x << " " << box.origin.y << " " << box.size.width;
    }
    Ref<Graphic> far = newGraphic();
    far->setBounds(NSMakeRect(-90000, 500000, 1000, 20));
    Ref<Graphic> back = read(archive(far));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bounds(), far->bounds());
}

TEST_F(GraphicArchive, OptionsThatAreNotBooleansAreDamage)
{
    Ref<MutableDictionary> options = makeRef<MutableDictionary>();
    // A string stands where a boolean number is expected. The reader must reject it instead of
    // taking it as off.
    options->setObject(makeRef<String>("not a number"), "AntiAliasKey");
    const QByteArray data = ArchivedRows::archive(Graphic::staticClass(), [&](Archiver& a) {
        writeHead(a, 5, 0, 0);
        a.encodeObject(static_cast<const Object*>(nullptr));
        a.encodeString({}, true);
        a.encodeValues("@@", static_cast<const Object*>(nullptr), options);
    });
    EXPECT_THROW(read(data), Exception);
}

// The options read back as they were stored and are written again as they were read: the anti-aliasing
// option on alone (what every graphic made under the program's settings carries), off, or among others.
TEST_F(GraphicArchive, StoredOptionsReadBackAndAreWrittenAgainAsTheyWere)
{
    using Options = QList<QPair<QString, bool>>;
    const struct {
        const char* name;
        Options stored;
        bool antiAliased;
    } cases[] = {
        {"anti-aliasing alone", {{"AntiAliasKey", true}}, true},
        {"anti-aliasing off", {{"AntiAliasKey", false}}, false},
        {"anti-aliasing among others", {{"AntiAliasKey", true}, {"Other", true}}, true},
        {"another alone", {{"Other", false}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<MutableDictionary> options = makeRef<MutableDictionary>();
        for (const auto& [key, value] : c.stored)
            options->setObject(Number::numberWithBool(value), key);
        const QByteArray data = ArchivedRows::archive(Graphic::staticClass(), [&](Archiver& a) {
            writeHead(a, 5, 0, 0);
            a.encodeObject(static_cast<const Object*>(nullptr));
            a.encodeString({}, true);
            a.encodeValues("@@", static_cast<const Object*>(nullptr), options);
        });
        Ref<Graphic> g = read(data);
        ASSERT_TRUE(g);
        // An option missing from the dictionary counts as off, which is what the last case
        // expects.
        EXPECT_EQ(g->overSample(), c.antiAliased);
        EXPECT_TRUE(g->hasGraphicDict());
        // The order of the dictionary's entries is not part of the promise, so both sides are
        // sorted before comparing.
        auto sorted = [](Options o) {
            std::sort(o.begin(), o.end());
            return o;
        };
        EXPECT_EQ(sorted(g->graphicDict()), sorted(c.stored));
        // Archiving what was read shows that options stored as false are kept as entries and not
        // dropped as if they were absent.
        Ref<Graphic> again = read(archive(g));
        ASSERT_TRUE(again);
        EXPECT_EQ(sorted(again->graphicDict()), sorted(c.stored));
        // The switch must work from each stored state, including the one where the dictionary has
        // no anti-aliasing entry yet.
        g->changeOverSample(!c.antiAliased);
        EXPECT_EQ(g->overSample(), !c.antiAliased);
    }
}

// A join or cap of 3 fits the archive's two bits, but the setters refuse it: it reads as the default.
TEST_F(GraphicArchive, LineJoinsAndCapsTheSettersRefuseReadAsTheDefault)
{
    // Join and cap are judged separately: in the last case join 1 is kept while cap 3 becomes 0.
    struct Case {
        int join, cap, readJoin, readCap;
    } cases[] = {{3, 3, 0, 0}, {2, 1, 2, 1}, {1, 3, 1, 0}};
    for (const Case& c : cases) {
        const QByteArray data = ArchivedRows::archive(Graphic::staticClass(), [&](Archiver& a) {
            // Places the join in bits 8 and 9 and the cap in bits 10 and 11. Join 1 with cap 3
            // gives 256 + 3072 = 3328, which writeHead splits back into 1 and 3.
            writeHead(a, 5, (c.join << 8) | (c.cap << 10), 0);
            writeTail(a);
        });
        Ref<Graphic> g = read(data);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->lineJoin(), c.readJoin) << c.join;
        EXPECT_EQ(g->lineCap(), c.readCap) << c.cap;
    }
}

TEST_F(GraphicArchive, ADeepCopyKeepsTheIdentifierAndCopiesColoursAndRecords)
{
    Ref<Graphic> g = newGraphic();
    g->changeColor(Color::calibratedRGB(0.2f, 0.4f, 0.6f));
    g->setNote("Logo");
    g->changeOverSample(true);
    g->setBooleanKey("Other", true);
    g->setHtmlRecord(makeRef<HTMLRecord>("http://example.org", "Example", true, 2, "src", "dest"));
    AnimationRecord::Parameters p;
    p.numFrames = 8;
    p.rotEnd = 90;
    p.bgColor = Color::yellow();
    g->setAnimationRecord(makeRef<AnimationRecord>(p));
    g->setRotation(15);
    g->setLineArrow(2);

    Ref<Graphic> copy = g->deepCopy();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), g.get());
    // A copy keeps the number of its source and takes no new one, so the identifier alone does not
    // tell the two apart.
    EXPECT_EQ(copy->identifier(), g->identifier());
    EXPECT_EQ(copy->bounds(), g->bounds());
    EXPECT_EQ(copy->outerBounds(), g->outerBounds());
    EXPECT_EQ(copy->gFlags(), g->gFlags());
    EXPECT_EQ(copy->g2Flags(), g->g2Flags());
    EXPECT_EQ(copy->note(), "Logo");
    // Compared without sorting, unlike the archive test, so the copy must also list its options in
    // the same order.
    EXPECT_EQ(copy->graphicDict(), g->graphicDict());
    // Different pointers with equal values show that the copy owns its colour; the two records are
    // checked in the same way below.
    EXPECT_NE(copy->color().get(), g->color().get());
    EXPECT_TRUE(copy->color()->isEqual(g->color().get()));
    // Must be an ASSERT, since the following lines reach through both records.
    ASSERT_TRUE(copy->htmlRecord() && copy->animationRecord());
    EXPECT_NE(copy->htmlRecord().get(), g->htmlRecord().get());
    EXPECT_EQ(copy->htmlRecord()->destinationAnchor(), "dest");
    EXPECT_EQ(copy->htmlRecord()->pageNumber(), 2);
    EXPECT_NE(copy->animationRecord().get(), g->animationRecord().get());
    EXPECT_EQ(copy->animationRecord()->rotEnd(), 90);
    EXPECT_TRUE(copy->animationRecord()->bgColor()->isEqual(Color::yellow().get()));
}

TEST_F(GraphicArchive, UserDataIsACountedByteString)
{
    Archiver a;
    // The length is given because the text holds a zero byte: 3 + 1 + 3 = 7. Without it the
    // QByteArray would end after "abc" and the test would miss a reader that stops at zero.
    Graphic::writeUserData(a, QByteArray("abc\0def", 7));
    Unarchiver u(a.archiverData());
    EXPECT_EQ(Graphic::readUserData(u), QByteArray("abc\0def", 7));

    Archiver damaged;
    // A count of 1073741824 with no bytes behind it. The reader must raise an exception rather
    // than return a short or empty result.
    damaged.encodeValues("i", 1 << 30);
    Unarchiver d(damaged.archiverData());
    EXPECT_THROW(Graphic::readUserData(d), Exception);
}

}
