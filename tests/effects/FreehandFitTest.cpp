/*
 * Checks how a freehand polyline becomes a smooth curve: points that hardly bend the line are
 * thinned out, and a Bezier path is fitted through those that remain. The tests cover the
 * direction measure that the thinning rests on, the choice of points, the placing of the control
 * points, and the conversions that use the fit. The heap-based thinning is compared with
 * thinnedByScanning, a slow but simple version of the same rule.
 */
#include "effects/paths/MBezier.h"
#include "effects/shapes/MScribble.h"
#include "effects/paths/PointThinning.h"
#include "effects/paths/PointVector.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/FakeServices.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

// A freehand line through the points, given in path coordinates, with its origin at (100, 200).
Ref<MScribble> freehandLine(const std::vector<NSPoint>& points)
{
    Ref<MScribble> line = Graphic::make<MScribble>();
    std::vector<float> floats;
    for (NSPoint p : points)
        floats.insert(floats.end(), {p.x, p.y});
    line->setTranslation(NSMakePoint(100, 200));
    // The length counts segments, one less than the points, while the coordinates and the
    // operations cover every point. A single point therefore gives length 0.
    line->setLength(int(points.size()) - 1, floats, std::vector<std::uint8_t>(points.size(), MPoly::LineTo));
    return line;
}

std::vector<NSPoint> fittedAnchors(const MPoly& path)
{
    std::vector<NSPoint> anchors;
    for (int i = 0; i <= path.length(); ++i)
        anchors.push_back(path.anchor(i));
    return anchors;
}

// The thinning as a scan over the whole list per removal, the plain reading of the rule.
std::vector<NSPoint> thinnedByScanning(const std::vector<NSPoint>& points)
{
    // Works out a bend for each inner point, then repeatedly removes the one with the least bend
    // and updates its two neighbours. The first and last points are never candidates, so a list of
    // two is left as it is.
    std::vector<PointVector> list(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        list[i].setPoint(points[i]);
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        list[i].calcVectorPrevPoint(points[i - 1], points[i + 1]);
    while (list.size() > 2) {
        // The strict comparison in the scan keeps the earliest of equal bends, so ties are settled
        // from the start of the list.
        std::size_t least = 1;
        for (std::size_t i = 2; i + 1 < list.size(); ++i)
            if (list[i].delta() < list[least].delta())
                least = i;
        // A bend equal to the cut-off is still removed. Once the least is above it, the others are
        // too.
        if (list[least].delta() > MBezier::cutOffAngle())
            break;
        // Copied before the erase, which moves the later elements down by one.
        const NSPoint before = list[least - 1].point(), after = list[least + 1].point();
        list.erase(list.begin() + std::ptrdiff_t(least));
        // After the erase, least - 1 is the point before the gap and least the one after it. Each
        // gets its new neighbour unless it is an end of the list, which has no bend to keep up to
        // date.
        if (least - 1 > 0)
            list[least - 1].setNextPoint(after);
        if (least + 1 < list.size())
            list[least].setPrevPoint(before);
    }
    std::vector<NSPoint> kept;
    for (const PointVector& v : list)
        kept.push_back(v.point());
    return kept;
}

class FreehandFitTest : public ::testing::Test {
protected:
    FakeApplicationServices services;
};

TEST_F(FreehandFitTest, DirectionsAreTakenModuloHalfATurn)
{
    // Opposite directions count as the same, so (10, 10) to (0, 0) gives a quarter of pi like the
    // way back. A step with no x at all gives minus half of pi, as do two equal points, while the
    // slightest x beside a y of 5 gives plus half of pi.
    const struct {
        NSPoint a, b;
        float direction;
    } cases[] = {
        {{0, 0}, {10, 10}, float(M_PI / 4)},
        {{10, 10}, {0, 0}, float(M_PI / 4)},
        {{0, 0}, {-10, 0}, 0},
        {{0, 0}, {0.000001f, 5}, 1.5707964f},
        {{0, 5}, {0, 0}, -1.5707964f},
        {{0, 0}, {0, 0}, -1.5707964f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PointVector::vectorFrom(c.a, c.b), c.direction) << c.b.x << "," << c.b.y;
}

TEST_F(FreehandFitTest, ThinningKeepsTheCornersAndTheFitPassesThroughThem)
{
    // The bend is measured from the first leg to the straight line between the two neighbours. For
    // (80, 12) that line rises 12 in 80, which is 8.5 degrees, and for (80, 10) it is 7.1, so the
    // cut-off lies between them. Doubling back measures as no bend, because directions are taken
    // modulo half a turn.
    const struct {
        const char* what;
        std::vector<NSPoint> points;
        std::vector<NSPoint> anchors;
    } cases[] = {
        {"two points", {{0, 0}, {30, 0}}, {{0, 0}, {30, 0}}},
        {"three on a line", {{0, 0}, {15, 0}, {30, 0}}, {{0, 0}, {30, 0}}},
        {"a point within 8 of its predecessor goes although it turns", {{0, 0}, {40, 0}, {45, 6}, {40, 40}},
         {{0, 0}, {40, 0}, {40, 40}}},
        {"doubling back loses the turning point", {{0, 0}, {40, 0}, {10, 0}}, {{0, 0}, {10, 0}}},
        {"a right angle survives", {{0, 0}, {40, 0}, {40, 40}}, {{0, 0}, {40, 0}, {40, 40}}},
        {"a bend of 8.5 degrees survives", {{0, 0}, {40, 0}, {80, 12}}, {{0, 0}, {40, 0}, {80, 12}}},
        {"a bend of 7.1 degrees goes", {{0, 0}, {40, 0}, {80, 10}}, {{0, 0}, {80, 10}}},
    };
    for (const auto& c : cases) {
        Ref<MScribble> line = freehandLine(c.points);
        Ref<MBezier> curve = Graphic::make<MBezier>();
        // On success the curve returns itself, which tells a fit from the null given for a line of
        // one point.
        ASSERT_EQ(curve->interpolateBezierFrom(*line), curve.get()) << c.what;
        EXPECT_EQ(fittedAnchors(*curve), c.anchors) << c.what;
        EXPECT_EQ(curve->translation(), NSMakePoint(100, 200)) << c.what;
        EXPECT_EQ(curve->userPathOps()[0], MPoly::MoveTo) << c.what;
    }
}

// Two points: the controls stand at one and two thirds of the segment, and the end controls mirror them.
TEST_F(FreehandFitTest, TwoPointsFitOneStraightSegment)
{
    Ref<MScribble> line = freehandLine({{0, 0}, {30, 15}});
    Ref<MBezier> curve = Graphic::make<MBezier>();
    ASSERT_TRUE(curve->interpolateBezierFrom(*line));
    ASSERT_EQ(curve->length(), 1);
    EXPECT_EQ(curve->outgoing(0), NSMakePoint(10, 5));
    EXPECT_EQ(curve->incoming(1), NSMakePoint(20, 10));
    // Mirrored about the anchor: (10, 5) seen through (0, 0) is (-10, -5), and (20, 10) seen
    // through (30, 15) is (40, 20).
    EXPECT_EQ(curve->incoming(0), NSMakePoint(-10, -5));
    EXPECT_EQ(curve->outgoing(1), NSMakePoint(40, 20));

    float c[4];
    // The controls belong to the segment between the two middle points. Each lies a sixth of the
    // distance between its anchor's neighbours away from the anchor: the first x is 10 plus (20 -
    // 0) / 6, the second 20 minus (30 - 10) / 6.
    ToBezier({0, 0}, {10, 0}, {20, 10}, {30, 30}, c, c + 1, c + 2, c + 3);
    EXPECT_FLOAT_EQ(c[0], 10 + 20.0f / 6);
    EXPECT_FLOAT_EQ(c[1], 10.0f / 6);
    EXPECT_FLOAT_EQ(c[2], 20 - 20.0f / 6);
    EXPECT_FLOAT_EQ(c[3], 10 - 30.0f / 6);
}

TEST_F(FreehandFitTest, ALineOfOnePointHasNoFit)
{
    Ref<MScribble> dot = freehandLine({{0, 0}});
    Ref<MBezier> curve = Graphic::make<MBezier>();
    EXPECT_EQ(curve->interpolateBezierFrom(*dot), nullptr);
    EXPECT_EQ(curve->length(), 0);
}

// The heap removes the same points, in the same order of preference, as a scan of the whole list would:
// a wobbly stroke on whole coordinates has many equal bends.
TEST_F(FreehandFitTest, TheHeapChoosesAsAScanWould)
{
    // The points are 9 apart in x, so none starts within 8 of its predecessor. A wobble that
    // repeats every five points, a step of 20 every fifty and a spike at every seventeenth give
    // both equal bends and sharp ones.
    std::vector<NSPoint> points;
    for (int i = 0; i < 400; ++i)
        points.push_back(NSMakePoint(float(9 * i), float((i * 7) % 5 * 3 + (i / 50) * 20 + (i % 17 == 0 ? 30 : 0))));
    PointThinning list(points);
    MBezier::reduceList(list);
    const std::vector<NSPoint> expected = thinnedByScanning(points);
    EXPECT_EQ(list.keptPoints(), expected);
    // Guards against an empty agreement: some points must go and more than ten must stay.
    EXPECT_GT(expected.size(), 10u);
    EXPECT_LT(expected.size(), points.size());
}

TEST_F(FreehandFitTest, APolylineConvertsToItsFittedCurveWithItsAttributes)
{
    Ref<MScribble> line = freehandLine({{0, 0}, {40, 0}, {40, 40}});
    const float width = 3;
    line->setLineWidth(&width);
    Ref<MBezier> curve = Graphic::make<MBezier>();
    ASSERT_TRUE(curve->initFromGraphic(line.get()));
    EXPECT_EQ(fittedAnchors(*curve), (std::vector<NSPoint>{{0, 0}, {40, 0}, {40, 40}}));
    EXPECT_EQ(curve->lineWidth(), 3);

    Ref<Graphic> smooth = line->smoothAndReplace();
    ASSERT_TRUE(smooth && smooth->isa() == &MBezier::staticClass());
    EXPECT_EQ(smooth->lineWidth(), 3);
    EXPECT_TRUE(smooth->isSelected());
    // One point cannot be fitted, so what comes back is still a freehand line.
    EXPECT_EQ(freehandLine({{0, 0}})->smoothAndReplace()->isa(), &MScribble::staticClass());
}

TEST_F(FreehandFitTest, AFreehandLineReadsBackAsOne)
{
    Ref<MScribble> line = freehandLine({{0, 0}, {40, 0}, {40, 40}});
    const QByteArray bytes = Archiver::archivedDataWithRootObject(line.get());
    Ref<MScribble> read = refCast<MScribble>(Unarchiver::unarchiveObjectWithData(bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(fittedAnchors(*read), fittedAnchors(*line));
    // The bytes are compared from the copy onward: archiving it, reading that and archiving again
    // must change nothing.
    const QByteArray again = Archiver::archivedDataWithRootObject(read.get());
    EXPECT_EQ(Archiver::archivedDataWithRootObject(Unarchiver::unarchiveObjectWithData(again).get()), again);
}

}
