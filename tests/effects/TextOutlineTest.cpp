/*
 * Turns laid-out text into Bézier paths and checks their shape, order, position and filled area.
 * The fixture's text() builds a text ready to display, and outline() converts it with a recording
 * context in focus and a fake page view. One test skips the layout and feeds a hand-written
 * operand stack to the reader of a single character, catching its warnings through a message
 * handler. Another renders the paths and the same text through Ghostscript and compares the
 * pixels.
 */
#include "effects/text/GXGraphic.h"
#include "effects/text/GXGraphicOutline.h"
#include "effects/paths/MPolyBez.h"
#include "platform/appkit/text/Font.h"
#include "graphics/PSOperations.h"
#include "graphics/drawAll.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RecordingDrawContext.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/KnobFakePageView.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GuiApp.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace {

// Qt's message handler is a plain function without a user pointer, so what it catches has to live
// in a global. It is emptied before each test and again before each damaged stream, so counts do
// not carry over.
QStringList outlineWarnings;

void keepOutlineWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        outlineWarnings << message;
}

class TextOutlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiApp();
        outlineWarnings.clear();
    }

    // getReadyToDisplay comes last because it has to see the font and the string. A test that
    // changes the font, the effect or the bounds afterwards calls it again.
    static Ref<GXGraphic> text(const QString& string, float size = 100)
    {
        Ref<GXGraphic> g = Graphic::make<GXGraphic>();
        g->init();
        g->setFont(Font::fontWithName(QStringLiteral("Helvetica"), size));
        g->setStringValue(string);
        g->getReadyToDisplay();
        return g;
    }
    QList<Ref<MPolyBez>> outline(GXGraphic& g)
    {
        RecordingDrawContext ctx(false);
        DrawContext::Focus focus(ctx);
        QList<Ref<MPolyBez>> paths;
        for (const Ref<Graphic>& p : GXGraphicOutline::makeOutlineInView(g, &view))
            paths.append(refCast<MPolyBez>(p));
        return paths;
    }
    // The leftmost anchor of the paths, on the page.
    static float leftEdge(const QList<Ref<MPolyBez>>& paths, int from = 0)
    {
        // With no path at or after `from` the result stays 1e9, a value that makes the distance
        // checks fail.
        float left = 1e9f;
        for (int i = from; i < paths.size(); ++i)
            left = std::min(left, NSMinX(paths[i]->getEndPointsRect()));
        return left;
    }

    TestSettings settings;
    FakeApplicationServices services;
    KnobFakePageView view;
};

// An "O" gives its outer contour last and its counter white, so that it shows as a hole.
TEST_F(TextOutlineTest, AnOGivesTwoClosedPathsTheOuterLast)
{
    Ref<GXGraphic> o = text(QStringLiteral("O"));
    const QList<Ref<MPolyBez>> paths = outline(*o);
    ASSERT_EQ(paths.size(), 2);
    // Containment tells the two contours apart: the second surrounds the first, so the counter is
    // the one at index 0.
    EXPECT_TRUE(NSContainsRect(paths[1]->getEndPointsRect(), paths[0]->getEndPointsRect()));
    EXPECT_TRUE(paths[0]->color()->isEqual(Color::white().get()));
    EXPECT_FALSE(paths[0]->useFill());
    EXPECT_TRUE(paths[0]->fillIfNeeded());
    for (const Ref<MPolyBez>& p : paths) {
        EXPECT_TRUE(p->closePath());
        EXPECT_FALSE(p->curveClose()) << "closed by a straight closing segment";
        EXPECT_EQ(p->userPathOps()[0], MPoly::MoveTo);
    }
    EXPECT_EQ(view.focusDepth, 0) << "the view is unfocused again";
}

// A straight-sided letter gives straight segments: each control lies on the anchor its segment ends at.
TEST_F(TextOutlineTest, AStraightContourHasItsControlsOnItsAnchors)
{
    // The temporary Ref keeps the text alive until the whole expression is done, which covers the
    // outline call.
    const QList<Ref<MPolyBez>> paths = outline(*text(QStringLiteral("I")));
    ASSERT_EQ(paths.size(), 1);
    const MPolyBez& bar = *paths[0];
    ASSERT_GE(bar.length(), 3);
    for (int i = 1; i <= bar.length(); ++i) {
        EXPECT_EQ(bar.userPathOps()[std::size_t(i)], MPoly::LineTo) << i;
        // Segment i runs from anchor i - 1 to anchor i, and its two controls are outgoing(i - 1)
        // and incoming(i). Both sit on the end anchor when the segment is straight.
        EXPECT_EQ(bar.incoming(i), bar.anchor(i)) << i;
        EXPECT_EQ(bar.outgoing(i - 1), bar.anchor(i)) << i;
    }
}

// Where each character starts: a space has no contour but advances, a kern of 5 moves the character
// 5 points right, and an x scale of 2 doubles the advances but not the glyphs.
TEST_F(TextOutlineTest, SpacesKerningAndTheXScaleMoveWhereCharactersStart)
{
    Ref<GXGraphic> single = text(QStringLiteral("I"));
    Ref<GXGraphic> spaced = text(QStringLiteral(" I"));
    const QList<Ref<MPolyBez>> alone = outline(*single);
    const QList<Ref<MPolyBez>> afterSpace = outline(*spaced);
    ASSERT_EQ(afterSpace.size(), 1);
    const float spaceAdvance = 27.8f;  // Helvetica's space at 100 points
    // Each left edge is taken relative to its own text's bounds, so the letter's side bearing is
    // the same on both sides and cancels. What remains is the space: 0.278 of the size, 27.8 at
    // 100 points.
    EXPECT_NEAR(leftEdge(afterSpace) - NSMinX(spaced->bounds()), leftEdge(alone) - NSMinX(single->bounds()) + spaceAdvance, 0.5f);

    Ref<GXGraphic> pair = text(QStringLiteral("II"));
    const QList<Ref<MPolyBez>> plain = outline(*pair);
    ASSERT_EQ(plain.size(), 2);
    const float step = leftEdge(plain, 1) - leftEdge(plain);
    const float glyph = NSWidth(plain[1]->getEndPointsRect());

    pair->changeUseKern(true);
    // The second entry belongs to the second character; the first stays at 0 so that the start of
    // the line does not move.
    pair->setKernArray(std::vector<float>{0, 5});
    const QList<Ref<MPolyBez>> kerned = outline(*pair);
    ASSERT_EQ(kerned.size(), 2);
    EXPECT_NEAR(leftEdge(kerned, 1) - leftEdge(kerned), step + 5, 1e-3);

    Ref<GXGraphic> wide = text(QStringLiteral("II"));
    // The qualified name calls the base class's version even if GXGraphic overrides the method.
    wide->Graphic::changeXscaleAndYscale(2, 1);
    const QList<Ref<MPolyBez>> scaled = outline(*wide);
    ASSERT_EQ(scaled.size(), 2);
    EXPECT_NEAR(leftEdge(scaled, 1) - leftEdge(scaled), 2 * step, 1e-3);
    EXPECT_NEAR(NSWidth(scaled[1]->getEndPointsRect()), glyph, 1e-3);
}

TEST_F(TextOutlineTest, AUnicodeTextTakesItsContoursFromTheFacesCharacterMap)
{
    Ref<GXGraphic> latin = text(QStringLiteral("Łe"));
    ASSERT_TRUE(latin->isUnicode());
    const QList<Ref<MPolyBez>> paths = outline(*latin);
    // Three is the least: one contour for the L, two for the e. A font that draws the stroke as a
    // contour of its own gives more.
    EXPECT_GE(paths.size(), 3) << "the L with its stroke, the e and its counter";
}

// A damaged stream is logged tag by tag; counts the stack cannot hold, or a segment before a contour's
// first point, end the character.
TEST_F(TextOutlineTest, ADamagedStreamIsLoggedAndEndsTheCharacter)
{
    // The stack is read from the end of each list. In the fourth stream -9000 comes off first with
    // 1 path, then the 10 0 -7000 group, then -8000 with 3 elements: -4000 is logged and skipped,
    // and the line to (5, 5) and the start point (0, 0) still form a path. In the first stream the
    // count 5 exceeds the three numbers left, so no path is read.
    const struct {
        const char* what;
        std::vector<double> stream;  // bottom first; whole numbers are pushed as integers
        int paths;
        const char* logged;
    } cases[] = {
        {"a contour count past the numbers left", {10, 0, -7000, 5, -9000}, 0, "NUMPATHS tag expected, found: 5"},
        {"an element count past the numbers left", {10, 0, -7000, 40, -8000, 10, 0, -7000, 1, -9000}, 0,
         "CLOSEPATH tag expected, found: 40"},
        {"a line before the first point", {0, 0, -6000, 5, 5, -6000, 2, -8000, 10, 0, -7000, 1, -9000}, 0,
         "MOVETO tag expected, found: -6000"},
        {"an unknown tag is passed over", {7, 7, 0, 0, -7000, 5, 5, -6000, -4000, 3, -8000, 10, 0, -7000, 1, -9000}, 1,
         "MOVETO, LINETO, or CURVETO tag expected, found: -4000"},
        {"a wrong top tag", {10, 0, -7000, 0, -9999}, 0, "NUMPATHS tag expected, found: -9999"},
    };
    for (const auto& c : cases) {
        outlineWarnings.clear();
        RecordingDrawContext ctx(false);
        for (double v : c.stream) {
            if (v == std::floor(v))
                ctx.operandStack().pushInteger(int(v));
            else
                ctx.operandStack().pushReal(v);
        }
        // The handler is swapped in for this one call and put back before the checks, so other
        // warnings are reported in the usual way.
        const QtMessageHandler before = qInstallMessageHandler(keepOutlineWarning);
        NSPoint advance = NSMakePoint(0, 0);
        const QList<Ref<MPolyBez>> paths = GXGraphicOutline::readCharacter(ctx, NSMakePoint(0, 0), &advance);
        qInstallMessageHandler(before);
        EXPECT_EQ(paths.size(), c.paths) << c.what;
        EXPECT_EQ(outlineWarnings.filter(QLatin1String(c.logged)).size(), 1) << c.what << ": " << outlineWarnings.join('|').toStdString();
    }
}

// Text set on a circle turns into outlines that stand on that circle where the effect draws them, each
// character's centre as far from the circle's centre as the others', all inside the effect's bounds.
TEST_F(TextOutlineTest, TextOnACircleGivesOutlinesOnTheCircleItDraws)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKL");
    Ref<GXGraphic> g = text(letters, 40);
    g->setEffect(GXGraphic::FullCircle);
    // text() prepared the string before the effect was set, so a second pass is needed before the
    // bounds are read.
    g->getReadyToDisplay();
    const NSRect box = g->bounds();
    const QList<Ref<MPolyBez>> paths = outline(*g);
    ASSERT_GE(paths.size(), letters.size());
    const NSPoint centre = NSMakePoint(NSMidX(box), NSMidY(box));
    std::vector<double> distances;
    for (const Ref<MPolyBez>& path : paths) {
        const NSRect r = path->getEndPointsRect();
        EXPECT_TRUE(NSContainsRect(NSInsetRect(box, -2, -2), r))
            << r.origin.x << "," << r.origin.y << " " << r.size.width << "x" << r.size.height << " in "
            << box.origin.x << "," << box.origin.y << " " << box.size.width << "x" << box.size.height;
        distances.push_back(std::hypot(NSMidX(r) - centre.x, NSMidY(r) - centre.y));
    }
    const auto [nearest, farthest] = std::minmax_element(distances.begin(), distances.end());
    // In a straight row of twelve equal steps the centres would lie between 0.5 and 5.5 steps from
    // the middle, a ratio of about 0.09, far below 0.6.
    EXPECT_GT(*nearest, 0.6 * *farthest) << "the characters stand around the circle, not in a row";
}

// The paths made for "Og&", filled without outline (counters white over their letters), cover what
// Ghostscript's charpath fill of the text covers from the same origin: both pages rendered by
// Ghostscript at 4 pixels a point, within one pixel and 40 of 255 a channel, 0.1 % of the pixels at most.
TEST_F(TextOutlineTest, TheOutlinesFillAsGhostscriptsCharpathDoes)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    for (const char* font : {"Helvetica", "Times-Roman"}) {
        SCOPED_TRACE(font);
        Ref<GXGraphic> g = text(QStringLiteral("Og&"), 72);
        g->setFont(Font::fontWithName(QLatin1String(font), 72));
        g->setBounds(NSMakeRect(20, 20, 200, 90));
        g->getReadyToDisplay();
        const NSPoint origin = NSMakePoint(NSMinX(g->bounds()) + 1, NSMinY(g->bounds()) + g->baseline() + 2);
        const QList<Ref<MPolyBez>> paths = outline(*g);
        ASSERT_GE(paths.size(), 5);

        PostScriptWriter ours;
        {
            DrawContext::Focus focus(ours);
            PSInit();
            // An outer contour follows its counter in the list, so the walk goes backwards: the
            // black letter first, then the white counter on top. Forwards, the letter would cover
            // its own hole.
            for (auto it = paths.crbegin(); it != paths.crend(); ++it) {
                ours.gsave();
                ours.setgray((*it)->color()->isEqual(Color::white().get()) ? 1 : 0);
                (*it)->doTransforms(0);
                (*it)->drawPath();
                ours.fill();
                ours.grestore();
            }
            ours.showpage();
        }
        const QByteArray theirs = QStringLiteral("%!PS\n/%1 72 selectfont %2 %3 moveto (Og&) true charpath fill showpage\n")
                                      .arg(QLatin1String(font)).arg(double(origin.x)).arg(double(origin.y)).toLatin1();
        GhostscriptRunner::Options options;
        options.device = QStringLiteral("pnggray");
        // 288 dots an inch is 4 times 72, so a page of 250 by 130 points becomes 1000 by 520
        // pixels. The limit at the end, a thousandth of them, is 520.
        options.pageSize = QSize(250, 130) * 4;
        options.resolution = 288;
        const GhostscriptRunner::Result a = GhostscriptRunner(options).run(ours.data());
        const GhostscriptRunner::Result b = GhostscriptRunner(options).run(theirs);
        ASSERT_TRUE(a.succeeded() && b.succeeded()) << a.error.toStdString() << b.error.toStdString()
                                                     << a.standardOutput.toStdString() << b.standardOutput.toStdString();
        ASSERT_EQ(a.pages.size(), 1);
        ASSERT_EQ(b.pages.size(), 1);
        const QImage first = a.pages[0].convertToFormat(QImage::Format_RGB32);
        const QImage second = b.pages[0].convertToFormat(QImage::Format_RGB32);
        int inked = 0;
        for (int y = 0; y < second.height(); ++y)
            for (int x = 0; x < second.width(); ++x)
                inked += second.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(inked, 10000);
        EXPECT_LE(ImageComparison::of(first, second, 1, 40).mismatched, first.width() * first.height() / 1000);
    }
}

}
