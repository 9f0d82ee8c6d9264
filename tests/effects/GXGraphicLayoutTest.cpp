/*
 * Checks where, how often and in what order a text effect draws. The fixture's text() builds a
 * graphic and prepares it; record() then draws it into a context that notes operations as lines,
 * which the tests match and count. Other tests draw into an image and compare its pixels with
 * Ghostscript's rendering of the same drawing, with the text layer or with the screen cache.
 * Drawing goes to whichever context holds the focus, so a context must be focused before emitPS()
 * or draw() runs. Several tests call getReadyToDisplay() again after changing an effect and before
 * drawing it.
 */
#include "effects/text/GXGraphic.h"
#include "platform/appkit/text/TextLayout.h"
#include "platform/dps/FontFace.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/RecordingDrawContext.h"
#include "tests/support/GuiApp.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PSTestSupport.h"
#include <gtest/gtest.h>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <iostream>

namespace {

class GXGraphicLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        // Smoothing is off unless a test turns it on, which keeps glyph edges hard in the screen
        // images, as they are in Ghostscript's png16m output.
        settings.set("UseAntialias", "no");
    }

    static Ref<GXGraphic> text(const QString& string, int layout, const QString& font = QStringLiteral("Helvetica"),
                               float size = 24)
    {
        Ref<GXGraphic> g = Graphic::make<GXGraphic>();
        g->setFont(Font::fontWithName(font, size));
        g->setStringValue(string);
        g->setEffect(layout);
        g->getReadyToDisplay();
        return g;
    }
    // The operations of one draw on a printer-like context (no cache).
    static QStringList record(GXGraphic& g)
    {
        RecordingDrawContext c(false);
        // The focus makes c the current context, which emitPS needs as it is given none. Being
        // declared after c, it is released first.
        DrawContext::Focus focus(c);
        g.emitPS();
        return c.lines();
    }
    static QStringList matching(const QStringList& lines, const QString& pattern)
    {
        // filter() keeps a line when the pattern matches anywhere in it, so callers anchor it with
        // ^ and end an operator with a space; otherwise a pattern for R would also find longer
        // operators that begin with R.
        return lines.filter(QRegularExpression(pattern));
    }
    // The graphics drawn on one page by the raster backend, and by Ghostscript from our PostScript.
    struct Renderings {
        QImage screen;
        GhostscriptRunner::Result printed;
    };
    static Renderings drawnAndPrinted(QSize size, const QList<Ref<GXGraphic>>& graphics)
    {
        // The context is looked up on each call, so the same function draws into the raster image
        // and, later, into the PostScript document. Each graphic is bracketed by gsave and
        // grestore so that its position and colours do not carry over to the next.
        auto drawAll = [&] {
            DrawContext* c = DrawContext::current();
            for (const Ref<GXGraphic>& g : graphics) {
                c->gsave();
                g->setGraphicsState();
                g->emitPS();
                c->grestore();
            }
        };
        Renderings result;
        result.screen = QImage(size, QImage::Format_RGB32);
        result.screen.fill(Qt::white);
        {
            RasterDrawContext c(result.screen, RasterDrawContext::imageBaseMatrix(result.screen));
            DrawContext::Focus focus(c);
            drawAll();
        }
        GhostscriptRunner::Options options;
        options.device = QStringLiteral("png16m");
        options.pageSize = size;
        result.printed = GhostscriptRunner(options).run(pstest::writeDocument(size, {drawAll}));
        return result;
    }

    FakeApplicationServices services;
    TestSettings settings;
};

TEST_F(GXGraphicLayout, RosePetalsAreSpreadOverTheRoseAngle)
{
    struct Case {
        int petals;
        float angle, step;
    };
    // The step is not simply the angle divided by the petals: 5 petals over 270 degrees step by
    // 270 / 5 = 54, but 4 petals step by 270 / 3 = 90, and 5 petals over 90 degrees step by 90 / 4
    // = 22.5, with a petal on both edges. A single petal keeps the whole angle, where dividing by
    // one petal fewer would divide by zero.
    for (const Case& test : {Case{5, 270, 54}, Case{4, 270, 90}, Case{5, 360, 72}, Case{5, 90, 22.5f}, Case{1, 90, 90}}) {
        EXPECT_FLOAT_EQ(GXGraphic::roseStep(test.angle, test.petals), test.step) << test.petals << " " << test.angle;
        Ref<GXGraphic> g = text(QStringLiteral("Rose"), GXGraphic::Rose);
        g->changeNumberRoseCopies(test.petals);
        g->changeRoseAngle(&test.angle);
        const QStringList lines = record(*g);
        // Turned back by the whole rose, then one step before each petal.
        EXPECT_EQ(lines.count(QStringLiteral("R %1").arg(double(-test.step * test.petals))), 1);
        // For 5 petals over 270 that means one R -270 and five R 54, which add up to no turn at
        // all, so the rose ends in the direction it started from.
        EXPECT_EQ(lines.count(QStringLiteral("R %1").arg(double(test.step))), test.petals)
            << test.petals << " " << test.angle << "\n" << lines.join('\n').toStdString();
        EXPECT_EQ(matching(lines, QStringLiteral("^show ")).size(), test.petals);
    }
}

// Copies, petals, neon rings and fill steps each within their bounds multiply: a rose at every bound would
// show its text a million times and stroke and fill it hundreds of thousands of times. Such a draw strokes
// fewer rings, fills fewer steps and shows fewer petals; ordinary counts are drawn in full (the top copy outlined ring by ring in every
// petal, the others shown in every petal).
TEST_F(GXGraphicLayout, ARoseAtEveryBoundDrawsWithinBoundedWorkAndOrdinaryCountsInFull)
{
    struct Case {
        int copies, petals, rings, steps;
        qsizetype minPasses, maxPasses;
    };
    // The first case is small enough to be drawn in full: the top copy strokes 4 rings in each of
    // 7 petals, 28 in all, and the other two copies show their text in each petal, 14 more, so
    // both bounds are 42. The second must keep at least 1000 passes and at most 300000, where 1000
    // copies in 1000 petals alone would show the text about a million times.
    for (const Case& test : {Case{3, 7, 4, 6, 7 * 4 + 2 * 7, 7 * 4 + 2 * 7}, Case{1000, 1000, 256, 1000, 1000, 300000}}) {
        Ref<GXGraphic> g = text(QStringLiteral("Rose"), GXGraphic::Rose);
        g->changeUseMultiple(true);
        g->changeNumber(test.copies);
        g->changeNumberRoseCopies(test.petals);
        g->changeUseOutline(true);
        g->changeUseNeon(true);
        g->changeOutlineNeonNumber(test.rings);
        g->changeUseFill(true);
        g->changeNumFillSteps(test.steps);
        g->getReadyToDisplay();
        const QStringList lines = record(*g);
        EXPECT_LT(lines.size(), 1000000) << test.copies << " copies";
        const qsizetype passes = lines.count(QStringLiteral("s")) + matching(lines, QStringLiteral("^show ")).size();
        EXPECT_GE(passes, test.minPasses) << test.copies << " copies";
        EXPECT_LE(passes, test.maxPasses) << test.copies << " copies";
    }
}

// A dashed outline is stroked a dash at a time and a wide one covers more of the page, so a rose of many
// petals whose outline is both draws fewer petals than a plain one of the same counts; ordinary counts are
// drawn in full whatever the outline.
TEST_F(GXGraphicLayout, DashedAndWideOutlinesCountAsMoreWorkOfADraw)
{
    auto passes = [&](int copies, int petals, int rings, int steps, int dash, float width) {
        Ref<GXGraphic> g = text(QStringLiteral("Rose"), GXGraphic::Rose);
        g->changeUseMultiple(true);
        g->changeNumber(copies);
        g->changeNumberRoseCopies(petals);
        g->changeUseOutline(true);
        g->setDash(dash);
        g->setLineWidth(&width);
        g->changeOutEndWidth(&width);
        g->changeUseNeon(true);
        g->changeOutlineNeonNumber(rings);
        g->changeUseFill(true);
        g->changeNumFillSteps(steps);
        g->getReadyToDisplay();
        const QStringList lines = record(*g);
        return lines.count(QStringLiteral("s")) + matching(lines, QStringLiteral("^show ")).size();
    };
    // Drawn in full, the plain rose would stroke 991 * 251 = 248741 rings for the top copy and
    // show the other copy 991 times. Both calls share these counts, so any difference comes from
    // dash and width.
    const qsizetype plain = passes(2, 991, 251, 983, 0, 1);
    const qsizetype dashedAndWide = passes(2, 991, 251, 983, 1, 6);
    EXPECT_LE(dashedAndWide * 3, plain);
    EXPECT_GT(dashedAndWide, 0);
    EXPECT_EQ(passes(3, 7, 4, 6, 1, 6), passes(3, 7, 4, 6, 0, 1));
    EXPECT_EQ(passes(3, 7, 4, 6, 0, 1), 7 * 4 + 2 * 7);
}

TEST_F(GXGraphicLayout, StraightCopiesStepFromTheFarthestToTheTop)
{
    Ref<GXGraphic> g = text(QStringLiteral("Copy"), GXGraphic::Straight);
    g->changeUseMultiple(true);
    g->changeMultipleStartColor(Color::blue());
    g->changeMultipleEndColor(Color::red());
    g->changeNumber(3);
    const NSPoint step{4, -4};
    g->changeDeltaXandY(&step);
    g->getReadyToDisplay();
    const QStringList lines = record(*g);
    // The frame starts at the farthest copy, one step beyond the centre, and moves back a step per copy.
    float X = 0, yOff = 0;
    g->getXY(&X, nullptr, nullptr, nullptr, &yOff);
    // The last four translations are the ones of interest: the start, at 4 - X / 2 across and -4 +
    // yOff up, and then three moves of -4 4, one per copy. Counting from the end leaves aside
    // whatever moves come earlier.
    const QStringList translations = matching(lines, QStringLiteral("^T "));
    ASSERT_GE(translations.size(), 5);
    EXPECT_EQ(translations[translations.size() - 4], QStringLiteral("T %1 %2").arg(double(4 - X / 2)).arg(double(-4 + yOff)));
    EXPECT_EQ(translations.mid(translations.size() - 3), QStringList(3, QStringLiteral("T -4 4")));
    const QStringList shows = matching(lines, QStringLiteral("^(show|setrgbcolor|setgray)"));
    // The middle of the three colours checked next is taken from the recording itself, so the test
    // fixes both ends of the blend and the number of colours but not how the blend is computed.
    ASSERT_EQ(matching(lines, QStringLiteral("^show ")).size(), 3);
    // The farthest copy is drawn first, in the end colour of the copies.
    EXPECT_EQ(matching(lines, QStringLiteral("^setrgbcolor ")),
              (QStringList{"setrgbcolor 1 0 0", lines.filter(QStringLiteral("setrgbcolor"))[1], "setrgbcolor 0 0 1"}))
        << lines.join('\n').toStdString();
}

TEST_F(GXGraphicLayout, KerningMovesEachCharacterAndEveryLaterOne)
{
    Ref<GXGraphic> g = text(QStringLiteral("AV"), GXGraphic::Straight);
    // First character, last character and the value for that range: here 2 units for the A alone.
    const GXGraphic::KernRange first{0, 0, 2};
    g->kernTo(&first);
    const QStringList lines = record(*g);
    // Each character gets its own relative move before its show, V's being 0. V is still shifted
    // by 2, because the move before A advances the point from which everything after it is drawn.
    const QStringList shown = matching(lines, QStringLiteral("^(rmoveto|show) "));
    EXPECT_EQ(shown, (QStringList{"rmoveto 2 0", "show (A)", "rmoveto 0 0", "show (V)"})) << lines.join('\n').toStdString();

    // On a circle (not centred) the first character turns by 2 / r radians.
    Ref<GXGraphic> circle = text(QStringLiteral("AV"), GXGraphic::FullCircle);
    // With a default radius or automatic centring, the start can depend on the length of the text,
    // which would blur the effect of the kern value. With both off, 2 units at radius 50 are 0.04
    // radians, about 2.29 degrees, and the recorded rotation changes by that much in the negative
    // direction.
    circle->changeUseDefaultRadius(false);
    circle->changeAutoCenter(false);
    const float radius = 50;
    circle->changeRadius(&radius);
    const QStringList plain = matching(record(*circle), QStringLiteral("^R "));
    circle->kernTo(&first);
    const QStringList kerned = matching(record(*circle), QStringLiteral("^R "));
    ASSERT_EQ(plain.size(), kerned.size());
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_NEAR(kerned[0].section(' ', 1).toDouble() - plain[0].section(' ', 1).toDouble(), -2.0 / 50 * 180 / M_PI, 1e-3);
}

TEST_F(GXGraphicLayout, CirclesStartWhereTheyCentreTheText)
{
    const double degrees = 180 / M_PI;
    struct Case {
        int layout;
        bool defaultRadius, centre;
        double middle; // where the middle of the text lies, in degrees (0 for the start at 180 instead)
        bool kerned;   // whether the first kern value moves the start
    };
    const GXGraphic::KernRange kern{0, 0, 3};
    for (const Case& test : {Case{GXGraphic::FullCircle, true, true, 0, true}, Case{GXGraphic::FullCircle, false, true, 270, false},
                             Case{GXGraphic::UpperHalfCircle, true, true, 0, false},
                             Case{GXGraphic::UpperHalfCircle, false, true, 270, false},
                             Case{GXGraphic::UpperHalfCircle, false, false, 0, true}}) {
        Ref<GXGraphic> g = text(QStringLiteral("ABC"), test.layout);
        g->changeUseDefaultRadius(test.defaultRadius);
        g->changeAutoCenter(test.centre);
        g->kernTo(&kern);
        float X = 0, lead = 0, trail = 0, unused = 0;
        g->getXY(&X, nullptr, nullptr, nullptr, nullptr);
        g->getBBoxOffsets(&lead, &unused, QStringLiteral("A"));
        g->getBBoxOffsets(&unused, &trail, QStringLiteral("C"));
        const double L = X - lead - trail;
        // With the default radius the text fills its arc exactly: L is the whole circumference, 2
        // pi r, or half of it, pi r.
        const double r = !test.defaultRadius ? g->radius() : test.layout == GXGraphic::FullCircle ? L / (2 * M_PI) : L / M_PI;
        // A text centred on 270 starts half its own angle earlier. With L 100 and r 50 that half
        // is 1 radian, so the start is 270 - 57.3 = 212.7 degrees. The kern value of 3 adds its
        // own angle just in the cases marked so.
        const double start = (test.middle == 0 ? 180 : test.middle - L / (2 * r) * degrees) + (test.kerned ? 3 / r * degrees : 0);
        const QStringList rotations = matching(record(*g), QStringLiteral("^R "));
        ASSERT_FALSE(rotations.isEmpty()) << test.layout;
        // The first character turns to the middle of its own width past the start.
        const double half = g->font()->widthOfString(QStringLiteral("A")) / 2;
        // The letters are turned by negative angles, hence the change of sign.
        EXPECT_NEAR(-rotations[0].section(' ', 1).toDouble(), start + half * degrees / r, 1e-3)
            << test.layout << (test.defaultRadius ? " default radius" : "");
    }
}

// Choosing another layout (the inspector's text path) brings the rectangles up at once: the letters
// drawn next lie inside the rectangle the handles stand on, about the same centre as the bounds.
TEST_F(GXGraphicLayout, TheHandlesHoldTheLettersAsSoonAsTheLayoutChanges)
{
    for (int layout : {GXGraphic::FullCircle, GXGraphic::UpperHalfCircle, GXGraphic::LowerHalfCircle, GXGraphic::Rose}) {
        SCOPED_TRACE(layout);
        Ref<GXGraphic> g = text(QStringLiteral("Arched words"), GXGraphic::Straight, QStringLiteral("Helvetica"), 48);
        g->centerAt(NSMakePoint(300, 300));
        g->deselect();
        // No getReadyToDisplay() follows, so the new rectangles have to come from setEffect or
        // from draw itself.
        g->setEffect(layout);
        QImage image(QSize(600, 600), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image), true);
            DrawContext::Focus focus(c);
            ASSERT_TRUE(g->draw(NSRect{}));
        }
        QRect ink;
        // Image rows count down and the graphic's coordinates up, so row 599 of the 600 becomes y
        // 0. In the flipped rectangle top() is thus the lowest ink.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, image.height() - 1 - y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        const NSRect handles = NSInsetRect(g->drawRect(), -1, -1);
        EXPECT_GE(ink.left(), NSMinX(handles));
        // QRect::right() is the last pixel inside, so the ink's edge is one further; the same
        // holds for bottom().
        EXPECT_LE(ink.right() + 1, NSMaxX(handles));
        EXPECT_GE(ink.top(), NSMinY(handles));
        EXPECT_LE(ink.bottom() + 1, NSMaxY(handles));
        EXPECT_NEAR(NSMidX(g->drawRect()), NSMidX(g->bounds()), 1);
        EXPECT_NEAR(NSMidY(g->drawRect()), NSMidY(g->bounds()), 1);
    }
}

TEST_F(GXGraphicLayout, TextReachesPostScriptOnlyAsFontSelectionShowAndCharpath)
{
    // The string is an opening bracket, a backslash and a closing bracket, the three characters
    // that PostScript strings treat specially. Left unescaped, they would upset the string's end
    // and with it all that follows.
    Ref<GXGraphic> g = text(QStringLiteral("(\\)"), GXGraphic::Straight, QStringLiteral("Odd Face"));
    g->changeUseOutline(true);
    EXPECT_EQ(g->font()->fontName(), QStringLiteral("OddFace")) << "a face name made a PostScript name";
    const QByteArray ps = pstest::writeDocument(QSize(200, 200), {[&] { g->emitPS(); }});
    EXPECT_TRUE(ps.contains("/OddFace 24 QF")) << ps.toStdString();
    EXPECT_FALSE(ps.contains("Odd Face"));
    EXPECT_TRUE(ps.contains("(\\(\\\\\\)) false charpath")) << ps.toStdString();
    EXPECT_FALSE(ps.contains("(\\)"));
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    // The appended line prints done after the drawing, so finding it in the output shows that the
    // interpreter got through to the end.
    const GhostscriptRunner::Result result = GhostscriptRunner().run(ps + "\n(done) =\n");
    ASSERT_TRUE(result.succeeded()) << result.standardOutput.toStdString();
    EXPECT_TRUE(result.standardOutput.contains("done")) << result.standardOutput.toStdString();
}

TEST_F(GXGraphicLayout, AnEmptyTextDrawsNothing)
{
    Ref<GXGraphic> g = text(QString(QLatin1String("")), GXGraphic::Rose);
    g->changeUseBgColor(true);
    EXPECT_TRUE(record(*g).isEmpty());
}

TEST_F(GXGraphicLayout, ProtectedAntialiasingSmoothsOnlyTheWidestRing)
{
    settings.set("ProtectedAntialias", "yes");
    settings.set("UseAntialias", "yes");
    settings.set("EnableAntialias", "yes");
    Ref<GXGraphic> g = text(QStringLiteral("Neon"), GXGraphic::Straight);
    g->changeOverSample(true);
    g->changeUseOutline(true);
    g->changeUseNeon(true);
    g->changeOutlineNeonNumber(4);
    RecordingDrawContext screen(true);
    {
        DrawContext::Focus focus(screen);
        g->emitPS();
    }
    const QStringList all = screen.lines();
    const QStringList lines = matching(all, QStringLiteral("^(L|s|setantialias)( |$)"));
    const int firstStroke = int(lines.indexOf(QStringLiteral("s")));
    // The first of the four rings is stroked before smoothing goes off, and the other three after
    // it. If smoothing stayed on, the index would be -1 and the comparison with firstStroke would
    // fail.
    const int off = int(lines.indexOf(QRegularExpression(QStringLiteral("^setantialias false"))));
    ASSERT_GE(firstStroke, 0);
    EXPECT_GT(off, firstStroke) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(off).count(QStringLiteral("s")), 3);
}

// Each layout on one page, drawn by the raster backend and by Ghostscript from our PostScript.
TEST_F(GXGraphicLayout, EveryLayoutPrintsAsItShowsOnScreen)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const QSize size(300, 420);
    QList<Ref<GXGraphic>> graphics;
    // Indexed by the layout constant, so a new layout in the loop's range needs an entry here.
    const float centres[5][2] = {{150, 390}, {80, 280}, {220, 280}, {80, 110}, {220, 110}};
    for (int layout = GXGraphic::Straight; layout <= GXGraphic::LowerHalfCircle; ++layout) {
        Ref<GXGraphic> g = text(QStringLiteral("Quillo"), layout, QStringLiteral("Helvetica-Bold"), 18);
        // The extras are spread over the layouts so that one page covers them all: copies where
        // the constant is even, outlines from UpperHalfCircle on, the shadow on Straight.
        g->changeUseMultiple(layout % 2 == 0);
        g->changeNumber(3);
        g->changeUseOutline(layout >= GXGraphic::UpperHalfCircle);
        g->changeUseShadow(layout == GXGraphic::Straight);
        g->changeNumberRoseCopies(4);
        g->getReadyToDisplay();
        g->centerAt(NSMakePoint(centres[layout][0], centres[layout][1]));
        graphics.append(g);
    }
    const auto [raster, printed] = drawnAndPrinted(size, graphics);
    ASSERT_TRUE(printed.succeeded()) << printed.standardOutput.toStdString();
    ASSERT_EQ(printed.pages.size(), 1);
    const int inked = inkedPixels(raster);
    // Two blank pages would match perfectly; the floor rules that out.
    EXPECT_GT(inked, 2500);
    // The tolerance: glyph edges and thin strokes may fall a pixel apart where the two rasterisers round
    // differently (allowed by the radius of one pixel); beyond that at most 5% of the inked pixels may
    // find no match, which a misplaced character or a missing pass would far exceed.
    const ImageComparison comparison = ImageComparison::of(raster, printed.pages[0], 1, 60);
    EXPECT_LT(comparison.mismatched, inked / 20) << "of " << inked << " inked pixels";
}

} // namespace

namespace {

TEST_F(GXGraphicLayout, TheScreenCacheShowsWhatPrintingDraws)
{
    settings.set("FastZoomAbove", "4");
    Ref<GXGraphic> g = text(QStringLiteral("Cached"), GXGraphic::UpperHalfCircle);
    ASSERT_TRUE(g->isCacheable());
    g->deselect();
    g->changeUseShadow(true);
    g->getReadyToDisplay();
    g->centerAt(NSMakePoint(100, 80));
    auto drawn = [&](bool screen) {
        QImage image(QSize(200, 160), QImage::Format_RGB32);
        image.fill(Qt::white);
        RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image), screen);
        DrawContext::Focus focus(c);
        EXPECT_TRUE(g->draw(NSRect{}));
        return image;
    };
    const QImage printed = drawn(false);
    // Draws for the cache's sake; its image is dropped and the next draw is the one compared.
    drawn(true);
    const QImage screen = drawn(true);
    EXPECT_FALSE(g->cache().isNull()) << "the second screen draw went through the cache";
    EXPECT_GT(inkedPixels(printed), 300);
    EXPECT_EQ(ImageComparison::of(screen, printed, 1, 60).mismatched, 0);
}

TEST_F(GXGraphicLayout, UnicodeTextIsDrawnCharacterByCharacterAfterEachAdvanceAndKern)
{
    // Greek capital alpha looks like a Latin A but is a different character, and its presence
    // makes the whole string Unicode text, the plain B included.
    Ref<GXGraphic> g = text(QString::fromUtf16(u"\u0391B"), GXGraphic::Straight);
    ASSERT_TRUE(g->isUnicode());
    const GXGraphic::KernRange second{1, 1, 5};
    g->kernTo(&second);
    const QStringList lines = record(*g);
    // Each character's glyphs are filled from the running point: the second one the first's advance
    // plus its kern value further on.
    QList<double> starts;
    // A moveto directly followed by gsave marks the start of one character's glyphs, and its first
    // number is the x position. The loop begins at 1 because it looks back one line.
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i] == QStringLiteral("gsave") && lines[i - 1].startsWith(QStringLiteral("moveto ")))
            starts.append(lines[i - 1].section(' ', 1, 1).toDouble());
    ASSERT_EQ(starts.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(matching(lines, QStringLiteral("^show ")).isEmpty());
    EXPECT_NEAR(starts[1] - starts[0], g->font()->widthOfGlyphs(QString::fromUtf16(u"\u0391")) + 5, 1e-3);
}

// The part of an image that holds ink, from the top-left of its inked box.
QImage inkedPart(const QImage& image, QSize size)
{
    // The box grows by each pixel that is not pure white, with the alpha byte masked off. Cutting
    // from its corner lines up two drawings that were set at different places, so they can be
    // compared pixel by pixel. Where the cut reaches past the image, the part stays white.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
                box |= QRect(x, y, 1, 1);
    QImage part(size, QImage::Format_RGB32);
    part.fill(Qt::white);
    QPainter(&part).drawImage(QPoint(0, 0), image, QRect(box.topLeft(), size));
    return part;
}

const QString Greek = QString::fromUtf16(u"\u039b\u03cc\u03b3\u03bf\u03c2");

TEST_F(GXGraphicLayout, UnicodeTextDrawsTheGlyphsTheTextLayerSets)
{
    const QSize size(200, 80), part(120, 40);
    auto drawnEffect = [&](const QString& string) {
        Ref<GXGraphic> g = text(string, GXGraphic::Straight);
        g->centerAt(NSMakePoint(100, 40));
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        RasterDrawContext c(image, RasterDrawContext::imageBaseMatrix(image));
        DrawContext::Focus focus(c);
        c.gsave();
        g->setGraphicsState();
        g->emitPS();
        c.grestore();
        return image;
    };
    TextAttributes attributes;
    attributes.fontName = QStringLiteral("Helvetica");
    attributes.fontSize = 24;
    const TextLayout layout(AttributedString(Greek, attributes), 1e6f);
    QImage byTextLayer(size, QImage::Format_RGB32);
    byTextLayer.fill(Qt::white);
    {
        RasterDrawContext c(byTextLayer, RasterDrawContext::imageBaseMatrix(byTextLayer));
        layout.draw(c, NSMakeRect(20, 60, 0, 0));
    }
    // Glyph 0 is the missing-glyph shape. If letters were missing, both drawings could show the
    // same boxes and agree without proving anything.
    for (quint32 glyph : Font::fontWithName(QStringLiteral("Helvetica"), 24)->face()->glyphsForText(Greek))
        ASSERT_NE(glyph, 0u) << "the face has every letter";
    const QImage expected = inkedPart(byTextLayer, part);
    const int inked = inkedPixels(expected);
    ASSERT_GT(inked, 200);
    // The two comparisons back each other up: the right letters may differ in less than a
    // twentieth of the inked pixels, while five question marks must differ in more than a quarter,
    // which shows that the measure can tell texts apart.
    EXPECT_LT(ImageComparison::of(inkedPart(drawnEffect(Greek), part), expected, 1, 60).mismatched, inked / 20);
    EXPECT_GT(ImageComparison::of(inkedPart(drawnEffect(QStringLiteral("?????")), part), expected, 1, 60).mismatched,
              inked / 4);
    EXPECT_NEAR(Font::fontWithName(QStringLiteral("Helvetica"), 24)->widthOfGlyphs(Greek), layout.usedRect().size.width, 0.5);
}

TEST_F(GXGraphicLayout, UnicodeTextPrintsAsItShowsOnScreen)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const QSize size(300, 300);
    QList<Ref<GXGraphic>> graphics;
    for (int layout : {int(GXGraphic::Straight), int(GXGraphic::Rose)}) {
        Ref<GXGraphic> g = text(Greek, layout);
        g->centerAt(NSMakePoint(150, layout == GXGraphic::Straight ? 260 : 110));
        EXPECT_TRUE(matching(record(*g), QStringLiteral("^show ")).isEmpty()) << "no byte string stands for the text";
        graphics.append(g);
    }
    const auto [raster, printed] = drawnAndPrinted(size, graphics);
    ASSERT_TRUE(printed.succeeded()) << printed.standardOutput.toStdString();
    ASSERT_EQ(printed.pages.size(), 1);
    const int inked = inkedPixels(raster);
    EXPECT_GT(inked, 1500);
    EXPECT_LT(ImageComparison::of(raster, printed.pages[0], 1, 60).mismatched, inked / 20) << "of " << inked << " inked pixels";
}

} // namespace

namespace {

TEST_F(GXGraphicLayout, TheShadowLiesUnderTheTopCopyWhenAskedAndDropsOnlyWithItsOffset)
{
    struct Case {
        bool topCopy, useOffset;
        QString shift, start;
    };
    // The copies step by 2 -2 and the drawing starts at the farthest of the four, so the top one
    // is three steps back: T -6 6. When the shadow is not asked for under the top copy, it stays
    // at the farthest one, T 0 0. The offset of 5 lowers the start of the text to m 0 -5.
    const Case cases[] = {
        {true, true, QStringLiteral("T -6 6"), QStringLiteral("m 0 -5")},
        {true, false, QStringLiteral("T -6 6"), QStringLiteral("m 0 0")},
        {false, true, QStringLiteral("T 0 0"), QStringLiteral("m 0 -5")},
    };
    for (const Case& test : cases) {
        Ref<GXGraphic> g = text(QStringLiteral("Shadow"), GXGraphic::Straight);
        g->changeUseMultiple(true);
        g->changeNumber(4);
        const NSPoint step{2, -2};
        g->changeDeltaXandY(&step);
        g->changeUseShadow(true);
        g->changeShadowTopCopy(test.topCopy);
        g->changeUseShadowOffset(test.useOffset);
        const float offset = 5;
        // Set in all three cases, so the second shows that the value alone, with the offset
        // switched off, changes nothing.
        g->changeShadOff(&offset);
        g->getReadyToDisplay();
        const QStringList lines = record(*g);
        // The shadow's pass: a saved state, the shift to its copy, its colour and slant, then the text.
        const qsizetype shadow = lines.indexOf(QStringLiteral("gsave"), 1);
        ASSERT_GT(shadow, 0) << lines.join('\n').toStdString();
        EXPECT_EQ(lines[shadow + 1], test.shift) << test.topCopy;
        EXPECT_EQ(lines.contains(QStringLiteral("m 0 -5")), test.useOffset) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.mid(shadow).contains(test.start)) << test.useOffset;
    }
}

} // namespace
