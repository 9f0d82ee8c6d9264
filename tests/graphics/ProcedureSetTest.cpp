/*
 * Checks the drawing procedures both as PostScript library text and as native C++ calls, and holds
 * the two to the same results. The first tests run native procedures on a recording context and
 * compare save depth, matrix and path points. The path text tests count glyphs through a context
 * that overrides the fill painting. The last group joins the library and the output of each case
 * into one program, has Ghostscript run it, and compares the operand count and matrix it prints
 * with what the native writer holds. That group is skipped where Ghostscript is not installed.
 */
#include "graphics/PSOperations.h"
#include "graphics/PSProcedureSet.h"
#include "platform/dps/RecordingDrawContext.h"
#include "tests/support/PSTestSupport.h"
#include <gtest/gtest.h>
#include <QRegularExpression>

namespace {

using namespace pstest;

const QSize page(100, 100);

// The names the library defines, in order, at the top level and inside pathtextdict.
QStringList definedNames(const QByteArray& text)
{
    QStringList names;
    // With MultilineOption the caret matches at the start of every line, so a definition counts
    // only when its slash is the first character of a line and a space follows the name. An
    // indented definition, or a second one on the same line, is not listed.
    QRegularExpression definition(QStringLiteral("^/(\\w+) "), QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : definition.globalMatch(QString::fromLatin1(text)))
        names.append(match.captured(1));
    return names;
}

TEST(ProcedureSetTest, LibraryDefinesItsProceduresInOrder)
{
    // The comparison covers order as well as content, so adding, removing or moving a definition
    // that starts a line in the library text means changing this list too.
    const QStringList expected = {
        "acsRect", "oval", "ovalPath", "ff02", "ffr2", "line", "SU", "arrow", "plainarrow", "frrb", "firb", "rbp",
        "pieceOfRadius", "strokedRoundBox", "filledRoundBox", "roundBoxPath", "ffrb", "rbox", "rboxfilled", "rffb",
        "roval", "rovalstroke", "rovalfill", "rofs", "flipH", "flipV", "pathtextdict", "pathtext",
        // inside pathtextdict; the half width starts at 0 for a first text of one character
        "nextCharHalfWidth", "movetoproc", "linetoproc", "curvetoproc", "closepathproc", "getNextWidth", "setchar",
        "c", "l", "m", "s", "f", "S", "R", "T", "L", "N", "C"};
    EXPECT_EQ(definedNames(PSInitText()), expected);
    EXPECT_TRUE(PSInitText().contains("pathtextdict begin\n/nextCharHalfWidth 0 def\n"));
}

TEST(ProcedureSetTest, NativeProceduresLeaveTheStateThePostScriptLeaves)
{
    // One native call and the graphics state it must leave behind. Procedures that end with the
    // matrix changed or a save still open are part of the contract, because the drawing that
    // follows them builds on that state.
    struct Case {
        const char* name;
        std::function<void(DrawContext&)> run;
        // Saves still open on return. SU and roval leave one for a later restore to close; the
        // other procedures in the table balance theirs.
        int saveDepth;
        PSMatrix ctm; // with the identity as the default matrix
    };
    const PSMatrix identity;
    // The matrices follow from the arguments. For roval with 90 degrees and a 20 by 10 box at the
    // origin, the centre is (10, 5); turning about it sends (x, y) to (15 - y, x - 5), and scaling
    // the unit square to 20 by 10 then gives {0, 20, -10, 0, 15, -5}. rbox stays at the centre
    // without stepping back or scaling, hence {0, 1, -1, 0, 10, 5}. flipH by 50 maps x to 50 - x.
    // ff02 starts from a moved matrix to show that it ends at the default one.
    const Case cases[] = {
        {"SU", [](DrawContext& c) { PSProcedureSet::SU(c, 1, 2, 3, 1, 10); }, 1, identity},
        {"oval", [](DrawContext& c) { PSProcedureSet::oval(c, 20, 10, 5, 6); }, 0, PSMatrix{20, 0, 0, 10, 5, 6}},
        {"ovalPath", [](DrawContext& c) { PSProcedureSet::ovalPath(c, 20, 10, 5, 6); }, 0, identity},
        {"rbox", [](DrawContext& c) { PSProcedureSet::rbox(c, 90, 0, 0, 20, 10); }, 0, PSMatrix{0, 1, -1, 0, 10, 5}},
        {"roval", [](DrawContext& c) { PSProcedureSet::roval(c, 90, 0, 0, 20, 10); }, 1,
         PSMatrix{0, 20, -10, 0, 10 + 5, 5 - 10}},
        {"rovalstroke", [](DrawContext& c) { PSProcedureSet::rovalstroke(c, 90, 0, 0, 20, 10); }, 0,
         PSMatrix{0, 1, -1, 0, 10, 5}},
        {"ff02", [](DrawContext& c) { c.translate(3, 3); PSProcedureSet::ff02(c, 0, 20, 10, 5, 6); }, 0, identity},
        {"frrb", [](DrawContext& c) { PSProcedureSet::frrb(c, 0, 0, 20, 10, 3); }, 0, identity},
        {"strokedRoundBox", [](DrawContext& c) { PSProcedureSet::strokedRoundBox(c, 20, 10, 3); }, 0, identity},
        {"arrow", [](DrawContext& c) { PSProcedureSet::arrow(c, 33, 10, 10); }, 0, identity},
        {"flipH", [](DrawContext& c) { PSProcedureSet::flipH(c, 50); }, 0, PSMatrix{-1, 0, 0, 1, 50, 0}},
        {"flipV", [](DrawContext& c) { PSProcedureSet::flipV(c, 50); }, 0, PSMatrix{1, 0, 0, -1, 0, 50}},
    };
    for (const Case& test : cases) {
        // A fresh context for each case, so that a matrix or save left by one procedure cannot
        // reach the next.
        RecordingDrawContext c;
        test.run(c);
        EXPECT_EQ(c.saveDepth(), test.saveDepth) << test.name;
        PSMatrix m = c.currentmatrix();
        // The elements are compared with a tolerance because a sine or cosine of 90 degrees need
        // not come out as exactly 0 or 1.
        for (auto [actual, expected] : {std::pair{m.a, test.ctm.a}, {m.b, test.ctm.b}, {m.c, test.ctm.c},
                                        {m.d, test.ctm.d}, {m.tx, test.ctm.tx}, {m.ty, test.ctm.ty}})
            EXPECT_NEAR(actual, expected, 1e-9) << test.name;
    }
}

// With radius 10 and height 20 the vertical straights shrink to 20 - 2 * 10 = 0, the limit at
// which the corner curves touch. The path must still have its full set of segments and a
// closepath. Width 40 leaves horizontal straights of 20, while width 20 makes those vanish as well
// and turns the box into a circle-like outline.
TEST(ProcedureSetTest, RoundBoxWithHalfTheSideAsRadiusStaysClosed)
{
    struct Case {
        double width, height;
        bool bottomIsEmpty; // the closing segment is the bottom straight
    };
    for (Case test : {Case{40, 20, false}, Case{20, 20, true}}) {
        RecordingDrawContext c;
        PSProcedureSet::rbp(c, 0, 0, test.width, test.height, 10);
        // Collects the end point of each segment and drops the control points of the curves, so an
        // index in this list corresponds to a position in the sequence of path operators.
        std::vector<QPointF> points;
        DrawContext::PathVisitor walk;
        walk.moveto = [&](double x, double y) { points.emplace_back(x, y); };
        walk.lineto = [&](double x, double y) { points.emplace_back(x, y); };
        walk.curveto = [&](double, double, double, double, double x, double y) { points.emplace_back(x, y); };
        int closes = 0;
        walk.closepath = [&] { ++closes; };
        c.pathforall(walk);
        // moveto, then curve, straight, curve, straight, curve, straight, curve; closepath draws the bottom.
        ASSERT_EQ(points.size(), 8u);
        // The closepath is required even when the bottom has no length, since it is what joins the
        // ends of the outline.
        EXPECT_EQ(closes, 1);
        // The vertical straights have no length: the curves meet.
        EXPECT_EQ(points[1], points[2]);
        // Points 1 to 2 and 5 to 6 are the two vertical straights; 3 to 4 is the top, which is not
        // checked here because its length depends on the width.
        EXPECT_EQ(points[5], points[6]);
        EXPECT_EQ(points.back() == points.front(), test.bottomIsEmpty);
        // The bounding box must be the box itself: the corners may not bulge past the sides, nor
        // the degenerate straights pull a side inwards.
        EXPECT_EQ(*c.pathbbox(), QRectF(0, 0, test.width, test.height));
    }
}

// A context that counts the glyphs it paints.
class GlyphCounter : public DrawContext {
public:
    GlyphCounter() : DrawContext(PSMatrix()) {}
    bool isDrawingToScreen() const override { return true; }
    int glyphs = 0;
    QList<QPointF> origins;

protected:
    // Answering true here together with paintFill lets the context receive the glyph outlines as
    // fills, without an image behind it.
    bool paintsPixels() const override { return true; }
    // Each fill is counted as one glyph, so the count is right only for text whose characters are
    // filled one at a time and with no other fills in between.
    void paintFill(const QPainterPath& path) override
    {
        ++glyphs;
        // QRectF counts y downwards, so bottomLeft is the corner with the smallest x and the
        // largest y. As the same corner is taken for each glyph, the difference between two
        // origins of the same character is the distance it advanced.
        origins.append(path.boundingRect().bottomLeft());
    }
};

class PathTextTest : public ::testing::Test {
protected:
    // Selecting and measuring fonts through Qt needs the application object, so it has to exist
    // before a test body runs.
    void SetUp() override { guiApp(); }
    // Helvetica 10: "i" is 2.22 wide, "W" 9.44, "o" 5.56.
    static int placed(const QByteArray& text, double offset, const std::function<void(DrawContext&)>& path)
    {
        // Runs one text along one path and answers how many characters were painted. The font is
        // chosen before the path is built, and the path is the current path when pathtext starts.
        // The checks use EXPECT because ASSERT returns without a value and cannot be used in a
        // function that returns int.
        GlyphCounter c;
        c.selectfont(QStringLiteral("Helvetica"), 10);
        path(c);
        PSProcedureSet::pathtext(c, text, offset);
        EXPECT_FALSE(c.currentpoint()) << "the path is consumed";
        EXPECT_EQ(c.saveDepth(), 0);
        return c.glyphs;
    }
    static void line(DrawContext& c, double length)
    {
        c.moveto(0, 0);
        c.lineto(length, 0);
    }
};

TEST_F(PathTextTest, CharactersArePlacedWhileThePathLasts)
{
    struct Case {
        const char* what;
        QByteArray text;
        double offset;
        double length;
        int glyphs;
    };
    // The counts follow from the width 5.56 and half width 2.78 of "o": a character is placed when
    // its middle still lies on the path. With offset 40 on a path of 50 the middles are at 42.78,
    // 48.34 and 53.9, so two fit. In the long text the ninth middle is at 47.26 and the tenth at
    // 52.82, so nine fit. Length 0 builds no path at all, not a line of no length.
    const Case cases[] = {
        {"a first text of one character", "o", 0, 50, 1},
        {"a text that fits", "ooo", 0, 50, 3},
        // 9 o's are 50 wide; the tenth would need its start plus the next half width within the path
        {"a text longer than the path", "oooooooooooooooooooo", 0, 50, 9},
        {"an offset beyond the path", "ooo", 60, 50, 0},
        {"an offset within the path", "ooo", 40, 50, 2},
        {"an empty path", "ooo", 0, 0, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(placed(test.text, test.offset, [&](DrawContext& c) { if (test.length) line(c, test.length); }),
                  test.glyphs) << test.what;
}

TEST_F(PathTextTest, TextCarriesOnAcrossSubpathsAndClosingSegments)
{
    // Two separate lines of 20: the text runs on from the first to the second.
    int acrossSubpaths = placed("oooooooo", 0, [](DrawContext& c) {
        c.moveto(0, 0);
        c.lineto(20, 0);
        c.moveto(0, 50);
        c.lineto(20, 50);
    });
    // The two lines offer 40 in all. The seventh middle is at 6 * 5.56 + 2.78 = 36.14 and the
    // eighth at 41.7, so seven fit; the gap between the subpaths uses up none of the text.
    EXPECT_EQ(acrossSubpaths, 7);
    // A closed triangle: the closing side carries text too.
    int open = placed("oooooooooooo", 0, [](DrawContext& c) {
        c.moveto(0, 0);
        c.lineto(30, 0);
        c.lineto(30, 30);
    });
    int closed = placed("oooooooooooo", 0, [](DrawContext& c) {
        c.moveto(0, 0);
        c.lineto(30, 0);
        c.lineto(30, 30);
        c.closepath();
    });
    // The open path is 60 long and the closing side adds about 42. The twelfth "o" has its middle
    // at 63.94, past the open path but on the closed one. The text therefore needs at least twelve
    // characters, or both paths would carry all of it.
    EXPECT_GT(closed, open);
}

TEST_F(PathTextTest, CharactersFollowTheSegmentDirection)
{
    GlyphCounter c;
    c.selectfont(QStringLiteral("Helvetica"), 10);
    c.moveto(10, 10);
    c.lineto(10, 60); // straight up: each glyph is turned by 90 degrees
    // Two equal characters make the distance between their boxes equal to the advance of one "i",
    // whatever the shape of the glyph.
    PSProcedureSet::pathtext(c, "ii", 0);
    ASSERT_EQ(c.glyphs, 2);
    // The second "i" starts 2.22 above the first, both left of the line (the glyphs' tops face -x).
    EXPECT_NEAR(c.origins[1].y() - c.origins[0].y(), 2.22, 0.05);
    EXPECT_LT(c.origins[0].x(), 10);
}

class ProcedureSetGhostscriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the tests of this
        // fixture can start the interpreter without asking again.
        if (!haveGhostscript())
            GTEST_SKIP() << "Ghostscript is not installed";
        guiApp();
    }
};

// A name and the drawing calls it stands for. The name is printed from inside a PostScript string
// in parentheses and later split at spaces, so it must hold no space, bracket or unbalanced
// parenthesis.
struct StackCase {
    const char* name;
    Drawing draw;
};

// Runs every case in Ghostscript inside save and restore, after the library was sent twice, and
// answers for each the operand count and the matrix it leaves.
QStringList runCases(const QList<StackCase>& cases, const QByteArray& library, QList<PSMatrix>* nativeMatrices)
{
    // The support procedures go first because the writer's output may call on them. Sending the
    // library twice shows that loading it over itself does no harm.
    QByteArray program = PostScriptWriter::supportProcedures() + library + library;
    // Defines the pattern that the PSSetPattern case asks for by name; without it the lookup of
    // Stripes would find nothing.
    program += "/Stripes << /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4"
               " /PaintProc {pop 0 0 2 2 rectfill} >> matrix makepattern def\n";
    for (const StackCase& test : cases) {
        // A new writer for each case starts from the page's base matrix, matching the interpreter,
        // which is brought back to its starting state by the restore after each case.
        PostScriptWriter writer(nullptr, pageBase(page));
        {
            // The drawing functions take no context and act on the focused one. The inner block
            // ends the focus before the output is read.
            DrawContext::Focus focus(writer);
            test.draw();
        }
        nativeMatrices->append(writer.currentmatrix());
        // The case runs as a procedure under stopped, so an error is printed and the program goes
        // on to the next case. The count comes before the matrix is pushed, or it would include
        // it. The clear must precede the restore, which fails while the operand stack holds
        // composite objects made after the save. The restore then undoes the matrix, the graphics
        // state and the definitions of the case.
        program += "/QCaseSave save def (" + QByteArray(test.name) + " ) print\n{\n" + writer.data()
            + "} stopped {(ERROR ) print $error /errorname get ==only ( ) print} if\n"
              "count ==only ( ) print matrix currentmatrix ==only (\\n) print clear QCaseSave restore\n";
    }
    GhostscriptRunner::Result result = GhostscriptRunner(rasterOptions(page)).run(program);
    EXPECT_TRUE(result.succeeded()) << result.standardOutput.toStdString() << result.standardError.toStdString();
    // Each case ends its output with one newline, so line i belongs to case i as long as the
    // drawing itself prints nothing.
    return QString::fromLatin1(result.standardOutput).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(ProcedureSetGhostscriptTest, EveryOperationLeavesTheOperandStackAsItWas)
{
    const QList<StackCase> cases = {
        // First, in a fresh interpreter: a text of one character, whose next half width was never measured.
        {"PSpathtextOneCharacter", [] { VDmoveto(10, 10); VDlineto(90, 10); DrawContext::current()->selectfont("Helvetica", 12); PSpathtext("A", 5); }},
        {"PSSetNewParameters", [] { PSSetNewParameters(1, 2, 3, 1, 10); }},
        {"PSConditionalTurnAntiAliasOn", [] { PSConditionalTurnAntiAliasOn(); }},
        {"PSConditionalTurnAntiAliasOff", [] { PSConditionalTurnAntiAliasOff(); }},
        {"VDsethalftonephase", [] { VDsethalftonephase(1, 2); }},
        {"PSfliph", [] { PSfliph(50); }},
        {"PSflipv", [] { PSflipv(50); }},
        {"VDtranslate", [] { VDtranslate(10, 20); }},
        {"VDscale", [] { VDscale(2, 3); }},
        {"VDrotate", [] { VDrotate(30); }},
        {"PSshear", [] { DrawContext::current()->selectfont("Times-Roman", 12); PSshear(0.3f, 1); }},
        {"PSshear2", [] { PSshear2(0.3f, 1.2f); }},
        {"PSinvertshear2", [] { PSinvertshear2(0.3f, 1.2f); }},
        {"VDmoveto", [] { VDmoveto(1, 2); }},
        {"VDlineto", [] { VDmoveto(1, 2); VDlineto(3, 4); }},
        {"VDcurveto", [] { VDmoveto(1, 2); VDcurveto(3, 4, 5, 6, 7, 8); }},
        {"VDclosepath", [] { VDmoveto(1, 2); VDlineto(3, 4); VDclosepath(); }},
        {"VDnewpath", [] { VDnewpath(); }},
        {"VDstroke", [] { VDmoveto(1, 2); VDlineto(30, 4); VDstroke(); }},
        {"VDfill", [] { VDmoveto(1, 2); VDlineto(30, 4); VDlineto(30, 30); VDfill(); }},
        {"VDsetlinewidth", [] { VDsetlinewidth(2); }},
        {"VDnewmove", [] { VDnewmove(1, 2); }},
        {"VDsavenew", [] { VDsavenew(); }},
        {"VDsavenewmove", [] { VDsavenewmove(1, 2); }},
        {"VDnewmoverotate", [] { VDnewmoverotate(1, 2, 45); }},
        {"VDmoveline", [] { VDmoveline(1, 2, 3, 4); }},
        {"VDmovelinestroke", [] { VDmovelinestroke(1, 2, 30, 40); }},
        {"PSOval2", [] { PSOval2(0.5f, 10, 10, 40, 20); }},
        {"PSFramedOval", [] { PSFramedOval(10, 10, 40, 20); }},
        {"PSFilledOval", [] { PSFilledOval(10, 10, 40, 20); }},
        {"PSNewFramedOval", [] { PSNewFramedOval(10, 10, 40, 20, 0.5f, 0.5f); }},
        {"PSovalpath", [] { PSovalpath(10, 10, 40, 20); }},
        // Empty ovals: no zero scale in the interpreter either.
        {"PSFilledOvalEmpty", [] { PSFilledOval(10, 10, 0, 20); }},
        {"PSNewFramedOvalFlat", [] { PSNewFramedOval(10, 10, 40, 0, 0.5f, 0.5f); }},
        {"PSrOval", [] { PSrOval(0.5f, 30, 10, 10, 40, 20); }},
        {"PSrFramedOval", [] { PSrFramedOval(30, 10, 10, 40, 20); }},
        {"PSrFilledOval", [] { PSrFilledOval(30, 10, 10, 40, 20); }},
        {"PSRectangle2", [] { PSRectangle2(0.5f, 10, 10, 40, 20); }},
        {"PSFramedRectangle", [] { PSFramedRectangle(10, 10, 40, 20); }},
        {"PSFilledRectangle", [] { PSFilledRectangle(10, 10, 40, 20); }},
        {"PSrectpath", [] { PSrectpath(10, 10, 40, 20); }},
        {"PSrRectangle", [] { PSrRectangle(0.5f, 30, 10, 10, 40, 20); }},
        {"PSrFramedRectangle", [] { PSrFramedRectangle(30, 10, 10, 40, 20); }},
        {"PSrFilledRectangle", [] { PSrFilledRectangle(30, 10, 10, 40, 20); }},
        {"PSFramedRoundBox", [] { PSFramedRoundBox(5, 10, 10, 40, 20); }},
        {"PSFilledRoundBox", [] { PSFilledRoundBox(5, 10, 10, 40, 20); }},
        {"PSRoundBox", [] { PSRoundBox(0.5f, 5, 10, 10, 40, 20); }},
        {"PSrFramedRoundBox", [] { PSrFramedRoundBox(30, 5, 10, 10, 40, 20); }},
        {"PSrFilledRoundBox", [] { PSrFilledRoundBox(30, 5, 10, 10, 40, 20); }},
        {"PSrRoundBox", [] { PSrRoundBox(0.5f, 30, 5, 10, 10, 40, 20); }},
        {"PSNewFramedRoundBox", [] { PSNewFramedRoundBox(5, 30, 10); }},
        {"PSNewFilledRoundBox", [] { PSNewFilledRoundBox(5, 30, 10); }},
        {"PSNewRoundBoxPath", [] { PSNewRoundBoxPath(5, 30, 10); }},
        {"PSLine", [] { PSLine(10, 10, 30, 40); }},
        {"PSCurve", [] { PSCurve(10, 10, 20, 40, 60, 40, 80, 10); }},
        {"PSCurvePath", [] { PSCurvePath(10, 10, 20, 40, 60, 40, 80, 10); }},
        {"PSArrow", [] { PSArrow(50, 50, 30); }},
        {"PSpathtext", [] { VDmoveto(10, 10); VDlineto(90, 50); DrawContext::current()->selectfont("Helvetica", 12); PSpathtext("Hi (there) \\ ok", 5); }},
        {"PSinnermoveto", [] { PSinnermoveto(3, 40, 30); }},
        {"PSoutermoveto", [] { PSoutermoveto(3, 40, 30); }},
        {"PSinnercomeback", [] { PSinnercomeback(40, 30); }},
        {"PSoutercomeback", [] { PSoutercomeback(40, 30); }},
        {"PSSetPattern", [] { PSSetPattern(QStringLiteral("Stripes")); }},
        {"PSbboxrect", [] { PSbboxrect(10, 10, 60, 70, 100, 100); }},
        {"PStick", [] { PStick(1, 2, 30, 40); }},
        {"PScenterCircle", [] { PScenterCircle(50, 50, 10, 0.5f); }},
        {"PScenterRect", [] { PScenterRect(50, 50, 10, 5, 0.5f); }},
        {"PSarrow", [] { PSarrow(30, 20, 6, 0, 1); }},
        {"PSarrowZero", [] { PSarrow(0, 0, 6, 0, 1); }},
        {"PScross", [] { PScross(30, 20, 4, 0, 1); }},
        {"PSsun", [] { PSsun(50, 50, 0); }},
        {"PSskewbox2", [] { PSskewbox2(20, 10, 8, 0, 2); }},
    };
    QList<PSMatrix> native;
    QStringList lines = runCases(cases, PSInitText(), &native);
    // Checked with ASSERT because the loop below indexes the lines by case; the joined output
    // shows where the program stopped.
    ASSERT_EQ(lines.size(), cases.size()) << lines.join('\n').toStdString();
    for (int i = 0; i < cases.size(); ++i) {
        // "name count [a b c d tx ty]"
        QStringList fields = lines[i].split(QRegularExpression(QStringLiteral("[ \\[\\]]+")), Qt::SkipEmptyParts);
        // The name, the count and six matrix elements make 8 fields: "VDnewpath 0 [1 0 0 1 0 0]"
        // splits that way. A case that raised an error carries ERROR and the error name as well,
        // so it fails here with the whole line shown.
        ASSERT_EQ(fields.size(), 8) << lines[i].toStdString();
        EXPECT_EQ(fields[0], QString::fromLatin1(cases[i].name));
        EXPECT_EQ(fields[1], QStringLiteral("0")) << cases[i].name;
        // The native procedures leave the matrix the interpreter leaves.
        const PSMatrix& m = native[i];
        // Written in the order in which PostScript prints a matrix, to go with fields 2 to 7. The
        // tolerance is wider than in the native test because the interpreter works with single
        // precision reals and prints rounded text.
        double expected[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(fields[2 + k].toDouble(), expected[k], 1e-3) << cases[i].name << " element " << k;
    }
}

TEST_F(ProcedureSetGhostscriptTest, OneCharacterFirstPathTextNeedsItsHalfWidthDefined)
{
    const QList<StackCase> cases = {
        {"first", [] { VDmoveto(10, 10); VDlineto(90, 10); DrawContext::current()->selectfont("Helvetica", 12); PSpathtext("A", 5); }},
    };
    QList<PSMatrix> native;
    QByteArray unmended = PSInitText();
    // Takes out exactly the line whose presence the first test checks. If its wording or line
    // ending changes in the library, this replaces nothing and the expected error does not appear.
    unmended.replace("/nextCharHalfWidth 0 def\n", "");
    QStringList lines = runCases(cases, unmended, &native);
    ASSERT_EQ(lines.size(), 1);
    // The error name follows ERROR because stopped caught it and the program printed it from
    // $error, so the run as a whole still succeeds.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("ERROR /undefined"))) << lines[0].toStdString();

    // The native procedure places the character, as the mended library does.
    GlyphCounter c;
    // Same font, path, text and offset as the PostScript case, so the two outcomes can be set side
    // by side.
    c.selectfont(QStringLiteral("Helvetica"), 12);
    c.moveto(10, 10);
    c.lineto(90, 10);
    PSProcedureSet::pathtext(c, "A", 5);
    EXPECT_EQ(c.glyphs, 1);
}

TEST_F(ProcedureSetGhostscriptTest, SendingTheLibraryToANativeContextResetsItsVariables)
{
    RecordingDrawContext c;
    // Stands for the value that an earlier text would have left; it must be gone after PSInit, as
    // the library text sets the half width back to 0 when the interpreter reads it.
    c.procedureVariables()[PSProcedureSet::nextCharHalfWidthKey] = 7;
    {
        DrawContext::Focus focus(c);
        PSInit();
    }
    EXPECT_TRUE(c.procedureVariables().isEmpty());
    ASSERT_EQ(c.lines().size(), 1);
    // The recorder keeps the library as a single line, so the expected text has its line breaks
    // and runs of spaces folded by simplified() before the comparison.
    EXPECT_EQ(c.lines()[0], QString::fromLatin1(PSInitText()).simplified());
}

} // namespace
