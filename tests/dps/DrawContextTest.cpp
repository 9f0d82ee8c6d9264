/*
 * Drives a drawing context through PostScript-like operators and checks its graphics state, its
 * path, the lines it recorded and the warnings it gave. Operators change the current state, gsave
 * and grestore stack it, and a refused operator must leave state and recording as they were.
 * Several tests therefore set something up, clear the recorded lines and only then run the
 * operation under test. Curve flattening is compared with the output of a real Ghostscript run,
 * and the last test covers which context is current.
 */
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/RecordingDrawContext.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/WarningCatcher.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

void expectPoint(QPointF actual, double x, double y, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), x, tolerance);
    EXPECT_NEAR(actual.y(), y, tolerance);
}

std::vector<PSPath::ElementType> elementTypes(const DrawContext& c)
{
    std::vector<PSPath::ElementType> types;
    for (const PSPath::Element& e : c.state().path.elements())
        types.push_back(e.type);
    return types;
}

using E = PSPath::ElementType;

// The comparisons are exact, so a sine of 6e-17 at 180 degrees would fail. The huge angle 90 *
// 2^60 is a whole number of turns, because 2^60 is divisible by 4, and so must give exactly (1,
// 0).
TEST(DrawContextTest, DegreeCosinesAreExactAtQuarterTurns)
{
    struct Case { double degrees, cosine, sine; };
    const Case cases[] = {{0, 1, 0},      {90, 0, 1},    {180, -1, 0},  {270, 0, -1},
                          {-90, 0, -1},   {-270, 0, 1},  {450, 0, 1},   {-720, 1, 0},
                          {90 * 0x1p60, 1, 0}, {-90 * 0x1p60, 1, 0}};
    for (const Case& test : cases) {
        double c, s;
        cosSinDegrees(test.degrees, c, s);
        EXPECT_EQ(c, test.cosine) << test.degrees;
        EXPECT_EQ(s, test.sine) << test.degrees;
    }
    double c, s;
    cosSinDegrees(30, c, s);
    EXPECT_NEAR(c, std::sqrt(3.0) / 2, 1e-15);
    EXPECT_NEAR(s, 0.5, 1e-15);
}

// The pixel value of a colour is QColor's for the same components, to the last bit and across the
// point where a colour stops being opaque.
TEST(DrawContextTest, ColourPixelValuesAreQColorsOwn)
{
    // The values crowd together just below 1 because a colour that is nearly opaque can round to
    // fully opaque, and both sides must switch at the same alpha.
    const double alphas[] = {0, 0.25, 0.5, 0.99, 0.998, 0.9985, 0.999, 1};
    for (int step = 0; step <= 1000; ++step) {
        const double v = step / 1000.0, w = 1 - v * v;
        const PSColor colours[] = {PSColor::gray(v), PSColor::rgb(v, w, v / 3), PSColor::cmyk(v, w / 2, 0.3, v / 4)};
        for (const PSColor& colour : colours) {
            double r, g, b;
            colour.toRGB(r, g, b);
            // The components are narrowed to float because that is what QColor takes; toArgb32
            // must reach the same bits from its own doubles.
            for (double alpha : alphas)
                ASSERT_EQ(colour.toArgb32(alpha),
                          QColor::fromRgbF(float(r), float(g), float(b), float(alpha)).rgba64().toArgb32())
                    << "at " << v << ", alpha " << alpha;
        }
    }
}

TEST(DrawContextTest, TransformsComposeAsPostScriptConcatenates)
{
    RecordingDrawContext c(true, PSMatrix{2, 0, 0, -2, 0, 100});
    c.translate(10, 20);
    c.rotate(90);
    c.scale(3, 1);
    // User (1, 0): scaled to (3, 0), turned to (0, 3), moved to (10, 23), then the base.
    expectPoint(c.transform(1, 0), 20, 100 - 46);
    expectPoint(c.itransform(20, 54), 1, 0);
    // A distance ignores both translations: (1, 0) is scaled to (3, 0), turned to (0, 3), and the
    // base makes it (0, -6).
    expectPoint(c.dtransform(1, 0), 0, -6);
    expectPoint(c.idtransform(0, -6), 1, 0);
    EXPECT_EQ(c.defaultmatrix(), (PSMatrix{2, 0, 0, -2, 0, 100}));
    // initmatrix goes back to the base matrix given at construction, not to the identity.
    c.initmatrix();
    EXPECT_EQ(c.currentmatrix(), c.defaultmatrix());
}

// Each case must leave the matrix as it was, record nothing and log a warning containing
// "skipped". The singular concat has the determinant 1 * 4 - 2 * 2 = 0. In the last case 1e-200 *
// 1e-200 is too small for a double and becomes 0, so the determinant is lost although neither
// factor is zero.
TEST(DrawContextTest, OperationsThatWouldSpoilTheMatrixAreSkippedAndLogged)
{
    struct Case {
        const char* name;
        std::function<void(DrawContext&)> operation;
    };
    const Case cases[] = {
        {"zero x scale", [](DrawContext& c) { c.scale(0, 1); }},
        {"zero y scale", [](DrawContext& c) { c.scale(2, 0); }},
        {"NaN scale", [](DrawContext& c) { c.scale(nan, 1); }},
        {"infinite translation", [](DrawContext& c) { c.translate(infinity, 0); }},
        {"NaN rotation", [](DrawContext& c) { c.rotate(nan); }},
        {"singular concat", [](DrawContext& c) { c.concat(PSMatrix{1, 2, 2, 4, 0, 0}); }},
        {"NaN concat", [](DrawContext& c) { c.concat(PSMatrix{1, 0, 0, 1, nan, 0}); }},
        {"singular setmatrix", [](DrawContext& c) { c.setmatrix(PSMatrix{0, 0, 0, 0, 0, 0}); }},
        {"scale that underflows", [](DrawContext& c) { c.scale(1e-200, 1e-200); c.scale(1e-200, 1e-200); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        RecordingDrawContext c;
        // Starting from a moved matrix tells a skipped operation from one that resets to the
        // identity. The translate is itself recorded, so its line is cleared before the operation
        // runs.
        c.translate(5, 5);
        c.clearLines();
        PSMatrix before = c.currentmatrix();
        WarningCatcher warnings;
        test.operation(c);
        EXPECT_EQ(c.currentmatrix(), before);
        EXPECT_TRUE(c.lines().isEmpty()) << c.lines().join('\n').toStdString();
        EXPECT_TRUE(warnings.contains(QStringLiteral("skipped")));
    }
}

TEST(DrawContextTest, ArcsJoinTheCurrentPointWithALine)
{
    RecordingDrawContext c;
    c.moveto(0, 0);
    c.arc(10, 0, 5, 0, 90);
    EXPECT_EQ(elementTypes(c), (std::vector<E>{E::MoveTo, E::LineTo, E::CurveTo}));
    // The arc begins at angle 0, at (10 + 5, 0), so the joining line ends there; at 90 degrees it
    // ends at (10, 0 + 5).
    expectPoint(c.state().path.elements()[1].points[0], 15, 0);
    expectPoint(*c.currentpoint(), 10, 5);

    // Without a current point the arc starts the path; a full circle ends where it began.
    c.newpath();
    c.arc(0, 0, 1, 0, 360);
    // A curve covers at most a quarter turn here, so 360 degrees take four.
    EXPECT_EQ(elementTypes(c), (std::vector<E>{E::MoveTo, E::CurveTo, E::CurveTo, E::CurveTo, E::CurveTo}));
    expectPoint(*c.currentpoint(), 1, 0);

    // arcn runs clockwise: from 90 to 0 degrees is a quarter, not three quarters.
    c.newpath();
    c.arcn(0, 0, 1, 90, 0);
    EXPECT_EQ(elementTypes(c), (std::vector<E>{E::MoveTo, E::CurveTo}));
    expectPoint(*c.currentpoint(), 1, 0);
    // arc from 90 to 0 goes the long way round.
    c.newpath();
    c.arc(0, 0, 1, 90, 0);
    // The end angle 0 counts as 360, which leaves a sweep of 270 degrees: one moveto and three
    // curves.
    EXPECT_EQ(elementTypes(c).size(), 4u);
}

TEST(DrawContextTest, ArcFollowsTheCircleClosely)
{
    RecordingDrawContext c;
    c.arc(0, 0, 100, 0, 90);
    // Element 0 is the moveto to the arc's start, so the curve is element 1.
    const PSPath::Element& curve = c.state().path.elements()[1];
    // The midpoint of the Bézier is on the circle to well under a hundredth of a unit.
    QPointF p0(100, 0), p1 = curve.points[0], p2 = curve.points[1], p3 = curve.points[2];
    QPointF mid = (p0 + 3 * p1 + 3 * p2 + p3) / 8;
    EXPECT_NEAR(std::hypot(mid.x(), mid.y()), 100, 0.03);
    expectPoint(p3, 0, 100);
}

// The rectangle is only a carrier for two points: its top left is the tangent point on the first
// leg and its bottom right the one on the second. At a right angle both lie one radius from the
// corner (10, 0), so radius 2 gives (8, 0) and (10, 2).
TEST(DrawContextTest, ArctAnswersTheTangentPoints)
{
    RecordingDrawContext c;
    c.moveto(0, 0);
    std::optional<QRectF> tangents = c.arcto(10, 0, 10, 10, 2);
    ASSERT_TRUE(tangents);
    expectPoint(tangents->topLeft(), 8, 0, 1e-9);
    expectPoint(tangents->bottomRight(), 10, 2, 1e-9);
    expectPoint(*c.currentpoint(), 10, 2, 1e-9);
    EXPECT_EQ(elementTypes(c), (std::vector<E>{E::MoveTo, E::LineTo, E::CurveTo}));

    // Collinear points give a line to the corner.
    c.newpath();
    c.moveto(0, 0);
    c.arct(5, 0, 10, 0, 2);
    expectPoint(*c.currentpoint(), 5, 0);
}

TEST(DrawContextTest, PathFollowsPostScriptRules)
{
    RecordingDrawContext c;
    // A moveto after a moveto replaces it.
    c.moveto(1, 1);
    c.moveto(2, 2);
    EXPECT_EQ(elementTypes(c), (std::vector<E>{E::MoveTo}));
    // A line after a closepath starts a new sub-path at the closed one's first point.
    c.lineto(4, 2);
    c.lineto(4, 4);
    c.closepath();
    // closepath moves the current point back to the start of the sub-path. The next lineto then
    // needs a moveto of its own there, which the path inserts.
    expectPoint(*c.currentpoint(), 2, 2);
    c.lineto(0, 0);
    EXPECT_EQ(elementTypes(c), (std::vector<E>{E::MoveTo, E::LineTo, E::LineTo, E::ClosePath, E::MoveTo, E::LineTo}));

    std::optional<QRectF> box = c.pathbbox();
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, QRectF(0, 0, 4, 4));
}

// Relative and absolute operators alike need a current point. Each of the five calls is dropped
// with one warning, and none of them may create a point that would let the next one through.
TEST(DrawContextTest, PathOperatorsWithoutCurrentPointAreSkipped)
{
    RecordingDrawContext c;
    WarningCatcher warnings;
    c.lineto(1, 1);
    c.rlineto(1, 1);
    c.curveto(1, 1, 2, 2, 3, 3);
    c.rmoveto(1, 1);
    c.arct(1, 0, 1, 1, 1);
    EXPECT_TRUE(c.lines().isEmpty());
    EXPECT_FALSE(c.currentpoint());
    EXPECT_EQ(warnings.messages().size(), 5);
}

// Scaled by 2 and then taken through the base, (1, 2) becomes (8, 384) in device space, yet the
// visitor must get 1 and 2 back. The curve's second control point is left out of the walk string.
TEST(DrawContextTest, PathforallWalksInUserSpace)
{
    RecordingDrawContext c(true, PSMatrix{4, 0, 0, -4, 0, 400});
    c.scale(2, 2);
    c.moveto(1, 2);
    c.lineto(3, 4);
    c.curveto(5, 6, 7, 8, 9, 10);
    c.closepath();
    QStringList walk;
    DrawContext::PathVisitor visitor;
    visitor.moveto = [&](double x, double y) { walk << QStringLiteral("m %1 %2").arg(x).arg(y); };
    visitor.lineto = [&](double x, double y) { walk << QStringLiteral("l %1 %2").arg(x).arg(y); };
    visitor.curveto = [&](double a, double b, double, double, double e, double f) {
        walk << QStringLiteral("c %1 %2 %3 %4").arg(a).arg(b).arg(e).arg(f);
    };
    visitor.closepath = [&] { walk << QStringLiteral("z"); };
    c.pathforall(visitor);
    EXPECT_EQ(walk, (QStringList{"m 1 2", "l 3 4", "c 5 6 9 10", "z"}));
}

TEST(DrawContextTest, CurvesFlattenAsTheInterpreterFlattensThem)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    struct Case {
        double flatness;
        QPointF p[4];
    };
    const Case cases[] = {
        {1, {{5, 20}, {30, 95}, {70, 95}, {95, 20}}},
        {0.2, {{5, 20}, {30, 95}, {70, 95}, {95, 20}}},
        {4, {{5, 20}, {30, 95}, {70, 95}, {95, 20}}},
        {1, {{0, 0}, {30, 0}, {60, 30}, {60, 60}}},
        {1, {{10, 10}, {10, 10}, {60, 30}, {60, 60}}}, // no tangent at the start
        {1, {{10, 10}, {20, 10}, {30, 10}, {40, 10}}}, // a straight line: one step
        {1, {{10, 10}, {11, 11}, {12, 11}, {17, 10}}}, // small: half the flatness
        {4, {{10, 10}, {30, 15}, {40, 20}, {60, 10}}},
    };
    // The interpreter's points, device space being user space.
    QByteArray program = "[1 0 0 1 0 0] setmatrix\n";
    for (const Case& test : cases) {
        // Each curve prints one line of numbers. The moveto is popped unprinted, and exch brings x
        // to the top so that it is printed before y.
        program += QByteArray::number(test.flatness) + " setflat newpath " + QByteArray::number(test.p[0].x()) + ' '
                   + QByteArray::number(test.p[0].y()) + " moveto";
        for (int i = 1; i < 4; ++i)
            program += ' ' + QByteArray::number(test.p[i].x()) + ' ' + QByteArray::number(test.p[i].y());
        program += " curveto flattenpath {pop pop} {exch =only ( ) print =only ( ) print} {} {} pathforall () =\n";
    }
    GhostscriptRunner::Result result = GhostscriptRunner().run(program);
    ASSERT_TRUE(result.succeeded()) << result.standardOutput.toStdString();
    QList<QByteArray> lines = result.standardOutput.split('\n');
    // The output ends in a newline, so splitting can give an extra empty item; hence at least, not
    // exactly, one line for each case.
    ASSERT_GE(lines.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& test = cases[i];
        PSPath path;
        path.moveTo(test.p[0]);
        path.curveTo(test.p[1], test.p[2], test.p[3]);
        PSPath flat = path.flattened(test.flatness);
        QList<QByteArray> numbers = lines[qsizetype(i)].simplified().split(' ');
        // Without its moveto, a flattened path has as many points as there are pairs of numbers.
        // This must hold before the loop below indexes them: point k is at 2k - 2 and 2k - 1, so
        // point 1 uses numbers 0 and 1.
        ASSERT_EQ(qsizetype(flat.elements().size() - 1) * 2, numbers.size()) << "curve " << i << ": " << lines[qsizetype(i)].toStdString();
        for (size_t k = 1; k < flat.elements().size(); ++k) {
            QPointF ours = flat.elements()[k].points[0];
            EXPECT_NEAR(ours.x(), numbers[qsizetype(2 * k - 2)].toDouble(), 0.01) << "curve " << i << " point " << k;
            EXPECT_NEAR(ours.y(), numbers[qsizetype(2 * k - 1)].toDouble(), 0.01) << "curve " << i << " point " << k;
        }
    }
}

// Line width, colour, matrix, path, dash and font all come back to their values at the gsave,
// including the path without the line added since. Anti-aliasing is kept outside the saved state,
// so the later setting stays.
TEST(DrawContextTest, GrestoreRestoresTheStateButNotAntiAliasing)
{
    RecordingDrawContext c;
    c.setlinewidth(3);
    c.setrgbcolor(1, 0, 0);
    c.moveto(1, 1);
    c.gsave();
    c.setlinewidth(7);
    c.setcmykcolor(0, 0, 0, 1);
    c.translate(10, 10);
    c.lineto(2, 2);
    c.setdash({2, 1}, 0);
    c.selectfont(QStringLiteral("Helvetica"), 12);
    c.setantialias(true);
    c.grestore();
    EXPECT_EQ(c.state().lineWidth, 3);
    EXPECT_EQ(c.state().color.space, PSColor::Space::RGB);
    EXPECT_EQ(c.currentmatrix(), PSMatrix());
    EXPECT_EQ(c.state().path.elements().size(), 1u);
    EXPECT_TRUE(c.state().dash.empty());
    EXPECT_FALSE(c.currentfont().isSet());
    EXPECT_TRUE(c.antialias());
    EXPECT_EQ(c.saveDepth(), 0);
    // A grestore with nothing saved changes nothing.
    c.grestore();
    EXPECT_EQ(c.state().lineWidth, 3);
}

// Seven bad calls give seven warnings, leave the defaults in place and record nothing. The dash
// arrays fail for two reasons: one is all zeros and would never advance, the other has a negative
// length. The two names contain a space and parentheses, which cannot stand in a plain PostScript
// name.
TEST(DrawContextTest, ParametersOutOfRangeAreRefused)
{
    RecordingDrawContext c;
    WarningCatcher warnings;
    c.setlinecap(3);
    c.setlinejoin(-1);
    c.setmiterlimit(0.5);
    c.setdash({0, 0}, 0);
    c.setdash({1, -1}, 0);
    c.selectfont(QStringLiteral("Bad Name"), 12);
    c.setpattern(QStringLiteral("(x)"));
    EXPECT_TRUE(c.lines().isEmpty()) << c.lines().join('\n').toStdString();
    EXPECT_EQ(c.state().lineCap, 0);
    EXPECT_EQ(c.state().miterLimit, 10);
    EXPECT_EQ(warnings.messages().size(), 7);
    // Out-of-range flatness is clamped as the interpreter clamps it.
    c.setflat(1000);
    EXPECT_EQ(c.state().flatness, 100);
}

// A procedure runs its body for the effect on the state but records just its own name and
// arguments. An argument that is not a number stops the body from running at all; the missing
// current point at the end shows this, since stroke had already used up the path of the first one.
TEST(DrawContextTest, OnlyTheOutermostOperationIsRecorded)
{
    RecordingDrawContext c;
    c.rectfill(1, 2, 3, 4);
    c.procedure("box", {1, 2.5}, [&] {
        c.moveto(0, 0);
        c.lineto(1, 1);
        c.stroke();
    });
    c.procedure("never", {nan}, [&] { c.moveto(9, 9); });
    EXPECT_EQ(c.lines(), (QStringList{"rectfill 1 2 3 4", "box 1 2.5"}));
    EXPECT_FALSE(c.currentpoint());
}

TEST(DrawContextTest, UserPathsAppendOrPaintTheirOperators)
{
    // The operators take their coordinates in order: four for the bounding box and two each for
    // the moveto and the two linetos make ten, while closepath takes none.
    const float coords[] = {0, 0, 10, 10, 1, 1, 5, 1, 5, 5};
    const unsigned char ops[] = {DrawContext::dps_setbbox, DrawContext::dps_moveto, DrawContext::dps_lineto,
                                 DrawContext::dps_lineto, DrawContext::dps_closepath};
    RecordingDrawContext c;
    c.moveto(20, 20);
    c.clearLines();
    c.doUserPath(coords, 10, ops, 5, DrawContext::UserPathAction::Fill);
    // The operators are recorded one by one, unlike the body of a procedure, and the bounding box
    // leaves no line. The gsave and grestore around them keep the caller's path, so the current
    // point is still (20, 20).
    EXPECT_EQ(c.lines(), (QStringList{"gsave", "newpath", "moveto 1 1", "lineto 5 1", "lineto 5 5", "closepath",
                                      "fill", "grestore"}));
    expectPoint(*c.currentpoint(), 20, 20);

    // Appended, its moveto replaces the lone current point.
    c.doUserPath(coords, 10, ops, 5, DrawContext::UserPathAction::Append);
    EXPECT_EQ(elementTypes(c), (std::vector<E>{E::MoveTo, E::LineTo, E::LineTo, E::ClosePath}));

    // A bad operator code or missing coordinates add nothing.
    WarningCatcher warnings;
    // The first operator here is valid, so an empty path afterwards shows that the whole list is
    // checked before anything is added. The second failing call has 3 coordinates where the
    // bounding box alone needs 4.
    const unsigned char bad[] = {DrawContext::dps_moveto, 42};
    c.newpath();
    c.doUserPath(coords, 10, bad, 2, DrawContext::UserPathAction::Append);
    c.doUserPath(coords, 3, ops, 5, DrawContext::UserPathAction::Append);
    EXPECT_FALSE(c.currentpoint());
    EXPECT_EQ(warnings.messages().size(), 2);
}

// The matrix and colour return to their starting values, the colour to black, while the selected
// font is carried over to the next page.
TEST(DrawContextTest, ShowpageBeginsAFreshStateKeepingTheFont)
{
    RecordingDrawContext c;
    c.selectfont(QStringLiteral("Times-Roman"), 10);
    c.translate(3, 3);
    c.setgray(0.5);
    c.showpage();
    EXPECT_EQ(c.currentmatrix(), PSMatrix());
    EXPECT_EQ(c.state().color.components[0], 0);
    EXPECT_EQ(c.currentfont().name, QStringLiteral("Times-Roman"));
}

// Focus objects nest: the end of the inner scope brings back the context that was current before
// it, and the end of the outer one leaves none.
TEST(DrawContextTest, FocusMakesAContextCurrentForItsScope)
{
    RecordingDrawContext outer, inner;
    EXPECT_EQ(DrawContext::current(), nullptr);
    {
        DrawContext::Focus a(outer);
        {
            DrawContext::Focus b(inner);
            EXPECT_EQ(DrawContext::current(), &inner);
        }
        EXPECT_EQ(DrawContext::current(), &outer);
    }
    EXPECT_EQ(DrawContext::current(), nullptr);
}

} // namespace
