/*
 * Drives freehand strokes and polygons through scripted mouse events and checks the points,
 * bounds, archives and drawing that result. A test queues the events and then runs the shape's
 * create, which consumes them and reports whether the shape is worth keeping. Drawing is checked
 * in two ways: as pixels in an image, or as a list of recorded operators. The polygon tests extend
 * the same fixture and share its event queue, so a leftover event can reach the next shape.
 */
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "tests/support/KnobFakePageView.h"
#include "tests/support/ScriptedEvents.h"
#include "graphics/shapes/Polygon.h"
#include "graphics/shapes/Scribble.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <gtest/gtest.h>
#include <QImage>
#include <cmath>

namespace {

class ScribbleTest : public ::testing::Test {
protected:
    // A freehand stroke as a page creates it, the drags 0.01 seconds apart.
    bool drawFreehand(Scribble& g, NSPoint from, const std::vector<NSPoint>& through)
    {
        return events.createBy(g, view, from, through, 0, 0.01);
    }
    // A zig-zag of n points after the first, inside a 100 x 50 box from (10, 20).
    static std::vector<NSPoint> zigzag(int n)
    {
        // Odd points lie at y 70 and even ones at y 20, and the last x is 110. The stroke must
        // start at (10, 20) itself for its bounds to be the full box.
        std::vector<NSPoint> points;
        for (int i = 1; i <= n; ++i)
            points.push_back(NSMakePoint(10 + 100.0f * i / n, 20 + (i % 2 ? 50.0f : 0.0f)));
        return points;
    }

    // Members are built in this order and destroyed in reverse, so the services exist before the
    // view and outlive it.
    FakeApplicationServices services;
    KnobFakePageView view;
    ScriptedEvents events;
};

// The x extent of the dark pixels in a row band, page y up.
std::pair<int, int> inkExtent(const QImage& image)
{
    // The limits start crossed. An image without ink therefore returns its width and -1, which
    // cannot pass for a real extent.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

QImage rendered(Graphic& g)
{
    // The image is wide enough for a stroke reaching x 210, the widest one drawn here.
    QImage image(260, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    RasterDrawContext context(image, RasterDrawContext::imageBaseMatrix(image));
    // The draw call takes no context, so the focus has to be held while it runs.
    DrawContext::Focus focus(context);
    g.draw(NSRect());
    return image;
}

TEST_F(ScribbleTest, AFreehandStrokeKeepsEveryPointGrowsItsStorageInChunksAndArchivesThemAll)
{
    Ref<Scribble> g = Graphic::make<Scribble>();
    // The press and 199 drags make 200 points, but length counts the ones after the first. The
    // operators need 200 entries, so storage in steps of 64 holds at least 256. The box is kept as
    // two corners, hence 110 and 70 where the bounds have width 100 and height 50; their ratio is
    // 2.
    const std::vector<NSPoint> through = zigzag(199);
    ASSERT_TRUE(drawFreehand(*g, NSMakePoint(10, 20), through));
    ASSERT_EQ(g->length(), 199);
    EXPECT_GE(g->userPathOps().size(), 200u);
    EXPECT_EQ(g->userPathOps().size() % Scribble::ChunkPoints, 0u) << "storage grows 64 points at a time";
    EXPECT_EQ(g->bounds(), NSMakeRect(10, 20, 100, 50));
    EXPECT_EQ(g->bbox(), (Scribble::BBox{10, 20, 110, 70}));
    EXPECT_FLOAT_EQ(g->naturalAspectRatio(), 2);

    // Reading back drops the spare room: one moveto and 199 rlineto make exactly 200 operators.
    // Archiving the copy again must give identical bytes, so the spare room of the original cannot
    // have reached the stream.
    Ref<Scribble> read = refCast<Scribble>(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(g.get())));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->length(), 199);
    EXPECT_EQ(read->absolutePoints(), g->absolutePoints());
    ASSERT_EQ(read->userPathOps().size(), 200u) << "exactly length + 1 operators";
    EXPECT_EQ(read->userPathOps()[0], 1) << "moveto";
    EXPECT_EQ(std::count(read->userPathOps().begin(), read->userPathOps().end(), 4), 199) << "rlineto";
    EXPECT_EQ(Archiver::archivedDataWithRootObject(read.get()), Archiver::archivedDataWithRootObject(g.get()));
}

TEST_F(ScribbleTest, AStillMouseMakesNoStrokeAndRepeatedPointsAreRecordedOnce)
{
    Ref<Scribble> still = Graphic::make<Scribble>();
    EXPECT_FALSE(drawFreehand(*still, NSMakePoint(10, 20), {NSMakePoint(10, 20), NSMakePoint(10, 20)}));
    EXPECT_EQ(still->length(), 0);

    Ref<Scribble> g = Graphic::make<Scribble>();
    // Three drags, one of them a repeat, leave two points after the first.
    ASSERT_TRUE(drawFreehand(*g, NSMakePoint(0, 0), {NSMakePoint(20, 10), NSMakePoint(20, 10), NSMakePoint(40, 30)}));
    EXPECT_EQ(g->length(), 2);
}

TEST_F(ScribbleTest, AStrokeResizedToTwiceItsWidthDrawsTwiceAsWide)
{
    Ref<Scribble> g = Graphic::make<Scribble>();
    ASSERT_TRUE(drawFreehand(*g, NSMakePoint(10, 20), zigzag(8)));
    // A hairline, so that no join reaches past the points, and no selection knobs.
    const float hairline = 0;
    g->setLineWidth(&hairline);
    g->deselect();
    const std::pair<int, int> narrow = inkExtent(rendered(*g));
    // Only the bounds change, from 100 to 200 wide. The recorded points are mapped into them while
    // drawing, so the ink should run from 10 to 210. The tolerances allow for pixel rounding at
    // the ends.
    g->setBounds(NSMakeRect(10, 20, 200, 50));
    const std::pair<int, int> wide = inkExtent(rendered(*g));
    EXPECT_NEAR(narrow.second - narrow.first, 100, 2);
    EXPECT_NEAR(wide.second - wide.first, 200, 2);
    EXPECT_NEAR(wide.first, narrow.first, 1) << "the left edge stays";
}

// A straight stroke has a span of 0: that axis maps with scale 1 and its natural ratio is 0, so nothing
// becomes infinite.
TEST_F(ScribbleTest, AZeroSpanMapsWithScaleOne)
{
    Ref<Scribble> flat = Graphic::make<Scribble>();
    // Creation reports failure, yet the points stay in the shape, which the rest of the test uses.
    ASSERT_FALSE(drawFreehand(*flat, NSMakePoint(10, 20), {NSMakePoint(50, 20), NSMakePoint(90, 20)}))
        << "too thin to keep";
    EXPECT_FLOAT_EQ(flat->naturalAspectRatio(), 0);
    // The x span is 80 and so is the new width, so sx is a true 1. The y span is 0, and dividing
    // the height 30 by it would give infinity; sy must be 1 instead.
    flat->setBounds(NSMakeRect(10, 20, 80, 30));
    const Scribble::Mapping m = flat->mapping();
    EXPECT_FLOAT_EQ(m.sx, 1);
    EXPECT_FLOAT_EQ(m.sy, 1);
    for (NSPoint p : flat->pointsInBounds())
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(ScribbleTest, AFilledFramedStrokeIsOutlinedInBlackAndArrowHeadsPointAlongTheStroke)
{
    Ref<Scribble> g = Graphic::make<Scribble>();
    ASSERT_TRUE(drawFreehand(*g, NSMakePoint(0, 0), {NSMakePoint(50, 50), NSMakePoint(100, 0)}));
    // The border is red, but with both a fill and a frame the outline has to come out in black.
    g->changeBorderColor(Color::calibratedRGB(1, 0, 0));
    g->setFill(2);
    g->setFramed(true);
    {
        RecordingDrawContext context(true);
        DrawContext::Focus focus(context);
        g->draw();
        const QStringList ops = context.lines();
        // A missing operator has index -1. Requiring the fill at 0 or later and the others in
        // rising order therefore also proves that all three are there.
        const int fill = int(ops.indexOf("fill")), black = int(ops.indexOf("setgray 0")), stroke = int(ops.indexOf("stroke"));
        EXPECT_TRUE(fill >= 0 && fill < black && black < stroke) << ops.join(" | ").toStdString();
    }
    g->setFill(0);
    // Value 3 puts a head at both ends. The stroke leaves the start at 45 degrees, so the head
    // there points back, at 45 - 180 = -135. It arrives at the end going down to the right, at
    // -45.
    g->setLineArrow(3);
    RecordingDrawContext context(true);
    DrawContext::Focus focus(context);
    g->draw();
    QStringList heads;
    for (const QString& op : context.lines())
        if (op.startsWith("arrow"))
            heads << op;
    ASSERT_EQ(heads.size(), 2) << context.lines().join(" | ").toStdString();
    EXPECT_TRUE(heads[0].startsWith("arrow -135")) << heads[0].toStdString();
    EXPECT_TRUE(heads[1].startsWith("arrow -45")) << heads[1].toStdString();
}

TEST_F(ScribbleTest, DamagedPointCountsAreRefusedBeforeAnythingIsAllocated)
{
    Ref<Graphic> part = Graphic::make<Graphic>();
    // A negative count, a huge one, and a believable one that is still too large: only four floats
    // follow, fewer than five points need.
    for (int length : {-1, 1 << 30, 5}) {
        const QByteArray data = ArchivedRows::archive(Scribble::staticClass(), [&](Archiver& a) {
            // The qualified call writes just the base part, as a real stroke's archive has it, so
            // the reader gets as far as the damaged count.
            part->Graphic::encodeWithCoder(a);
            a.encodeValues("iffff", length, 0.0f, 0.0f, 10.0f, 10.0f);
            for (int i = 0; i < 4; ++i)
                a.encodeValues("f", 1.0f);
        });
        EXPECT_THROW(Unarchiver::unarchiveObjectWithData(data), Exception) << length;
    }
}

// Polygons: scripted clicks after the press that made the graphic. Each corner is a press and a release.
class PolygonTest : public ScribbleTest {
protected:
    static constexpr NSPoint Elsewhere = {300, 300};
    // A click at Elsewhere lands in another window.
    void corner(NSPoint p, unsigned flags = 0, int clicks = 1)
    {
        // Times must keep rising through the script, so each click comes 0.1 seconds after the one
        // before, and its release 0.01 later.
        time_ += 0.1;
        const int window = p == Elsewhere ? 7 : 0;
        events.script.mouse(NSLeftMouseDown, window, p, time_, flags, clicks);
        events.script.mouse(NSLeftMouseUp, window, p, time_ + 0.01, flags, clicks);
    }
    // The press at from with a drag to the first corner, then the clicks.
    bool drawPolygon(Polygon& g, NSPoint from, NSPoint firstCorner, const std::vector<NSPoint>& clicks,
                     unsigned flags = 0)
    {
        // Everything after the press is queued before create runs, because create takes the events
        // itself until the polygon ends. The press is handed over directly. The flags go on the
        // press, the drag and its release; the later clicks carry none.
        events.script.mouse(NSLeftMouseDragged, 0, firstCorner, 0.01, flags);
        events.script.mouse(NSLeftMouseUp, 0, firstCorner, 0.02, flags);
        time_ = 0.02;
        for (NSPoint p : clicks)
            corner(p);
        view.graphic = &g;
        return g.create(events.press(from, flags).get(), &view);
    }
    double time_ = 0;
};

TEST_F(PolygonTest, AClickWithinTheGridSpacingOfTheFirstCornerClosesIt)
{
    Ref<Polygon> g = Graphic::make<Polygon>();
    // The last click is 3 and 2 units away from the first corner, near enough on both axes. It is
    // not kept as a point: the first corner is repeated instead, giving four points, and the
    // bounds do not reach down to -2.
    ASSERT_TRUE(drawPolygon(*g, NSMakePoint(0, 0), NSMakePoint(100, 0), {NSMakePoint(100, 100), NSMakePoint(3, -2)}));
    const std::vector<NSPoint> corners = g->absolutePoints();
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(corners[1], NSMakePoint(100, 0));
    EXPECT_EQ(corners[2], NSMakePoint(100, 100));
    EXPECT_EQ(corners.back(), corners.front()) << "closed on the first corner";
    EXPECT_EQ(g->userPathOps().size(), 4u) << "the storage shrinks to the points";
    EXPECT_EQ(g->bounds(), NSMakeRect(0, 0, 100, 100));
}

TEST_F(PolygonTest, HowAPolygonEnds)
{
    const NSPoint outside = Elsewhere;
    // Without Alternate an ending click closes the shape by repeating the first corner; with it
    // the line stays open. Either way two segments are the minimum. The point (3, 50) is near the
    // first corner in x but 50 away in y, so it counts as a corner.
    const struct {
        const char* what;
        std::vector<NSPoint> clicks;
        unsigned flags;
        bool made;
        std::vector<NSPoint> corners;
    } cases[] = {
        {"one segment closed at once is refused", {NSMakePoint(2, 2)}, 0, false, {}},
        {"near the first corner in x only: a corner, then a click outside closes it",
         {NSMakePoint(100, 100), NSMakePoint(3, 50), outside}, 0, true,
         {NSMakePoint(0, 0), NSMakePoint(100, 0), NSMakePoint(100, 100), NSMakePoint(3, 50), NSMakePoint(0, 0)}},
        {"Alternate: an open polyline of two segments", {NSMakePoint(100, 100), outside}, NSAlternateKeyMask, true,
         {NSMakePoint(0, 0), NSMakePoint(100, 0), NSMakePoint(100, 100)}},
        {"Alternate: one segment is too few", {outside}, NSAlternateKeyMask, false, {}},
    };
    for (const auto& c : cases) {
        // A click outside is put back in the queue when it ends a polygon. Without the reset the
        // next case would meet it before its own events.
        EventQueue::shared().reset();
        Ref<Polygon> g = Graphic::make<Polygon>();
        EXPECT_EQ(drawPolygon(*g, NSMakePoint(0, 0), NSMakePoint(100, 0), c.clicks, c.flags), c.made) << c.what;
        if (c.made) {
            EXPECT_EQ(g->absolutePoints(), c.corners) << c.what;
        } else {
            EXPECT_TRUE(g->points().empty()) << c.what << ": the points are released";
        }
    }
}

// The click that ended the polygon goes back to the queue, first, to be handled as an ordinary click.
TEST_F(PolygonTest, AClickInAnotherWindowEndsThePolygonAndIsHandledAfterwards)
{
    Ref<Polygon> g = Graphic::make<Polygon>();
    g->setLineArrow(3);
    ASSERT_TRUE(drawPolygon(*g, NSMakePoint(0, 0), NSMakePoint(100, 0), {NSMakePoint(100, 100), Elsewhere}, NSAlternateKeyMask));
    EXPECT_EQ(g->lineArrow(), 3) << "the end arrow is back once the polygon is made";
    // The earlier presses were used up as corners, so the first one left must be the click that
    // ended the polygon, with its window number intact.
    Ref<Event> next = EventQueue::shared().nextEvent(NSLeftMouseDownMask);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->locationInWindow(), Elsewhere);
    EXPECT_EQ(next->windowNumber(), 7);
}

}
