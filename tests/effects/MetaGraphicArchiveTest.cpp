/*
 * Checks how a MetaGraphic is archived: which rows its switches bring into the stream, and how the
 * reader treats older class versions, values out of range and damage. Many tests write the stream
 * by hand. A Rows callback supplies what follows the Graphic part, fixture wraps it under a chosen
 * class version, and read turns the bytes back into a graphic. The row helpers must be called in
 * stream order: flags and effect, draw rectangle, text colours, transform and counts, then
 * optional blocks, the reserved row and last the pattern name.
 */
#include "effects/model/MetaGraphic.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/MutableString.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include <gtest/gtest.h>
#include <QFile>
#include <climits>
#include <limits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using Rows = std::function<void(Archiver&)>;
// Describes a rectangle as two nested structs of two floats each, so it takes four floats: x, y,
// width, height.
const char* const RectType = "{_NSRect={_NSPoint=ff}{_NSSize=ff}}";

// What the Graphic part holds that the effect rows hold too: the outline's width and colour, and the
// scales of the crucial block.
struct GraphicPart {
    // These bits tell which optional values the stream holds: a test that sets HasMiter or HasFlat
    // here must also write the matching float row.
    int g2Flags = 0;
    float lineWidth = 0.15f;
    Ref<Color> lineColor;
    float xscale = 1, yscale = 1;
};

// The old colour form: a model byte, then the components and alpha.
void nxRGB(Archiver& a, float r, float g, float b)
{
    // The tests expect model byte 1 to read back as a calibrated RGB colour. Alpha is fixed at 1.
    a.encodeValues("c", 1);
    a.encodeValues("ffff", r, g, b, 1.0f);
}

class MetaGraphicArchive : public ::testing::Test {
protected:
    MetaGraphicArchive() { settings.set("UseAntialias", "no"); }

    static QByteArray archive(const Graphic& g) { return Archiver::archivedDataWithRootObject(&g); }
    static Ref<MetaGraphic> read(const QByteArray& data) { return refCast<MetaGraphic>(Unarchiver::unarchiveObjectWithData(data)); }

    // A stream of a MetaGraphic at the given class version: a current Graphic part written by a plain
    // graphic, then the rows given.
    static QByteArray fixture(int version, const Rows& rows, const GraphicPart& graphic = {})
    {
        // This must stay alive until the archive call below has run, because the class version
        // goes into the stream there.
        ClassVersionForTest old(MetaGraphic::staticClass(), version);
        Ref<Graphic> part = makeRef<Rectangle>();
        part->setBounds(NSMakeRect(100, 200, 50, 40));
        part->setG2Flags(graphic.g2Flags);
        part->setLineWidth(&graphic.lineWidth);
        part->changeBorderColor(graphic.lineColor);
        part->setXscale(graphic.xscale, graphic.yscale);
        return ArchivedRows::archive(MetaGraphic::staticClass(), [&](Archiver& a) {
            // The qualified call runs Graphic's own encoder, not an override in Rectangle, so the
            // effect rows follow directly after the Graphic part.
            part->Graphic::encodeWithCoder(a);
            rows(a);
        });
    }
    FakeApplicationServices services;
    TestSettings settings;
};

// Rows 1 to 7 and 15 as the table lists them, with the values the tests below put there.
void flagRows(Archiver& a, std::initializer_list<int> gx, std::initializer_list<int> gx2)
{
    // The lists must hold 16 and 12 values, one for each letter of the type strings below. The
    // first goes in as bytes, the second as ints that the type string narrows where it says C.
    std::vector<ArchiveValue> first, second;
    for (int v : gx)
        first.push_back(ArchiveValue::from(std::uint8_t(v)));
    for (int v : gx2)
        second.push_back(ArchiveValue::from(v));
    a.encodeValueList("CCCCCCCCCCCCCCCC", first);
    // The tenth place, the I, is the dash number; the places around it are switches.
    a.encodeValueList("CCCCCCCCCICC", second);
}

// With the outline as the only effect switched on, no fill, copies, shadow or rose block may
// appear in the stream. The colours of those blocks are therefore lost, and the graphic read back
// has to show the defaults.
TEST_F(MetaGraphicArchive, OutlineOnlyWritesTheRowsOfTheTableAndReadsDefaultColoursForTheRest)
{
    Ref<MetaGraphic> g = Graphic::make<MetaGraphic>();
    g->setBounds(NSMakeRect(10, 20, 30, 40));
    g->setDrawRect(NSMakeRect(1, 2, 30, 40));
    g->setGxFlags(1 << MetaGraphic::UseOutline | 1 << MetaGraphic::OutlineTopCopy | 1 << MetaGraphic::FillTopCopy);
    g->setGx2Flags(1 << MetaGraphic::DontCache);
    g->setDash(5);
    const float width = 2.5f, endWidth = 6, dx = 3, dy = -2;
    g->changeOutWidth(&width);
    g->changeOutEndWidth(&endWidth);
    g->changeOutColor(Color::blue());
    g->changeOutEndColor(Color::green());
    g->changeDeltaX(&dx);
    g->changeDeltaY(&dy);
    g->changeNumber(6);
    using Setter = void (Graphic::*)(Ref<Color>);
    // Red is the default of none of these colours, so a colour that slipped into the stream would
    // show up both in the bytes and in the values read back.
    for (Setter setter : std::initializer_list<Setter>{&Graphic::changeFillStartColor, &Graphic::changeFillEndColor, &Graphic::changeFillUnderLineColor,
                        &Graphic::changeMultipleStartColor, &Graphic::changeMultipleEndColor, &Graphic::changeShadColor,
                        &Graphic::changeRoseStartColor, &Graphic::changeRoseEndColor})
        (g.get()->*setter)(Color::red());
    // Both cache bits are stored like the other switches. Clearing them makes the second flag row
    // predictable: zeros except for DontCache and the dash number.
    g->setGx2Flags(g->gx2Flags() & ~(1 << MetaGraphic::MustResizeCache | 1 << MetaGraphic::MustRedrawCache));

    const QByteArray expected = ArchivedRows::archive(MetaGraphic::staticClass(), [&](Archiver& a) {
        // The Graphic part comes from g itself, so the comparison tests the effect rows alone.
        g->Graphic::encodeWithCoder(a);
        // Places in the first list are bit numbers: 1 is UseOutline, 11 and 12 are the two top
        // copy switches. In the second list place 8 is DontCache and place 9 holds dash 5.
        flagRows(a, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 1, 5, 0, 0});
        a.encodeValues("i", 0);
        a.encodeValues(RectType, 1.0f, 2.0f, 30.0f, 40.0f);
        a.encodeObject(Color::black());
        a.encodeObject(Color::white());
        // The row begins with the x and y scale, then the offsets 3 and -2 set above.
        a.encodeValues("ffffffffff", 1.0f, 1.0f, 3.0f, -2.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        // The first count is the number of copies, 6 as set above; the last is the number of rose
        // copies, here at its default of 5.
        a.encodeValues("iiii", 6, 4, 40, 5);
        a.encodeValues("ffii", 2.5f, 6.0f, 0, 0);
        a.encodeObject(Color::blue());
        a.encodeObject(Color::green());
        a.encodeValues("cc", 0, 0);
        a.encodeValues("c", 0);
    });
    const QByteArray written = archive(*g);
    EXPECT_EQ(written.toHex(), expected.toHex());

    Ref<MetaGraphic> back = read(written);
    ASSERT_TRUE(back);
    const struct {
        Ref<Color> (Graphic::*getter)() const;
        Ref<Color> expected;
    } colours[] = {
        {&Graphic::fillStartColor, Color::black()}, {&Graphic::fillEndColor, Color::white()},
        {&Graphic::fillUnderLineColor, Color::white()}, {&Graphic::multipleStartColor, Color::black()},
        {&Graphic::multipleEndColor, Color::lightGray()}, {&Graphic::shadColor, Color::lightGray()},
        {&Graphic::roseStartColor, Color::black()}, {&Graphic::roseEndColor, Color::lightGray()},
        {&Graphic::borderColor, Color::blue()}, {&Graphic::outEndColor, Color::green()},
    };
    for (const auto& c : colours)
        EXPECT_TRUE(((*back).*c.getter)()->isEqual(c.expected.get())) << ((*back).*c.getter)()->description().toStdString();
    EXPECT_TRUE(back->mustResizeCache()) << "a graphic read always asks for a new cache size";
    EXPECT_EQ(back->dash(), 5);
    // Neither HasMiter nor HasFlat was set, so the stream has no row for these two and the values
    // are the reader's defaults.
    EXPECT_EQ(back->miterLimit(), 10);
    EXPECT_EQ(back->flat(), 1);
}

// The rows after the flags of a current stream with every optional block: flatness, miter limit,
// outline, fill, copies, shadow, then the rose (effect 1) or the radius (effect 2), and a pattern name.
Rows everyBlock(int effect, int mustResize)
{
    // The two arguments are captured by value, because the rows are written after this function
    // has returned.
    return [effect, mustResize](Archiver& a) {
        // Place 2 of the second list asks for a new cache size, and the 1 in place 10 announces
        // the pattern name at the end of the stream.
        flagRows(a, {0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0}, {1, 1, mustResize, 0, 0, 0, 0, 0, 0, 2, 1, 0});
        a.encodeValues("i", effect);
        a.encodeValues(RectType, 5.0f, 6.0f, 70.0f, 80.0f);
        a.encodeObject(Color::red());
        a.encodeObject(Color::yellow());
        a.encodeValues("ffffffffff", 1.5f, 0.5f, 2.0f, -3.0f, 0.8f, 1.2f, 0.25f, 0.75f, 4.0f, 5.0f);
        a.encodeValues("iiii", 7, 3, 12, 9);
        // Flatness comes before the miter limit. Both rows are there because everyBlockPart sets
        // HasFlat and HasMiter.
        a.encodeValues("f", 0.5f);
        a.encodeValues("f", 4.0f);
        // The width 2 and the blue below repeat what everyBlockPart puts in the Graphic part. The
        // graphic holds one value for both places, so they must agree or the bytes written back
        // would differ.
        a.encodeValues("ffii", 2.0f, 8.0f, 1, 3);
        a.encodeObject(Color::blue());
        a.encodeObject(Color::cyan());
        a.encodeValues("iifff", 3, 1, 0.3f, 0.2f, 0.7f);
        a.encodeObject(Color::magenta());
        a.encodeObject(Color::orange());
        a.encodeObject(Color::purple());
        a.encodeValues("if", 2, 10.0f);
        a.encodeObject(Color::brown());
        a.encodeObject(Color::gray());
        a.encodeValues("f", 6.0f);
        a.encodeObject(Color::darkGray());
        // The two blocks differ in length: the rose has an angle and two colours, the radius is a
        // single float. A stream holds the one its effect number selects.
        if (effect == 1) {
            a.encodeValues("f", 180.0f);
            a.encodeObject(Color::green());
            a.encodeObject(Color::white());
        } else {
            a.encodeValues("f", 42.0f);
        }
        a.encodeValues("cc", 0, 0);
        a.encodeValues("c", 0);
        a.encodeValues("*", QByteArray("Bricks"));
    };
}

GraphicPart everyBlockPart()
{
    // The scale bits go with the scales 1.5 and 0.5 below, the same pair that opens everyBlock's
    // transform row.
    const int presence = 1 << Graphic::HasMiter | 1 << Graphic::HasFlat | 1 << Graphic::XscaleSet | 1 << Graphic::YscaleSet;
    return {presence, 2, Color::blue(), 1.5f, 0.5f};
}

TEST_F(MetaGraphicArchive, EveryBlockReadsAndWritesBackTheSameBytes)
{
    for (int effect : {1, 2}) {
        SCOPED_TRACE(effect);
        // The 1 asks for a new cache size. A graphic that has been read always does so, which
        // means a 0 here would be written back as 1 and break the byte comparison.
        const QByteArray hand = fixture(MetaGraphic::ClassVersion, everyBlock(effect, 1), everyBlockPart());
        Ref<MetaGraphic> g = read(hand);
        ASSERT_TRUE(g);
        const QByteArray once = archive(*g);
        EXPECT_EQ(once.toHex(), hand.toHex()) << "the writer writes the rows the table lists";
        // A second round trip shows that what the writer produced reads back to the same bytes
        // again.
        EXPECT_EQ(archive(*read(once)).toHex(), once.toHex());
        EXPECT_EQ(g->flat(), 0.5f);
        EXPECT_EQ(g->miterLimit(), 4);
        EXPECT_EQ(g->patternName(), "Bricks");
        EXPECT_EQ(g->dash(), 2);
        EXPECT_EQ(g->translate().y, 5);
        EXPECT_EQ(g->numberRoseCopies(), 9);
        // The value belonging to the other effect is not in the stream and reads as 0.
        EXPECT_EQ(g->radius(), effect == 2 ? 42 : 0);
        EXPECT_EQ(g->roseAngle(), effect == 1 ? 180 : 0);
        EXPECT_TRUE(g->fillUnderLineColor()->isEqual(Color::purple().get()));
        EXPECT_TRUE(g->roseStartColor()->isEqual((effect == 1 ? Color::green() : Color::black()).get()));
    }
}

TEST_F(MetaGraphicArchive, RoseStepMethodIsNotKept)
{
    Ref<MetaGraphic> g = Graphic::make<MetaGraphic>();
    g->setEffect(1);
    g->changeRoseStepMethod(3);
    // The rose block written by everyBlock has no place for the step method, and the copy answers
    // 0, not 3.
    EXPECT_EQ(refCast<MetaGraphic>(g->deepCopy())->roseStepMethod(), 0);
}

// Rows 4 to 7 with plain values: the draw rectangle, black text on white (in the old colour form below
// version 400), the transform row and the counts.
struct Crucial {
    NSSize size = NSMakeSize(10, 10);
    float xscale = 1, yscale = 1, deltaX = 1, deltaY = -1;
    int copies = 4, roseCopies = 5;
};

void crucialRows(Archiver& a, bool oldColours, const Crucial& c = {})
{
    // The origin is fixed at zero; tests vary only the size.
    a.encodeValues(RectType, 0.0f, 0.0f, c.size.width, c.size.height);
    if (oldColours) {
        nxRGB(a, 0, 0, 0);
        nxRGB(a, 1, 1, 1);
    } else {
        a.encodeObject(Color::black());
        a.encodeObject(Color::white());
    }
    // Only the first four values vary. The other six, like the 4 and 40 in the counts below, equal
    // what the writer emits for a graphic on which they were never set.
    a.encodeValues("ffffffffff", c.xscale, c.yscale, c.deltaX, c.deltaY, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    a.encodeValues("iiii", c.copies, 4, 40, c.roseCopies);
}

void reservedRow(Archiver& a)
{
    // These zeros follow the last optional block in every stream written here, even when no block
    // is present. Only a pattern name may come after them.
    a.encodeValues("cc", 0, 0);
    a.encodeValues("c", 0);
}

// Rows 1 to 3 of a current stream with every switch off but those given.
void plainFlagRows(Archiver& a, int gxBit = -1, int gx2Bit = -1)
{
    // The default of -1 matches no place and leaves all switches off. The second argument is a
    // place in the row, not a bit number: the dash number fills two bits of the flag word but one
    // place here, so places after 9 no longer match the bits.
    std::vector<ArchiveValue> first, second;
    for (int b = 0; b < 16; ++b)
        first.push_back(ArchiveValue::from(std::uint8_t(b == gxBit)));
    for (int i = 0; i < 12; ++i)
        second.push_back(ArchiveValue::from(int(i == gx2Bit)));
    a.encodeValueList("CCCCCCCCCCCCCCCC", first);
    a.encodeValueList("CCCCCCCCCICC", second);
    a.encodeValues("i", 0);
}

TEST_F(MetaGraphicArchive, StoredMiterLimitOfZeroReadsAsTen)
{
    Rows rows = [](Archiver& a) {
        plainFlagRows(a);
        crucialRows(a, false);
        // This is the only optional row, since HasMiter is the only presence bit set. The stored 0
        // is replaced by 10, the limit a graphic has when no row is stored.
        a.encodeValues("f", 0.0f);
        reservedRow(a);
    };
    GraphicPart part;
    part.g2Flags = 1 << Graphic::HasMiter;
    Ref<MetaGraphic> g = read(fixture(420, rows, part));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->miterLimit(), 10);
}

TEST_F(MetaGraphicArchive, Version250HoldsTheFlagWordsBitReversed)
{
    // useOutline (bit 1) and useMultiple (bit 3) stand at bits 14 and 12; clipWithLines (bit 0) and
    // dash 3 (bits 9 and 10) at bits 15, 6 and 5.
    Rows rows = [](Archiver& a) {
        // Bit n of the stored word is bit 15 - n of the flags. 0x5000 has bits 14 and 12, giving 1
        // and 3; 0x8060 has bits 15, 6 and 5, giving 0, 9 and 10. Two shorts and the effect number
        // stand here in place of the two byte lists of later versions.
        a.encodeValues("ssi", std::uint16_t(0x5000), std::uint16_t(0x8060), 0);
        Crucial c;
        c.deltaY = 2;
        crucialRows(a, true, c);
        // The two switches set above oblige the stream to hold an outline block and, after it, the
        // copies block that starts with the int and float.
        a.encodeValues("ffii", 1.0f, 4.0f, 0, 0);
        nxRGB(a, 0, 1, 0);
        nxRGB(a, 0, 0, 0);
        a.encodeValues("if", 0, 0.0f);
        nxRGB(a, 1, 1, 0);
        nxRGB(a, 0, 1, 1);
        reservedRow(a);
    };
    Ref<MetaGraphic> g = read(fixture(250, rows));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->useOutline());
    EXPECT_TRUE(g->useMultiple());
    EXPECT_FALSE(g->useFill());
    EXPECT_TRUE(g->clipWithLines());
    EXPECT_EQ(g->dash(), 3);
    EXPECT_EQ(g->deltaY(), -2) << "below version 400 the vertical offset is negated";
    EXPECT_TRUE(g->borderColor()->isEqual(Color::calibratedRGB(0, 1, 0).get()));
    EXPECT_TRUE(g->multipleEndColor()->isEqual(Color::calibratedRGB(0, 1, 1).get()));
}

TEST_F(MetaGraphicArchive, Version350NegatesDeltaYAndSwapsADirectionZeroFill)
{
    Rows rows = [](Archiver& a) {
        // At this version the flags already stand one to a place, while the colours still have the
        // old form.
        plainFlagRows(a, MetaGraphic::UseFill);
        Crucial c;
        c.deltaY = 2;
        crucialRows(a, true, c);
        a.encodeValues("iifff", 2, 0, 0.15f, 0.5f, 0.5f);
        // Written as red, blue, green. The first two come back exchanged, blue as the start and
        // red as the end; the third, the colour under the lines, keeps its place.
        nxRGB(a, 1, 0, 0);
        nxRGB(a, 0, 0, 1);
        nxRGB(a, 0, 1, 0);
        reservedRow(a);
    };
    Ref<MetaGraphic> g = read(fixture(350, rows));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->deltaY(), -2);
    EXPECT_TRUE(g->textColor()->isEqual(Color::calibratedRGB(0, 0, 0).get()));
    EXPECT_TRUE(g->fillStartColor()->isEqual(Color::calibratedRGB(0, 0, 1).get()));
    EXPECT_TRUE(g->fillEndColor()->isEqual(Color::calibratedRGB(1, 0, 0).get()));
    EXPECT_TRUE(g->fillUnderLineColor()->isEqual(Color::calibratedRGB(0, 1, 0).get()));
}

TEST_F(MetaGraphicArchive, Version3CentresTheDrawRectOnTheBounds)
{
    Rows rows = [](Archiver& a) {
        a.encodeValues("ssi", std::uint16_t(0), std::uint16_t(0), 0);
        Crucial c;
        // crucialRows stores the origin as (0, 0), which the reader replaces: half of 20 by 10
        // taken off the centre gives (115, 215).
        c.size = NSMakeSize(20, 10);
        crucialRows(a, true, c);
        reservedRow(a);
    };
    Ref<MetaGraphic> g = read(fixture(3, rows));
    ASSERT_TRUE(g);
    // Bounds (100, 200, 50, 40): centre (125, 220).
    EXPECT_TRUE(g->drawRect() == NSMakeRect(115, 215, 20, 10));
}

TEST_F(MetaGraphicArchive, VersionFallsBackToGraphicThenToTheCurrentOne)
{
    MetaGraphic probe;
    const QByteArray rectangle = Archiver::archivedDataWithRootObject(makeRef<Rectangle>().get());
    Unarchiver withGraphic(rectangle);
    // The object is decoded first, so that the stream has named its classes before the version is
    // asked for. A rectangle brings in Graphic but not MetaGraphic.
    withGraphic.decodeObject();
    EXPECT_EQ(probe.versionForStream(withGraphic), Graphic::ClassVersion);
    // A string's stream names neither class, which leaves the version of the running program.
    const QByteArray string = Archiver::archivedDataWithRootObject(makeRef<MutableString>(QStringLiteral("x")).get());
    Unarchiver withNeither(string);
    withNeither.decodeObject();
    EXPECT_EQ(probe.versionForStream(withNeither), MetaGraphic::ClassVersion);
}

Rows transformRow(float xscale, float yscale, float deltaX, int copies = -2, int roseCopies = -1)
{
    // Captured by value, since the rows run after the arguments are gone. The default counts are
    // negative and exercise the reader's lower bound as well.
    return [=](Archiver& a) {
        plainFlagRows(a);
        Crucial c;
        c.xscale = xscale;
        c.yscale = yscale;
        c.deltaX = deltaX;
        c.copies = copies;
        c.roseCopies = roseCopies;
        crucialRows(a, false, c);
        reservedRow(a);
    };
}

TEST_F(MetaGraphicArchive, ZeroOrNonFiniteTransformValuesReadAsNeutral)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Each value is judged by itself: a scale of 0 becomes 1 while the 2 beside it stays. -1e30 is
    // finite but far too large for an offset, and reads as 1 just like NaN.
    const struct {
        float xscale, yscale, deltaX;
        float expectedX, expectedY, expectedDeltaX;
    } cases[] = {
        {0, 2, 3, 1, 2, 3},
        {inf, nan, 3, 1, 1, 3},
        {2, 2, nan, 2, 2, 1},
        {2, 2, -1e30f, 2, 2, 1},
    };
    for (const auto& c : cases) {
        Ref<MetaGraphic> g = read(fixture(420, transformRow(c.xscale, c.yscale, c.deltaX)));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->xscale(), c.expectedX);
        EXPECT_EQ(g->yscale(), c.expectedY);
        EXPECT_EQ(g->deltaX(), c.expectedDeltaX);
    }
}

TEST_F(MetaGraphicArchive, CountsReadAreBoundedAsTheyAreDrawn)
{
    // Negative counts read as 0 and huge ones as MaxDrawnCopies, with the extremes of int at both
    // ends; 7 and 9 lie in range and pass unchanged.
    const struct {
        int copies, roseCopies;
        int expectedCopies, expectedRoseCopies;
    } cases[] = {
        {-2, -1, 0, 0},
        {INT_MIN, INT_MAX, 0, MetaGraphic::MaxDrawnCopies},
        {7, 9, 7, 9},
    };
    for (const auto& c : cases) {
        Ref<MetaGraphic> g = read(fixture(420, transformRow(1, 1, 1, c.copies, c.roseCopies)));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->number(), c.expectedCopies) << c.copies;
        EXPECT_EQ(g->numberRoseCopies(), c.expectedRoseCopies) << c.roseCopies;
    }
}

// Outline and ring widths past the widest line a document holds read as their defaults, and the
// setters keep their values for them: 251 rings up to 331,776 points wide (an input the fuzzer found)
// took half a minute to draw as a page and as the effects library's thumbnail.
TEST_F(MetaGraphicArchive, WidthsPastTheWidestLineReadAsTheirDefaults)
{
    QFile file(QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/crashes/effectgraphic_fuzz/NeonRingsAThirdOfAMillionPointsWide"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Ref<MetaGraphic> g = read(file.readAll());
    ASSERT_TRUE(g);
    // The number of rings is kept as stored; it is the end width that falls back to its default.
    EXPECT_EQ(g->outlineNeonNumber(), 251);
    EXPECT_EQ(g->outEndWidth(), 4) << "read as the default";
    EXPECT_EQ(g->linewidth(), 3.0625f) << "a width that fits stays";
    // A width that is too large, too far below zero or no number is ignored by both setters, so
    // the values from the file must still be there after each round.
    for (float width : {1001.0f, 331776.0f, -2000.0f, std::numeric_limits<float>::quiet_NaN()}) {
        g->changeOutEndWidth(&width);
        g->setLineWidth(&width);
        EXPECT_EQ(g->outEndWidth(), 4) << width;
        EXPECT_EQ(g->linewidth(), 3.0625f) << width;
    }
    // The limit itself is allowed: only widths beyond it are turned away.
    const float widest = GeometryBound::MaxLineWidth;
    g->changeOutEndWidth(&widest);
    EXPECT_EQ(g->outEndWidth(), widest);
}

// An effect box past the largest offset, or one that is no number, is damage.
TEST_F(MetaGraphicArchive, AnEffectBoxPastTheLargestOffsetIsDamage)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad value in each box, in turn x, y, width and height. The last two have origin (0, 0),
    // so a failure message for them reads 0 0.
    for (const NSRect& box : {NSMakeRect(6.67e16f, 0, 60, 60), NSMakeRect(0, -3e9f, 60, 60), NSMakeRect(0, 0, nan, 60),
                              NSMakeRect(0, 0, 60, -1e30f)}) {
        Ref<MetaGraphic> g = Graphic::make<MetaGraphic>();
        g->setBounds(NSMakeRect(10, 10, 60, 60));
        g->setDrawRect(box);
        EXPECT_THROW(read(archive(*g)), Exception) << box.origin.x << " " << box.origin.y;
    }
}

TEST_F(MetaGraphicArchive, OverlongPatternNameIsDamage)
{
    Rows rows = [](Archiver& a) {
        // Place 10 announces a pattern name; without it the reader would have no reason to look
        // for the string after the reserved row.
        plainFlagRows(a, -1, 10);
        crucialRows(a, false);
        reservedRow(a);
        // One character more than the longest name allowed.
        a.encodeValues("*", QByteArray(MetaGraphic::MaxPatternNameLength + 1, 'x'));
    };
    EXPECT_THROW(read(fixture(420, rows)), Exception);
    // A stream cut inside the blocks is damage too.
    const QByteArray whole = fixture(420, everyBlock(1, 0), everyBlockPart());
    // With 20 bytes gone from the end, the reader runs out of data while rows are still due.
    EXPECT_THROW(read(whole.left(whole.size() - 20)), Exception);
}

}
