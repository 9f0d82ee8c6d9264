/*
 * Tests the PostScript drawing operations at three levels. First they run against a recording
 * context, which shows the operations, their order, and that values with no usable inverse are
 * skipped. Next the glyph outlines they leave on the operand stack are read back by Outline and
 * compared with stored interpreter output. Last, a set of shapes is drawn both natively and by
 * Ghostscript and the images are compared. Drawing functions take no context argument: they use
 * the focused one, so a Focus has to be alive around each call.
 */
#include "graphics/PSOperations.h"
#include "platform/dps/RecordingDrawContext.h"
#include "tests/support/PSTestSupport.h"
#include <gtest/gtest.h>
#include <QFile>

namespace {

using namespace pstest;

QStringList recorded(const std::function<void()>& draw)
{
    RecordingDrawContext c;
    // Declared after the context, so it is destroyed first and the focus never outlasts what it
    // points to.
    DrawContext::Focus focus(c);
    draw();
    return c.lines();
}

TEST(PSOperationsTest, RecordingShowsEachOperationAndItsOrder)
{
    struct Case {
        const char* what;
        std::function<void()> draw;
        QStringList lines;
    };
    // Sizes are recorded before the origin, the other way round from the arguments. The framed
    // oval resets the matrix between path and stroke, so the pen is not distorted by the oval's
    // scaling. A rotated box moves to its centre, 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40, turns,
    // and draws from minus half its size. Parentheses and backslashes in text are escaped, as a
    // PostScript string requires. An arrow of no length records nothing.
    const Case cases[] = {
        {"graphic set-up", [] { PSSetNewParameters(1, 2, 0.5f, 1, 10); }, {"SU 2 1 0.5 1 10"}},
        {"filled oval", [] { PSFilledOval(10, 20, 30, 40); }, {"oval 30 40 10 20", "fill"}},
        {"framed oval", [] { PSFramedOval(10, 20, 30, 40); }, {"oval 30 40 10 20", "matrix defaultmatrix setmatrix", "s"}},
        {"rotated round box", [] { PSrFramedRoundBox(30, 4, 10, 20, 30, 40); },
         {"T 25 40", "R 30", "frrb -15 -20 30 40 4"}},
        {"line and stroke", [] { VDmovelinestroke(1, 2, 3, 4); }, {"m 1 2", "l 3 4", "s"}},
        {"text on a circle", [] { PSinnermoveto(2.5f, 40, 15); }, {"R -15", "T 40 0", "R -90", "m -2.5 0"}},
        {"path text", [] { PSpathtext("a)b\\c(", 5); }, {"pathtext (a\\)b\\\\c\\() 5"}},
        {"zero arrow", [] { PSarrow(0, 0, 5, 0, 1); }, {}},
        {"bounding lines", [] { PSbboxrect(1, 2, 3, 4, 10, 20); },
         {"setgray 0", "setlinewidth 0", "moveto 0 2", "lineto 10 2", "moveto 0 4", "lineto 10 4", "moveto 1 0",
          "lineto 1 20", "moveto 3 0", "lineto 3 20", "stroke"}},
        {"pattern", [] { PSSetPattern(QStringLiteral("Bricks")); }, {"Bricks", "setpattern"}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(recorded(test.draw), test.lines) << test.what;
}

TEST(PSOperationsTest, OperationsThatWouldDivideByZeroAreSkipped)
{
    struct Case {
        const char* what;
        std::function<void()> draw;
    };
    // A scale or oval side of zero, or a shear whose second value is 0, flattens the plane and
    // leaves a matrix without an inverse. In the fourth case the oval itself is fine and only the
    // scale after it is bad.
    const Case cases[] = {
        {"empty oval path", [] { PSovalpath(10, 10, 0, 20); }},
        {"flat oval path", [] { PSovalpath(10, 10, 20, 0); }},
        {"zero scale", [] { VDscale(0, 1); }},
        {"zero scale after an oval", [] { PSNewFramedOval(0, 0, 10, 10, 1, 0); }},
        {"shear that cannot be undone", [] { PSinvertshear2(0.5f, 0); }},
        {"NaN width", [] { PSFilledRectangle(0, 0, std::numeric_limits<float>::quiet_NaN(), 1); }},
    };
    for (const Case& test : cases) {
        RecordingDrawContext c;
        DrawContext::Focus focus(c);
        WarningCatcher warnings;
        test.draw();
        // The matrix must still have an inverse, so that drawing can go on after the skipped
        // operation.
        EXPECT_TRUE(c.currentmatrix().isUsable()) << test.what;
        EXPECT_FALSE(warnings.messages().isEmpty()) << test.what;
        // The list need not be empty, since valid parts of an operation may be recorded; only the
        // rejected number, oval path or scale must be absent.
        for (const QString& line : c.lines()) {
            EXPECT_FALSE(line.contains(QStringLiteral("nan"))) << test.what;
            EXPECT_FALSE(line.startsWith(QStringLiteral("ovalPath"))) << test.what;
            EXPECT_FALSE(line.startsWith(QStringLiteral("S "))) << test.what;
        }
    }
}

TEST(PSOperationsTest, InverseShearUndoesTheShear)
{
    RecordingDrawContext c;
    DrawContext::Focus focus(c);
    PSshear2(0.5f, 2);
    PSinvertshear2(0.5f, 2);
    // The shear maps x to x + 0.5y and y to 2y; its inverse has c = -0.25 and d = 0.5, and the two
    // together must give the identity within rounding.
    PSMatrix m = c.currentmatrix();
    EXPECT_NEAR(m.a, 1, 1e-12);
    EXPECT_NEAR(m.c, 0, 1e-12);
    EXPECT_NEAR(m.d, 1, 1e-12);
    // The inverse is recorded as the same matrix followed by invertmatrix, not as numbers worked
    // out beforehand.
    EXPECT_EQ(c.lines(), (QStringList{"concat [1 0 0.5 2 0 0]", "[1 0 0.5 2 0 0] matrix invertmatrix concat"}));
}

// The outline stream, read as its reader reads it: top first.
struct Outline {
    // Tag -5000 comes with six numbers, a curve's three points; the other tags come with two.
    struct Element {
        int tag;
        std::vector<float> numbers; // in drawing order: x1 y1 x2 y2 x3 y3, or x y
    };
    QList<QList<Element>> subpaths;
    float advanceX = 0, advanceY = 0;
    bool ok = true;

    // Popping meets everything in reverse: the end marker, the number of sub-paths, the advance
    // with y before x, then the last sub-path with its last element first. Prepending and filling
    // the numbers from the back restore drawing order. Any wrong marker or missing value clears
    // ok, and it stays cleared.
    static Outline read(PSOperandStack& stack)
    {
        Outline outline;
        int tag = 0, count = 0;
        // Pops an integer and checks it against the expected marker; 0 means that any value will
        // do, as for counts and tags.
        auto integer = [&](int expected) {
            int value = 0;
            bool ok = stack.popInteger(&value) && (expected == 0 || value == expected);
            outline.ok = outline.ok && ok;
            return value;
        };
        auto real = [&] {
            float value = 0;
            // The pop stands before the && so that it takes place even after an earlier failure.
            outline.ok = stack.popReal(&value) && outline.ok;
            return value;
        };
        integer(-9000);
        count = integer(0);
        integer(-7000);
        outline.advanceY = real();
        outline.advanceX = real();
        // Checking ok here and in the inner loop stops the reading at the first mismatch, so a
        // count from a damaged stream cannot keep it running.
        for (int path = 0; path < count && outline.ok; ++path) {
            integer(-8000);
            int elements = integer(0);
            QList<Element> subpath;
            for (int e = 0; e < elements && outline.ok; ++e) {
                tag = integer(0);
                int numbers = tag == -5000 ? 6 : 2;
                std::vector<float> values(numbers);
                // The last number pushed comes off first, so y3 is stored before x3 and x1 last.
                for (int k = numbers - 1; k >= 0; --k)
                    values[k] = real();
                subpath.prepend({tag, values});
            }
            outline.subpaths.prepend(subpath);
        }
        // Values left over mean the stream was longer than its counts say, which is an error too.
        outline.ok = outline.ok && stack.isEmpty();
        return outline;
    }

    // Sub-paths close themselves: a last line back to the first point is the same closing segment.
    void normaliseClosingSegments()
    {
        for (QList<Element>& subpath : subpaths) {
            // The points are compared exactly, without a tolerance. The size check keeps a
            // sub-path that consists of a single element.
            if (subpath.size() > 1 && subpath.last().tag == -6000
                && subpath.last().numbers == subpath.first().numbers)
                subpath.removeLast();
        }
    }
};

// The stack values of a fixture file, bottom first: integers, and reals with a decimal point.
PSOperandStack fixtureStack(const QString& path)
{
    QFile file(path);
    // If the file cannot be opened the stack stays empty, Outline::read then clears ok, and the
    // test stops at its assertion.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    PSOperandStack stack;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith('%'))
            continue;
        // simplified() turns runs of white space into single spaces; a blank line still splits
        // into one empty token, skipped below.
        for (const QByteArray& token : line.simplified().split(' ')) {
            if (token.isEmpty())
                continue;
            // The decimal point alone decides the type, so a fixture must write a whole coordinate
            // as 12.0; a plain 12 is pushed as an integer, like the markers and counts.
            if (token.contains('.'))
                stack.pushReal(token.toDouble());
            else
                stack.pushInteger(token.toInt());
        }
    }
    return stack;
}

class PSOutlineTest : public ::testing::Test {
protected:
    // Qt's font code needs an application object before a font is used.
    void SetUp() override { guiApp(); }
    static Outline outlineOf(const QByteArray& text, const char* font, double size)
    {
        RecordingDrawContext c;
        DrawContext::Focus focus(c);
        c.selectfont(QString::fromLatin1(font), size);
        c.gsave();
        PSGenerateBezPathInfoAboutString(text);
        // The operand stack is not part of the graphics state in PostScript, so the outline's
        // numbers survive the restore.
        c.grestore();
        // Making the outline must record no drawing at all: between the save and the restore
        // nothing may appear, as the result lies only on the stack.
        EXPECT_TRUE(c.lines() == QStringList({"selectfont /" + QString::fromLatin1(font) + ' ' + QString::number(size), "gsave", "grestore"}));
        return Outline::read(c.operandStack());
    }
};

TEST_F(PSOutlineTest, OutlineOfTwoLettersMatchesTheInterpreters)
{
    struct Case {
        double size;
        const char* fixture;
        double tolerance;
    };
    // At 100 points the interpreter fits the outline to its device grid, by up to 0.025 points; at
    // 1000 points (a font unit a point) it keeps the design outline, which is what we give.
    const Case cases[] = {{100, "Helvetica-100-AB.txt", 1.0 / 32}, {1000, "Helvetica-1000-AB.txt", 1.0 / 128}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fixture);
        Outline ours = outlineOf("AB", "Helvetica", test.size);
        PSOperandStack stack = fixtureStack(QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/outlines/") + test.fixture);
        Outline theirs = Outline::read(stack);
        // Both streams must have been read to the end before the counts and elements are compared.
        ASSERT_TRUE(ours.ok);
        ASSERT_TRUE(theirs.ok);
        // One side may write the closing line and the other leave it implied, so both are brought
        // to the same form before elements are counted.
        ours.normaliseClosingSegments();
        theirs.normaliseClosingSegments();

        EXPECT_NEAR(ours.advanceX, theirs.advanceX, test.tolerance);
        EXPECT_NEAR(ours.advanceY, theirs.advanceY, test.tolerance);
        ASSERT_EQ(ours.subpaths.size(), theirs.subpaths.size());
        EXPECT_EQ(ours.subpaths.size(), 5); // the A and its counter, the B and its two counters
        for (int p = 0; p < ours.subpaths.size(); ++p) {
            // Equal lengths are required, not just expected, because the loop indexes both lists
            // together.
            ASSERT_EQ(ours.subpaths[p].size(), theirs.subpaths[p].size()) << "sub-path " << p;
            for (int e = 0; e < ours.subpaths[p].size(); ++e) {
                const Outline::Element& a = ours.subpaths[p][e];
                const Outline::Element& b = theirs.subpaths[p][e];
                // Equal tags also mean equally many numbers, so the loop below can use one index
                // for both.
                ASSERT_EQ(a.tag, b.tag) << "sub-path " << p << " element " << e;
                for (size_t k = 0; k < a.numbers.size(); ++k)
                    EXPECT_NEAR(a.numbers[k], b.numbers[k], test.tolerance) << "sub-path " << p << " element " << e;
            }
        }
    }
}

TEST_F(PSOutlineTest, TextWithoutOutlineGivesOnlyItsAdvance)
{
    Outline space = outlineOf(" ", "Helvetica", 10);
    ASSERT_TRUE(space.ok);
    EXPECT_TRUE(space.subpaths.isEmpty());
    // A space in Helvetica is 278 thousandths of the size wide: 0.278 * 10 = 2.78.
    EXPECT_NEAR(space.advanceX, 2.78, 1e-4);
    EXPECT_EQ(space.advanceY, 0);
}

TEST_F(PSOutlineTest, EachGlyphFollowsTheOneBefore)
{
    Outline ii = outlineOf("ii", "Helvetica", 10);
    ASSERT_TRUE(ii.ok);
    ASSERT_EQ(ii.subpaths.size(), 4); // two stems, two dots
    // Each i gives two sub-paths, so number 2 is the same part of the second letter as number 0 is
    // of the first. They lie one advance apart, 0.222 * 10 = 2.22, and the whole string advances
    // by twice that.
    EXPECT_NEAR(ii.subpaths[2].first().numbers[0] - ii.subpaths[0].first().numbers[0], 2.22, 1e-4);
    EXPECT_NEAR(ii.advanceX, 4.44, 1e-4);
}

// Shapes drawn natively and by Ghostscript from our PostScript. A pixel counts as a mismatch when no
// pixel of nearly its colour lies within one pixel of it in the other image: the two rasterizers may
// put an edge a pixel apart, never more.
class RenderingAgreementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so it is reported as skipped,
        // not failed.
        if (!haveGhostscript())
            GTEST_SKIP() << "Ghostscript is not installed";
        guiApp();
    }
};

struct Shape {
    const char* name;
    Drawing draw;
};

// As a graphic draws: parameters and a saved state, colour, the shape, the state restored.
Drawing asGraphic(float lineWidth, const Drawing& shape)
{
    // Captures by value, because the returned drawing runs long after the arguments are gone. The
    // current context is looked up inside, at the time of drawing, so the same drawing can go to
    // the PostScript document and to the native image.
    return [=] {
        DrawContext& c = *DrawContext::current();
        PSSetNewParameters(0, 0, lineWidth, 1, 10);
        shape();
        // Undoes the state saved by PSSetNewParameters; without it, colour, width and matrix would
        // carry over to what is drawn next.
        c.grestore();
    };
}

// Built once and always in the same order, since a shape's position in the list is also its page
// number in the Ghostscript result. Coordinates are chosen for a page of 100 by 100 units.
const QList<Shape>& shapes()
{
    static const QList<Shape> list = {
        {"rectangles", asGraphic(2, [] {
             DrawContext::current()->setcmykcolor(0.2, 0.3, 0.4, 0.1);
             PSRectangle2(0, 10, 10, 50, 30);
             PSFilledRectangle(65, 60, 25, 30);
             PSFramedRectangle(10, 60, 40, 25);
         })},
        {"ovals", asGraphic(1, [] {
             DrawContext::current()->setrgbcolor(1, 0.5, 0);
             PSOval2(0, 10, 10, 60, 35);
             // A framed oval resets the matrix before it strokes, so the state is saved around it
             // to keep the filled oval below in the right place.
             DrawContext::current()->gsave();
             PSFramedOval(20, 55, 60, 30);
             DrawContext::current()->grestore();
             PSFilledOval(75, 10, 20, 40);
         })},
        {"rounded boxes", asGraphic(1, [] {
             DrawContext::current()->setgray(0.6);
             PSRoundBox(0, 8, 10, 10, 60, 40);
             PSFramedRoundBox(5, 20, 60, 50, 25);
             // The next call takes only a radius and a size, so its place on the page comes from
             // moving the origin.
             VDtranslate(75, 10);
             PSNewFilledRoundBox(4, 10, 30);
         })},
        {"rotated boxes", asGraphic(1, [] {
             DrawContext& c = *DrawContext::current();
             c.setrgbcolor(0, 0.4, 1);
             // A rotated shape moves and turns the coordinate system and leaves it so. Saving and
             // restoring lets the next one start from the page's own axes; the last needs no pair
             // of its own, as asGraphic restores after it.
             c.gsave();
             PSrRectangle(0, 30, 15, 15, 50, 30);
             c.grestore();
             c.gsave();
             PSrFramedRoundBox(-20, 6, 40, 55, 50, 30);
             c.grestore();
             PSrFilledRectangle(60, 70, 10, 20, 20);
         })},
        {"rotated ovals", asGraphic(1, [] {
             DrawContext& c = *DrawContext::current();
             c.setrgbcolor(0.2, 0.8, 0.2);
             c.gsave();
             PSrOval(0, 45, 10, 30, 60, 30);
             c.grestore();
             c.gsave();
             PSrFramedOval(-30, 50, 60, 40, 20);
             c.grestore();
             PSrRoundBox(0, 15, 5, 5, 5, 30, 20);
         })},
        {"lines", asGraphic(3, [] {
             PSLine(10, 10, 80, 20);
             // In PostScript a width of 0 means the thinnest line the device can draw, so this
             // line does not get thicker with the zoom.
             VDsetlinewidth(0);
             VDmovelinestroke(10, 50, 90, 90);
             // Saves a second state inside the one from asGraphic, hence the extra restore after
             // the curve.
             PSSetNewParameters(1, 1, 4, 1, 10);
             PSCurve(10, 60, 30, 100, 60, 20, 90, 60);
             DrawContext::current()->grestore();
         })},
        {"mitred and bevelled joins", asGraphic(6, [] {
             // Miter lengths of 7.4 and 10.4 line widths against the limit of 10.
             VDmoveto(10, 20);
             VDlineto(90, 31);
             VDlineto(10, 42);
             VDstroke();
             VDmoveto(10, 60);
             // The half angle here has the slope 7.7 / 80, about 5.5 degrees, and 1 / sin of it is
             // 10.4. That is just over the limit, so this corner is cut off while the one above
             // keeps its point.
             VDlineto(90, 67.7f);
             VDlineto(10, 75.4f);
             VDstroke();
         })},
        {"dashed strokes, scaled alike and not", asGraphic(3, [] {
             DrawContext& c = *DrawContext::current();
             // The pattern is 18 units long and starts 3 units in, so the first dash shows only
             // its remaining 5 units.
             c.setdash({8, 4, 2, 4}, 3);
             VDmovelinestroke(10, 15, 90, 15);
             c.gsave();
             // Dashes and pen grow with the scale: a dash of 8 becomes 12 and the width of 3
             // becomes 4.5.
             VDscale(1.5f, 1.5f);
             VDmovelinestroke(8, 20, 58, 45);
             c.grestore();
             c.gsave();
             // Only x is stretched, so dash lengths and pen thickness depend on the line's
             // direction. The x values 4 and 36 land on 10 and 90.
             VDscale(2.5f, 1);
             VDmovelinestroke(4, 75, 36, 90);
             c.grestore();
         })},
        {"arrows", asGraphic(1, [] {
             PSArrow(80, 80, 45);
             PSArrow(20, 50, 180);
             VDtranslate(50, 20);
             PSarrow(30, 20, 8, 0, 1);
             PScross(-30, 20, 5, 0, 1);
             PSsun(0, 50, 0);
         })},
        {"path text", asGraphic(1, [] {
             // Font and path are both set before the text, because PSpathtext takes neither: it
             // sets its text in the current font along the current path. The parentheses and
             // backslash also send the escaping through a real interpreter.
             DrawContext::current()->selectfont(QStringLiteral("Helvetica"), 14);
             VDmoveto(5, 20);
             VDcurveto(30, 95, 70, 95, 95, 20);
             PSpathtext("Path (text) \\ ok", 0);
         })},
    };
    return list;
}

TEST_F(RenderingAgreementTest, RasterAndGhostscriptDrawTheSameShapes)
{
    struct Resolution {
        double zoom;
        int tolerance; // mismatched pixels allowed per image
    };
    for (Resolution resolution : {Resolution{1, 16}, Resolution{2, 16}}) {
        // The drawing keeps its 100 units and only the pixels change: at zoom 2 the image is 200
        // pixels wide.
        const QSize size(int(100 * resolution.zoom), int(100 * resolution.zoom));
        QList<Drawing> pages;
        for (const Shape& shape : shapes())
            pages.append(shape.draw);
        QByteArray document = writeDocument(QSize(100, 100), pages);
        // One run renders the shapes as the pages of a single document. A PostScript unit is 1/72
        // inch, so 72 dots per inch gives one pixel per unit and zoom 2 needs 144.
        GhostscriptRunner::Result result = GhostscriptRunner(rasterOptions(size, 72 * resolution.zoom)).run(document);
        ASSERT_TRUE(result.succeeded()) << result.standardOutput.toStdString() << result.standardError.toStdString();
        // A missing page would shift or overrun the index below, so the count is required to match
        // first.
        ASSERT_EQ(result.pages.size(), shapes().size());
        for (int i = 0; i < shapes().size(); ++i) {
            QImage ours = drawNatively(size, shapes()[i].draw, resolution.zoom);
            ImageComparison comparison = ImageComparison::of(ours, result.pages[i]);
            // Two blank images would agree perfectly, so the native one must first show that
            // something was drawn.
            EXPECT_GT(inkedPixels(ours), 100) << shapes()[i].name;
            // Only pixels without a near match count against the limit; those that merely differ
            // in place are reported in the message to help judge a failure.
            EXPECT_LE(comparison.mismatched, resolution.tolerance)
                << shapes()[i].name << " at zoom " << resolution.zoom << " (" << comparison.differing << " differ in place)";
        }
    }
}

} // namespace
