/*
 * Joins a path and a text graphic into text laid along the path, then checks what the result takes
 * over, draws, lets be set and archives. The tests build on three helpers: one makes a curve, one
 * makes a text graphic, and one offers a list of graphics to PathText and yields null when it is
 * refused. Drawing is judged by the lines a recording context collects, and archives by reading
 * them back or by writing their rows by hand.
 */
#include "effects/text/GXGraphic.h"
#include "effects/paths/MPolyBez.h"
#include "effects/text/PathText.h"
#include "graphics/AttributeTable.h"
#include "platform/appkit/text/Font.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "tests/support/GuiApp.h"
#include <gtest/gtest.h>

namespace {

QStringList loggedWarnings;

// A Qt message handler is a plain function and carries no state, so what it collects goes to the
// list above, which SetUp empties. Messages of other types are dropped while it is installed.
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        loggedWarnings << message;
}

class PathTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        loggedWarnings.clear();
    }

    static Ref<MPolyBez> arc()
    {
        Ref<MPolyBez> path = Graphic::make<MPolyBez>();
        path->init();
        // Six points as x, y pairs. The drawn curve runs from the second point (0, 0) with
        // controls (20, 40) and (80, 40) to (100, 40); the outer two do not show in the recorded
        // output.
        const std::vector<float> points {-20, 0, 0, 0, 20, 40, 80, 40, 100, 40, 120, 0};
        path->setLength(1, points, std::vector<std::uint8_t>{1, 5});
        path->setTranslation(NSMakePoint(50, 60));
        path->updateAllRects();
        return path;
    }
    static Ref<GXGraphic> text(const QString& string)
    {
        Ref<GXGraphic> g = Graphic::make<GXGraphic>();
        g->init();
        g->setFont(Font::fontWithName(QStringLiteral("Times-Roman"), 18));
        g->setStringValue(string);
        g->setTextColor(Color::calibratedRGB(1, 0, 0));
        g->getReadyToDisplay();
        return g;
    }
    // A refused list comes back as a null reference, so callers can test the result like a
    // boolean.
    static Ref<PathText> bound(const QList<Ref<Graphic>>& pair)
    {
        Ref<PathText> t = Graphic::make<PathText>();
        return t->initList(pair) ? t : Ref<PathText>();
    }

    // Both members are built before SetUp runs, so they are in place when guiApp() is called.
    TestSettings settings;
    FakeApplicationServices services;
};

TEST_F(PathTextTest, BindingTakesThePathsPointsAndTheTextsStringFontAndColour)
{
    Ref<MPolyBez> path = arc();
    Ref<GXGraphic> words = text(QStringLiteral("Café"));
    Ref<PathText> one = bound({path, words});
    Ref<PathText> other = bound({words, path});
    ASSERT_TRUE(one && other);
    for (const PathText* t : {one.get(), other.get()}) {
        SCOPED_TRACE(t == one.get() ? "path first" : "text first");
        // The string is kept as one byte per character: é is the single byte E9, where UTF-8 would
        // need two.
        EXPECT_EQ(t->bytes(), QByteArray("Caf\xe9"));
        EXPECT_EQ(t->points(), path->points());
        EXPECT_EQ(t->bounds(), one->bounds());
        // Compares pointers: both orders must end up with the same font object, not merely an
        // equal one.
        EXPECT_EQ(t->font().get(), one->font().get());
    }
    EXPECT_EQ(one->bytes(), QByteArray("Caf\xe9"));
    EXPECT_EQ(one->fsize(), 18);
    EXPECT_EQ(one->font()->fontName(), QStringLiteral("Times-Roman"));
    EXPECT_TRUE(one->color()->isEqual(Color::calibratedRGB(1, 0, 0).get()));
    EXPECT_EQ(one->points(), path->points());
    EXPECT_EQ(one->translation(), path->translation());

    // Three refusals: a character with no place in the one-byte string, two paths without a text,
    // and a text alone.
    EXPECT_FALSE(bound({path, text(QStringLiteral("Ωmega"))})) << "characters the text faces cannot hold";
    EXPECT_FALSE(bound({path, arc()}));
    EXPECT_FALSE(bound({words}));
}

// The text may stand out by one font size on every side of the path.
TEST_F(PathTextTest, TheCopyRectangleReachesOneFontSizePastThePath)
{
    Ref<PathText> t = bound({arc(), text(QStringLiteral("Ab"))});
    ASSERT_TRUE(t);
    const NSRect path = t->drawRect();
    // The size 18 moves the origin to -18 and adds 36 to each rounded-up side, so a width of 120.5
    // would give 121 + 36 = 157. The path's translation of (50, 60) does not enter.
    EXPECT_EQ(t->copyRect(), NSMakeRect(-18, -18, std::ceil(path.size.width) + 36, std::ceil(path.size.height) + 36));
}

// Only the string is drawn, along the path, in the graphic's colour; a drag shows the path instead.
TEST_F(PathTextTest, OnlyTheStringIsDrawnAndADragShowsThePath)
{
    Ref<PathText> t = bound({arc(), text(QStringLiteral("Ab"))});
    ASSERT_TRUE(t);
    // Fill and shadow are switched on so that the check for painting lines below has something to
    // rule out.
    t->changeUseFill(true);
    t->changeUseShadow(true);
    RecordingDrawContext ctx(false);
    {
        DrawContext::Focus focus(ctx);
        t->draw();
    }
    const QString drawn = ctx.lines().join('|');
    EXPECT_TRUE(drawn.contains(QStringLiteral("pathtext"))) << drawn.toStdString();
    // The colour comes first, then the path as a move and one curve, then the string. The path is
    // built but not painted.
    EXPECT_TRUE(drawn.contains(QStringLiteral("setrgbcolor 1 0 0|N|m 0 0|c 20 40 80 40 100 40|pathtext (Ab) 0")))
        << drawn.toStdString();
    // The anchors make the whole line count; without them the s in setrgbcolor would match.
    EXPECT_EQ(ctx.lines().filter(QRegularExpression(QStringLiteral("^(s|f|S|F)$"))).size(), 0) << drawn.toStdString();

    ctx.clearLines();
    // DrawStatus is shared by the graphics of the whole process, so it must be put back or later
    // tests would draw as if dragging.
    const int saved = Graphic::DrawStatus;
    Graphic::DrawStatus = 1;
    {
        DrawContext::Focus focus(ctx);
        t->draw();
    }
    Graphic::DrawStatus = saved;
    EXPECT_FALSE(ctx.lines().join('|').contains(QStringLiteral("pathtext")));
    EXPECT_TRUE(ctx.lines().contains(QStringLiteral("s"))) << ctx.lines().join('|').toStdString();
}

TEST_F(PathTextTest, TheFontChangesThroughTheAttributeRows)
{
    Ref<PathText> t = bound({arc(), text(QStringLiteral("Ab"))});
    ASSERT_TRUE(t);
    AttributeTable& table = AttributeTable::shared();
    ASSERT_TRUE(table.respondsTo(t.get(), QStringLiteral("changeFont:")));
    // The font travels as an object value through the table, and the separate size has to follow
    // it from 18 to 30.
    table.set(*t, QStringLiteral("setFont:"), AttributeValue(Ref<Object>(Font::fontWithName(QStringLiteral("Helvetica"), 30))));
    EXPECT_EQ(t->font()->fontName(), QStringLiteral("Helvetica"));
    EXPECT_EQ(t->fsize(), 30);
    const std::optional<AttributeValue> font = table.get(*t, QStringLiteral("font"));
    ASSERT_TRUE(font);
    // The table must hand out the very font object that the graphic holds.
    EXPECT_EQ(refCast<Font>(font->toObject()).get(), t->font().get());
}

TEST_F(PathTextTest, ArchivesRoundTripAndAMissingFontIsLoggedOnce)
{
    Ref<PathText> t = bound({arc(), text(QStringLiteral("Along"))});
    ASSERT_TRUE(t);
    const QByteArray bytes = Archiver::archivedDataWithRootObject(t.get());
    Ref<PathText> read = refCast<PathText>(Unarchiver::unarchiveObjectWithData(bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bytes(), QByteArray("Along"));
    EXPECT_EQ(read->font()->fontName(), QStringLiteral("Times-Roman"));
    // The second archive is compared with what its own reading writes, so from here on archiving
    // must be stable byte for byte. The first archive is not part of the comparison.
    const QByteArray again = Archiver::archivedDataWithRootObject(read.get());
    EXPECT_EQ(Archiver::archivedDataWithRootObject(Unarchiver::unarchiveObjectWithData(again).get()), again);

    t->setFont(Font::fontWithName(QStringLiteral("NoSuchFace-Bold"), 21));
    // The handler is swapped for this one statement and put back before the next assertion, which
    // could leave the test early.
    const QtMessageHandler before = qInstallMessageHandler(keepWarning);
    Ref<PathText> missing = refCast<PathText>(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(t.get())));
    qInstallMessageHandler(before);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->fsize(), 21);
    // The size 21 survives while the face falls back to the user font of that size.
    EXPECT_EQ(missing->font()->fontName(), Font::userFontOfSize(21)->fontName());
    EXPECT_EQ(missing->font()->pointSize(), 21);
    EXPECT_EQ(loggedWarnings.filter(QStringLiteral("Font 'NoSuchFace-Bold' not available, using '")).size(), 1)
        << loggedWarnings.join('\n').toStdString();
}

// The string's and the font name's lengths are checked against the bytes left and a sane maximum.
TEST_F(PathTextTest, ADamagedCountRefusesTheFile)
{
    Ref<PathText> t = bound({arc(), text(QStringLiteral("Along"))});
    ASSERT_TRUE(t);
    // The true lengths are 5 and 11, and each case spoils one of them: negative, one past the
    // characters written, or far too large, such as 1 << 21 = 2097152.
    const struct {
        int stringLength, nameLength;
    } cases[] = {{-1, 11}, {6, 11}, {1 << 21, 11}, {2147483647, 11}, {5, -1}, {5, 12}, {5, 1 << 20}};
    for (const auto& c : cases) {
        const QByteArray damaged = ArchivedRows::archive(PathText::staticClass(), [&](Archiver& coder) {
            // The qualified call writes just the base class's part, so the rows up to there are
            // sound. The rows after it must follow the order in which PathText reads them: size,
            // string length, string, name length, name.
            t->MPolyBez::encodeWithCoder(coder);
            coder.encodeValues("fi", 18.0f, c.stringLength);
            coder.encodeArrayOfObjCType("c", 5, "Along");
            coder.encodeValues("i", c.nameLength);
            coder.encodeArrayOfObjCType("c", 11, "Times-Roman");
        });
        EXPECT_THROW(Unarchiver::unarchiveObjectWithData(damaged), Exception) << c.stringLength << " " << c.nameLength;
    }
}

}
