/*
 * Tests a brush stroke whose width changes from point to point: the sequence of generated widths,
 * the filled outline that can replace a stroke, the recorded drawing operators, the picture on
 * screen against Ghostscript's page, point edits and archiving. The fixture writes the brush
 * settings before each test, and a test overwrites single keys before the call that depends on
 * them. Strokes are built by one helper from points and widths, and both are read back for
 * comparison.
 */
#include "effects/shapes/PaintBrush.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GhostscriptAgreement.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "tests/support/PageRendering.h"
#include <gtest/gtest.h>

namespace {

std::vector<NSPoint> brushAnchors(const MPoly& path)
{
    std::vector<NSPoint> anchors;
    // length() is the index of the last point, so the loop includes it: a path of three points has
    // length 2 and gives three anchors.
    for (int i = 0; i <= path.length(); ++i)
        anchors.push_back(path.anchor(i));
    return anchors;
}

std::vector<float> widthsOf(const PaintBrush& brush)
{
    return std::vector<float>(brush.weights().begin(), brush.weights().begin() + brush.length() + 1);
}

class PaintBrushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [key, value] : {std::pair{"BrushIsBlobby", "yes"}, {"BrushStartsSmall", "yes"},
                                         {"BrushMinWidth", "1"}, {"BrushMaxWidth", "50"}, {"BrushDelta", "1"},
                                         {"BrushCycles", "yes"}})
            settings.set(key, value);
    }

    // A brush through the points (path coordinates, origin (100, 200)) with the widths.
    Ref<PaintBrush> brush(const std::vector<NSPoint>& points, const std::vector<float>& widths)
    {
        Ref<PaintBrush> b = Graphic::make<PaintBrush>();
        b->init();
        std::vector<float> floats;
        for (NSPoint p : points)
            floats.insert(floats.end(), {p.x, p.y});
        b->setTranslation(NSMakePoint(100, 200));
        // The length counts segments, one less than the points, while there is one operator for
        // each point. setWeights then gets a bare pointer without a count, so callers must pass as
        // many widths as points.
        b->setLength(int(points.size()) - 1, floats, std::vector<std::uint8_t>(points.size(), MPoly::LineTo));
        b->setWeights(widths.data());
        return b;
    }

    std::vector<float> widths(int count)
    {
        // The pressure carries over from one pressureForEvent call to the next, so without this
        // reset a second sequence would go on where the first one stopped.
        PaintBrush::resetPressure();
        std::vector<float> w;
        for (int i = 0; i < count; ++i)
            w.push_back(PaintBrush::pressureForEvent(nullptr));
        return w;
    }

    TestSettings settings;
    FakeApplicationServices services;
};

TEST_F(PaintBrushTest, ThePressureRisesAndFallsBetweenTheSettings)
{
    // The step is added before a width is returned, so the first is 2 and not the minimum 1. The
    // wave passes each limit by one step and repeats the turning value: 50, 51, 51, 50 at the top
    // and 1, 0, 0, 1 at the bottom.
    std::vector<float> wave;
    for (int w = 2; w <= 51; ++w)
        wave.push_back(float(w));
    for (int w = 51; w >= 0; --w)
        wave.push_back(float(w));
    wave.insert(wave.end(), {0, 1, 2});
    EXPECT_EQ(widths(int(wave.size())), wave);

    settings.set("BrushCycles", "no");
    const std::vector<float> jumping = widths(52);
    EXPECT_EQ(jumping[49], 51);
    EXPECT_EQ(jumping[50], 1) << "past the maximum it jumps back to the minimum";
    EXPECT_EQ(jumping[51], 2);

    settings.set("BrushStartsSmall", "no");
    // From 5 the first step gives 4. The widths fall to 0, one step below the minimum, and then
    // return to the maximum itself.
    settings.set("BrushMaxWidth", "5");
    EXPECT_EQ(widths(8), (std::vector<float>{4, 3, 2, 1, 0, 5, 4, 3})) << "starting large, shrinking, not cycling";
}

// With "BrushIsBlobby" off the stroke becomes a filled outline of 2L - 1 points that runs along one side
// and back along the other; a vertical segment keeps the first half on the left of its direction.
TEST_F(PaintBrushTest, WithoutBlobsAStrokeBecomesItsFilledOutline)
{
    settings.set("BrushIsBlobby", "no");
    // Five points have length 4, which gives 2 * 4 - 1 = 7 outline points. The inner widths 2, 4
    // and 6 push each side out by half: 1, 2 and 3. The first point stays in place, the last is
    // not in the outline, and the two outer widths of 9 have no effect.
    const struct {
        const char* what;
        std::vector<NSPoint> points;
        std::vector<NSPoint> outline;
    } cases[] = {
        {"upward", {{0, 0}, {0, 10}, {0, 20}, {0, 30}, {0, 40}},
         {{0, 0}, {-1, 10}, {-2, 20}, {-3, 30}, {3, 30}, {2, 20}, {1, 10}}},
        {"downward", {{0, 40}, {0, 30}, {0, 20}, {0, 10}, {0, 0}},
         {{0, 40}, {1, 30}, {2, 20}, {3, 10}, {-3, 10}, {-2, 20}, {-1, 30}}},
    };
    for (const auto& c : cases) {
        Ref<PaintBrush> b = brush(c.points, {9, 2, 4, 6, 9});
        const Ref<Color> red = Color::calibratedRGB(1, 0, 0);
        b->changeOutColor(red);
        Ref<MScribble> outline = refCast<MScribble>(b->smoothAndReplace());
        ASSERT_TRUE(outline && outline->isa() == &MScribble::staticClass()) << c.what;
        ASSERT_EQ(outline->length(), 6) << c.what;
        const std::vector<NSPoint> got = brushAnchors(*outline);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.outline[i].x, 1e-5) << c.what << " point " << i;
            EXPECT_NEAR(got[i].y, c.outline[i].y, 1e-5) << c.what << " point " << i;
        }
        EXPECT_EQ(outline->translation(), NSMakePoint(100, 200));
        EXPECT_FALSE(outline->useOutline()) << "drawn filled";
        EXPECT_TRUE(outline->borderColor()->isEqual(red.get()));
    }
    Ref<PaintBrush> dab = brush({{0, 0}, {10, 0}}, {2, 3});
    EXPECT_EQ(dab->smoothAndReplace().get(), dab.get()) << "a two-point outline would be one point";
    settings.set("BrushIsBlobby", "yes");
    Ref<PaintBrush> blobby = brush({{0, 0}, {10, 0}, {20, 0}}, {2, 3, 4});
    EXPECT_EQ(blobby->smoothAndReplace().get(), blobby.get());
}

// Each segment is stroked on its own with the width of its end point, with round caps and joins.
TEST_F(PaintBrushTest, EachSegmentIsItsOwnStroke)
{
    Ref<PaintBrush> b = brush({{0, 0}, {10, 0}, {20, 5}}, {2, 3, 4});
    EXPECT_EQ(b->lineCap(), 1);
    EXPECT_EQ(b->lineJoin(), 1);
    RecordingDrawContext ctx(false);
    DrawContext::Focus focus(ctx);
    // The start width 2 does not appear, since each segment takes the width at its end: 3, then 4.
    // Stroking clears the current path, so a moveto to the point just reached follows each stroke,
    // the last one included.
    b->drawPathAndStroke();
    // The procedure set's moveto, setlinewidth, lineto and stroke.
    EXPECT_EQ(ctx.lines().join('|'), QStringLiteral("m 0 0|L 3|l 10 0|s|m 10 0|L 4|l 20 5|s|m 20 5"));
}

// On screen a brush is drawn as a printer gets it: its round ends and joins and the whole width of its
// body reach past its point box, so it is drawn directly, not from a cache of that box (which cut the
// body to the box and squared its ends). Ghostscript's page agrees with the second drawing on screen.
TEST_F(PaintBrushTest, OnScreenTheStrokeIsDrawnAsItPrints)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    settings.set("Dont_Cache_Graphics", "no");
    settings.set("FastZoomAbove", "8");
    std::vector<NSPoint> points;
    std::vector<float> w;
    // The width grows by 3 a point, from 4 to 4 + 3 * 12 = 40, while the points only zigzag
    // between y 0 and 12.
    for (int i = 0; i <= 12; ++i) {
        points.push_back(NSMakePoint(20 * float(i), i % 2 ? 12 : 0));
        w.push_back(4 + 3 * float(i));
    }
    Ref<PaintBrush> b = brush(points, w);
    b->setEffect(21);
    b->updateAllRects();
    b->deselect();
    const QSize pageSize(400, 300);
    const QImage shown = rasterOfGraphic(*b, pageSize, true);
    EXPECT_FALSE(b->isCacheable());
    EXPECT_EQ(shown, rasterOfGraphic(*b, pageSize)) << "the screen shows what a printer is sent";
    // The last point's 40-point round end reaches 20 points past the point box on each side.
    const InkedPixels pixels = inkedPixels(shown, NSInsetRect(b->bounds(), -1, -1));
    EXPECT_GT(pixels.outside, 500);
    EXPECT_EQ(inkedPixels(shown, b->extendedBounds()).outside, 0);
    std::vector<Ref<PaintBrush>> page{b};
    expectGhostscriptAgrees(postScriptOfGraphics(page), shown, pageSize, 1, QStringLiteral("brush-page"));
}

TEST_F(PaintBrushTest, WidthsFollowScalingSplitsAddedPointsAndReversal)
{
    Ref<PaintBrush> b = brush({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, {1, 2, 3, 4, 10});
    b->setEffect(6);
    // The widths follow the factor 2 and not 1.5, so 1 becomes 2 and 10 becomes 20.
    b->changeXscaleAndYscale(2, 1.5f);
    EXPECT_EQ(widthsOf(*b), (std::vector<float>{2, 4, 6, 8, 20}));
    EXPECT_EQ(b->strokeExtent(), 12);
    b->changeXscaleAndYscale(0, 1);
    b->changeXscaleAndYscale(std::numeric_limits<float>::infinity(), 1);
    EXPECT_EQ(widthsOf(*b), (std::vector<float>{2, 4, 6, 8, 20})) << "a factor of 0 or infinity keeps them";
    EXPECT_EQ(b->strokeExtent(), 12);

    Ref<PaintBrush> s = brush({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}}, {1, 2, 3, 4, 10});
    // The split point belongs to both halves, so its width 3 ends one and begins the other. The
    // brush s keeps its five points for the edits below.
    s->setActivePoint(s->codeForPoint(2));
    QList<Ref<Graphic>> parts;
    ASSERT_TRUE(s->splitIntoList(&parts));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(widthsOf(*refCast<PaintBrush>(parts[0])), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(widthsOf(*refCast<PaintBrush>(parts[1])), (std::vector<float>{3, 4, 10}));

    s->setActivePoint(s->codeForPoint(3));
    // The new point lies halfway between points 3 and 4, at x = (30 + 40) / 2 = 35, with width (4
    // + 10) / 2 = 7.
    s->addPoint();
    EXPECT_EQ(widthsOf(*s), (std::vector<float>{1, 2, 3, 4, 7, 10}));
    EXPECT_EQ(s->anchor(4), NSMakePoint(35, 0));
    // With 0 as the active point the new one goes after the last, and its width continues the
    // final step: 10 + (10 - 7) = 13.
    s->setActivePoint(0);
    s->addPoint();
    EXPECT_EQ(widthsOf(*s), (std::vector<float>{1, 2, 3, 4, 7, 10, 13})) << "extrapolated at the end";
    // This takes off the point just added; the next deletion removes point 1 with its width 2.
    s->deletePoint();
    s->setActivePoint(s->codeForPoint(1));
    s->deletePoint();
    EXPECT_EQ(widthsOf(*s), (std::vector<float>{1, 3, 4, 7, 10}));
    s->reversePath();
    EXPECT_EQ(widthsOf(*s), (std::vector<float>{10, 7, 4, 3, 1}));
    EXPECT_EQ(s->anchor(0), NSMakePoint(40, 0));
}

TEST_F(PaintBrushTest, ArchivesRoundTripAndADamagedCountRefusesTheFile)
{
    Ref<PaintBrush> b = brush({{0, 0}, {10, 0}, {20, 5}}, {2, 3, 4});
    const QByteArray bytes = Archiver::archivedDataWithRootObject(b.get());
    Ref<PaintBrush> read = refCast<PaintBrush>(Unarchiver::unarchiveObjectWithData(bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(widthsOf(*read), (std::vector<float>{2, 3, 4}));
    EXPECT_EQ(read->weights().size(), 3u) << "exactly one width a point";
    EXPECT_EQ(brushAnchors(*read), brushAnchors(*b));
    const QByteArray again = Archiver::archivedDataWithRootObject(read.get());
    EXPECT_EQ(Archiver::archivedDataWithRootObject(Unarchiver::unarchiveObjectWithData(again).get()), again);

    // The true length is 2. A length of 3 claims a fourth point that the data does not hold, 1 <<
    // 22 claims millions of them, and -1 is below any valid index.
    for (int length : {3, 1 << 22, -1}) {
        const QByteArray damaged = ArchivedRows::archive(PaintBrush::staticClass(), [&](Archiver& coder) {
            // Naming the MetaGraphic version writes only the inherited part, so that the brush's
            // own fields can follow by hand with the false length.
            b->MetaGraphic::encodeWithCoder(coder);
            coder.encodeValues("iffffff", length, 0.0f, 0.0f, 20.0f, 5.0f, 100.0f, 200.0f);
            for (float f : {0.0f, 0.0f, 10.0f, 0.0f, 20.0f, 5.0f})
                coder.encodeValues("f", f);
            for (float w : {2.0f, 3.0f, 4.0f})
                coder.encodeValues("f", w);
        });
        EXPECT_THROW(Unarchiver::unarchiveObjectWithData(damaged), Exception) << length;
    }
}

}
