/*
 * Tests point paths from creation to archive: polylines, Bezier paths and poly-splines are drawn
 * with scripted mouse events, edited by knob or as a whole, converted, joined, split, drawn and
 * read back. Points are stored as a flat float array relative to the path's translation, two
 * floats a point in a polyline and six in a Bezier path (incoming control, anchor, outgoing
 * control), with one operator byte a point. The helpers at the top build such paths and read them
 * back as points, so the expectations can be written in path or page coordinates. Tests that draw
 * several paths reset the shared event queue between them.
 */
#include "effects/paths/MBezier.h"
#include "effects/shapes/MCircle.h"
#include "effects/paths/MPolyBez.h"
#include "effects/paths/MPolyLine.h"
#include "effects/paths/PointOp.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/KnobFakePageView.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "tests/support/ScriptedEvents.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {

// Collects the anchors in path coordinates. length() is the index of the last point rather than
// the number of points, hence the inclusive loop.
std::vector<NSPoint> anchorsOf(const MPoly& path)
{
    std::vector<NSPoint> anchors;
    for (int i = 0; i <= path.length(); ++i)
        anchors.push_back(path.anchor(i));
    return anchors;
}

// Gives the anchors on the page, so that paths with different origins can be compared.
std::vector<NSPoint> pagePointsOf(const MPoly& path)
{
    std::vector<NSPoint> points;
    for (NSPoint p : anchorsOf(path))
        points.push_back(path.convertPointToView(p));
    return points;
}

// Copies the operators of the points in use and stops there, since the operator array may have
// room for more. In the expected lists 1 is a moveto, 3 a line and 5 a curve.
std::vector<int> opsOf(const MPoly& path)
{
    return std::vector<int>(path.userPathOps().begin(), path.userPathOps().begin() + path.length() + 1);
}

// A polyline through the points, in page coordinates, with its origin at the first.
Ref<MPolyLine> polyline(const std::vector<NSPoint>& points)
{
    // The list must not be empty, as the first point becomes the translation. Points (100, 100)
    // and (150, 100) are stored as 0, 0, 50, 0.
    Ref<MPolyLine> line = Graphic::make<MPolyLine>();
    std::vector<float> floats;
    for (NSPoint p : points)
        floats.insert(floats.end(), {p.x - points[0].x, p.y - points[0].y});
    line->setTranslation(points[0]);
    // setLength takes the index of the last point, so three points pass 2, along with six floats
    // and three operators.
    line->setLength(int(points.size()) - 1, floats, std::vector<std::uint8_t>(points.size(), MPoly::LineTo));
    return line;
}

// A Bezier path of the given class through the anchors, each with its controls on it.
template <class T>
Ref<T> bezier(const std::vector<NSPoint>& anchors, std::vector<std::uint8_t> ops = {})
{
    Ref<T> path = Graphic::make<T>();
    std::vector<float> floats;
    // An anchor is written three times, as incoming control, anchor and outgoing control, so
    // curves through these points start out straight.
    for (NSPoint p : anchors)
        floats.insert(floats.end(), {p.x, p.y, p.x, p.y, p.x, p.y});
    if (ops.empty())
        ops.assign(anchors.size(), MPoly::CurveTo);
    path->setLength(int(anchors.size()) - 1, floats, ops);
    return path;
}

// A Bezier path of the given class from its floats: incoming control, anchor, outgoing control per point.
template <class T>
Ref<T> withPoints(std::vector<float> floats)
{
    Ref<T> path = Graphic::make<T>();
    // Six floats make a point: twelve floats give two points and a length of 1. A remainder would
    // be dropped by the division.
    const int points = int(floats.size() / 6);
    path->setLength(points - 1, floats, std::vector<std::uint8_t>(std::size_t(points), MPoly::CurveTo));
    return path;
}

// Holds what path creation and dragging need: settings, application services with an adjustable
// zoom, a page view that records its calls, and a script of events. Centre marks are switched off.
class PointPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.set("DrawCenterMarks", "no");
    }

    // One press and release after the first. Equal points make a click in place, and clicks = 2
    // marks the second press of a double click.
    struct Step {
        NSPoint press;
        NSPoint release;
        int clicks = 1;
    };
    // The press that makes the path at start with a drag to the first release, then each step as a press,
    // a drag to its release point when it differs, and the release.
    bool draw(MPoly& path, NSPoint start, NSPoint firstRelease, const std::vector<Step>& steps)
    {
        // The time rises by 0.01 before an event is scripted, so the events carry times in the
        // order they are to be read.
        double t = 0.01;
        if (!(firstRelease == start))
            events.script.mouse(NSLeftMouseDragged, 0, firstRelease, t += 0.01);
        events.script.mouse(NSLeftMouseUp, 0, firstRelease, t += 0.01);
        for (const Step& s : steps) {
            events.script.mouse(NSLeftMouseDown, 0, s.press, t += 0.01, 0, s.clicks);
            if (!(s.release == s.press))
                events.script.mouse(NSLeftMouseDragged, 0, s.release, t += 0.01, 0, s.clicks);
            events.script.mouse(NSLeftMouseUp, 0, s.release, t += 0.01, 0, s.clicks);
        }
        // The events are scripted before this call because create reads them itself until the path
        // is finished. The view needs the graphic by then as well, and the result tells whether a
        // path was made.
        view.graphic = &path;
        return path.create(events.press(start).get(), &view);
    }

    TestSettings settings;
    FakeApplicationServices services;
    KnobFakePageView view;
    ScriptedEvents events;
};

// ---- Creation

TEST_F(PointPathTest, APolylineIsDrawnClickByClick)
{
    // In the double click case the first press at (60, 60) adds the point and the second, with a
    // click count of 2, ends the path without adding it again. In the last case (14, 13) is 4 and
    // 3 units from the start at (10, 10), near enough to close the path.
    const struct {
        const char* what;
        NSPoint firstRelease;
        std::vector<Step> steps;
        bool made;
        std::vector<NSPoint> points;
        bool closed;
    } cases[] = {
        {"one click closes at once with one point and leaves nothing", {10, 10}, {}, false, {}, false},
        {"press, drag, release, double click elsewhere: the first click of the double click stays",
         {60, 10}, {{{60, 60}, {60, 60}}, {{60, 60}, {60, 60}, 2}}, true, {{10, 10}, {60, 10}, {60, 60}}, false},
        {"a release within a grid spacing of the start closes without that point",
         {60, 10}, {{{60, 60}, {60, 60}}, {{14, 13}, {14, 13}}}, true, {{10, 10}, {60, 10}, {60, 60}}, true},
    };
    for (const auto& c : cases) {
        // The queue is shared by the whole process, so events left unread by one case would be
        // taken by the next.
        EventQueue::shared().reset();
        Ref<MPolyLine> line = Graphic::make<MPolyLine>();
        EXPECT_EQ(draw(*line, NSMakePoint(10, 10), c.firstRelease, c.steps), c.made) << c.what;
        if (!c.made) {
            // A path that was not made must not keep the point of its only click.
            EXPECT_TRUE(line->points().empty()) << c.what;
            continue;
        }
        EXPECT_EQ(pagePointsOf(*line), c.points) << c.what;
        EXPECT_EQ(line->closePath(), c.closed) << c.what;
        EXPECT_EQ(line->room(), line->length() + 1) << c.what << ": the storage shrinks to the points";
    }
}

// The point being placed is written at length + 1, so the storage must grow before it is, not when the
// count reaches a multiple of 64: the 65th point of a polyline lay past the array.
TEST_F(PointPathTest, LongPathsGrowTheirStorageBeforeEachPointIsWritten)
{
    std::vector<Step> clicks;
    // Gives 199 clicks for i from 1 to 199, with y going between 20 and 50 so that neighbours stay
    // apart. The last is at (299, 50), as 199 is odd.
    for (int i = 1; i < 200; ++i) {
        const NSPoint p = NSMakePoint(float(100 + i), float(20 + (i % 2) * 30));
        clicks.push_back({p, p});
    }
    // A double click arrives as two presses at one place, the first with a count of 1 and the
    // second with 2.
    clicks.push_back({NSMakePoint(400, 400), NSMakePoint(400, 400)});
    clicks.push_back({NSMakePoint(400, 400), NSMakePoint(400, 400), 2});

    Ref<MPolyLine> line = Graphic::make<MPolyLine>();
    ASSERT_TRUE(draw(*line, NSMakePoint(20, 20), NSMakePoint(100, 50), clicks));
    EXPECT_EQ(line->length(), 201) << "the start, the first release, 199 clicks and the double click's first";
    // Anchors are relative to the start at (20, 20), so the click at (400, 400) is stored as (380,
    // 380).
    EXPECT_EQ(line->anchor(201), NSMakePoint(400 - 20, 400 - 20));

    EventQueue::shared().reset();
    Ref<MPolyBez> spline = Graphic::make<MPolyBez>();
    // Unlike a polyline, a poly-spline goes on after a first release in place. The start is then
    // point 0 and the 199 clicks are points 1 to 199, with the last at (299, 50) on the page.
    ASSERT_TRUE(draw(*spline, NSMakePoint(20, 20), NSMakePoint(20, 20), clicks));
    EXPECT_EQ(spline->length(), 199) << "the double click drops the point of its first click";
    EXPECT_EQ(spline->anchor(199), NSMakePoint(299 - 20, 50 - 20));
}

TEST_F(PointPathTest, APolySplineDragShorterThanFourUnitsMakesACorner)
{
    Ref<MPolyBez> spline = Graphic::make<MPolyBez>();
    ASSERT_TRUE(draw(*spline, NSMakePoint(10, 10), NSMakePoint(10, 10),
                     {{{60, 10}, {63, 13}}, {{60, 60}, {80, 60}}, {{0, 100}, {0, 100}}, {{0, 100}, {0, 100}, 2}}));
    // The first drag moves 3 units each way and leaves a line point, while the drag of 20 units
    // makes a curve point. The double click at (0, 100) ends the path and adds nothing.
    EXPECT_EQ(opsOf(*spline), (std::vector<int>{1, 3, 5}));
    // The path starts at (10, 10), so the release at (80, 60) is stored as (70, 50). Mirrored
    // through the anchor (50, 50) this gives 2 * 50 - 70 = 30 for the incoming x.
    EXPECT_EQ(spline->outgoing(2), NSMakePoint(70, 50)) << "the drag pulls the outgoing control";
    EXPECT_EQ(spline->incoming(2), NSMakePoint(30, 50)) << "and mirrors the incoming one through the anchor";
}

// Corners placed by clicks alone show as they are placed, not only once a drag follows: each release
// repaints the area drawn over and draws the path made so far.
TEST_F(PointPathTest, PointsPlacedByClicksShowAsTheyArePlaced)
{
    for (bool spline : {false, true}) {
        EventQueue::shared().reset();
        // The view outlives the pass, so its calls are cleared to count the repaints of this path
        // alone.
        view.calls.clear();
        RecordingDrawContext ctx(true);
        DrawContext::Focus focus(ctx);
        // Both branches are converted to Ref<MPoly>, since the conditional operator needs a common
        // type for the two kinds of path.
        Ref<MPoly> path = spline ? Ref<MPoly>(Graphic::make<MPolyBez>()) : Ref<MPoly>(Graphic::make<MPolyLine>());
        // A first release in place closes at once, so the first corner is dragged; the rest are clicks.
        ASSERT_TRUE(draw(*path, NSMakePoint(10, 10), NSMakePoint(60, 10),
                         {{{60, 60}, {60, 60}}, {{0, 100}, {0, 100}}, {{0, 100}, {0, 100}, 2}}));
        EXPECT_GE(view.calls.count(QStringLiteral("drawRect")), 3) << "a repaint after each release";
        // A stroke may be recorded as the short operator s or as a line that begins with stroke,
        // and both are counted.
        int strokes = 0;
        for (const QString& line : ctx.lines())
            strokes += line == QLatin1String("s") || line.startsWith(QLatin1String("stroke")) ? 1 : 0;
        // The path as it starts, as its first corner is dragged, and once after each of the two clicks.
        EXPECT_GE(strokes, 4) << (spline ? "poly-spline" : "polyline") << ": the path is drawn after each release\n"
                              << ctx.lines().join(QLatin1Char('\n')).toStdString();
    }
}

// ---- Knobs and dragging

TEST_F(PointPathTest, TheKnobTestSelectsTheEarlierOfTwoNearPointsAndADragMovesThatPointAlone)
{
    services.zoomFactor = 2;
    Ref<MPolyLine> line = polyline({{100, 100}, {150, 100}, {151, 101}, {200, 150}});
    line->select();
    // The press is half a unit from point 1 and from point 2 along both axes, so both are in reach
    // and the lower index wins.
    EXPECT_EQ(line->checkIfKnobHit(NSMakePoint(150.5f, 100.5f)), 3) << "point 1 (code 2i + 1), not point 2";
    // The nearest point is (151, 101), 2 units off along both axes, which is more than 1.5.
    EXPECT_EQ(line->checkIfKnobHit(NSMakePoint(153, 103)), 0) << "3 / zoom is 1.5 units";
    EXPECT_EQ(line->activePoint(), 3) << "a miss keeps the selection";

    line->moveCorner(3, NSMakePoint(150, 40), false);
    EXPECT_EQ(line->anchor(1), NSMakePoint(50, -60));
    EXPECT_EQ(line->anchor(2), NSMakePoint(51, 1));
    // The moved point is now at y = -60 and the highest one still at 50, which makes the height
    // 110. The width stays 100, from point 0 to point 3.
    EXPECT_EQ(line->drawRect(), NSMakeRect(0, -60, 100, 110)) << "the box widens by the moved point only";
}

// The drag loop moves the point it was started on, with the path drawn in outline meanwhile.
TEST_F(PointPathTest, ADragMovesTheSelectedPointAndKeepsItSelected)
{
    Ref<MPolyLine> line = polyline({{100, 100}, {150, 100}, {200, 150}});
    line->select();
    const int code = line->knobHit(NSMakePoint(150, 100));
    ASSERT_EQ(code, 3);
    // Scripted ahead of resize, which runs its own loop and reads events up to the mouse-up.
    events.script.mouse(NSLeftMouseDragged, 0, NSMakePoint(160, 50), 0.01);
    events.script.mouse(NSLeftMouseDragged, 0, NSMakePoint(170, 40), 0.02);
    events.script.mouse(NSLeftMouseUp, 0, NSMakePoint(170, 40), 0.03);
    view.graphic = line.get();
    line->resize(Event::mouseEventWithType(NSLeftMouseDown, NSMakePoint(150, 100), 0, 0, 0, 1).get(), code, &view);
    // The point ends at the last position, (170, 40). The first drag to (160, 50) must leave no
    // trace, and the neighbours stay where they were.
    EXPECT_EQ(pagePointsOf(*line), (std::vector<NSPoint>{{100, 100}, {170, 40}, {200, 150}}));
    EXPECT_EQ(view.drawStatusInDrawRect, 1) << "the page is repainted under the outline while dragging";
    // DrawStatus is shared by all graphics, so a value left over from the drag would affect
    // whatever is drawn next.
    EXPECT_EQ(Graphic::DrawStatus, 0);
    EXPECT_TRUE(line->isSelected());
    EXPECT_EQ(line->activePoint(), 3);
    // The moved point is now the lowest, and the bounds lie below it by the outline width, taken
    // as at least 1 and rounded up.
    EXPECT_EQ(line->bounds().origin.y, 40 - std::ceil(std::max(line->outWidth(), 1.0f)));
}

TEST_F(PointPathTest, DraggingAControlTurnsItsPartnerOppositeWithItsOwnLength)
{
    Ref<MBezier> path = bezier<MBezier>({{0, 0}, {100, 0}});
    // Index 8 is 6 * 1 + 2, the anchor of point 1. The four floats are its incoming and outgoing
    // controls, which puts both 10 units from the anchor at (100, 0).
    path->movePoints(std::vector<float>{90, 0, 110, 0}.data(), 8);
    path->setActivePoint(8);
    ASSERT_EQ(path->checkIfKnobHit(NSMakePoint(111, 1)), 8) << "the outgoing control of the selected point";
    ASSERT_EQ(path->whichPortion(), 2);
    // The cases run on one path, one after the other. The partner keeps its length of 10 however
    // far the dragged control goes: at (130, 0) the dragged one is 30 away, yet the partner
    // returns to (90, 0).
    const struct {
        NSPoint to;
        NSPoint partner;
    } cases[] = {
        {{100, 30}, {100, -10}},   // straight above: the partner straight below at its length
        {{130, 0}, {90, 0}},       // along the line
        {{103.9f, 3.9f}, {93, -7}} // floor(0.5 + 10) = 10 at 45 degrees: 7.07 rounded to 7
    };
    for (const auto& c : cases) {
        path->moveCorner(8, c.to, false);
        EXPECT_EQ(path->incoming(1), c.partner) << c.to.x << ", " << c.to.y;
    }
}

// Indices come from undo records and scripts: only whole points of the array are read or written.
TEST_F(PointPathTest, PointIndicesOutsideTheArrayAreLeftAlone)
{
    Ref<MPolyLine> line = polyline({{0, 0}, {10, 0}, {10, 10}});
    Ref<MBezier> path = bezier<MBezier>({{0, 0}, {10, 0}});
    // The polyline has six floats. At index 5 the x would still fit but the y would be float 6,
    // past the end, so the index must be refused like those wholly outside.
    for (int index : {-1, 5, 6, 7, 1000000}) {
        // The value (-7, -7) lies on no point of the path, so it shows whether the call wrote to
        // p.
        NSPoint p = NSMakePoint(-7, -7);
        line->getHotPointOfIndex(&p, index);
        EXPECT_EQ(p, NSMakePoint(-7, -7)) << index;
        line->movePoint(NSMakePoint(99, 99), index);
        EXPECT_EQ(anchorsOf(*line), (std::vector<NSPoint>{{0, 0}, {10, 0}, {10, 10}})) << index;
    }
    // An anchor index also needs the two floats before it and the three after it. With twelve
    // floats index 1 would put the incoming control at -1, and index 9 would put the outgoing y at
    // 12. The anchors themselves are at 2 and 8.
    for (int index : {-1, 0, 1, 9, 12, 1000000}) {
        path->movePoint(NSMakePoint(99, 99), index);
        path->movePoints(std::vector<float>{99, 99, 99, 99}.data(), index);
        EXPECT_EQ(path->points(), (std::vector<float>{0, 0, 0, 0, 0, 0, 10, 0, 10, 0, 10, 0})) << index;
    }
    // Code 5 is 2 * 2 + 1, point 2, whose x is float 4. The index starts at -2 so that a call that
    // leaves it alone would be noticed.
    line->setActivePoint(5);
    NSPoint hot;
    int index = -2;
    line->getHotPointAndIndex(&hot, &index);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(hot, NSMakePoint(10, 10));
}

// ---- Whole-path edits

TEST_F(PointPathTest, SplitAndReverse)
{
    Ref<MPolyLine> line = polyline({{10, 10}, {20, 10}, {30, 20}, {40, 10}, {50, 30}});
    line->changeUseShadow(true);
    // Code 5 selects point 2 at (30, 20). The split happens there, so that point ends the first
    // part and starts the second.
    line->setActivePoint(5);
    QList<Ref<Graphic>> parts;
    ASSERT_TRUE(line->splitIntoList(&parts));
    ASSERT_EQ(parts.size(), 2);
    // The list keeps ownership, so these plain pointers are valid while parts lives.
    auto* first = static_cast<MPolyLine*>(parts[0].get());
    auto* second = static_cast<MPolyLine*>(parts[1].get());
    EXPECT_EQ(pagePointsOf(*first), (std::vector<NSPoint>{{10, 10}, {20, 10}, {30, 20}}));
    EXPECT_EQ(pagePointsOf(*second), (std::vector<NSPoint>{{30, 20}, {40, 10}, {50, 30}}));
    EXPECT_EQ(opsOf(*second), (std::vector<int>{1, 3, 3})) << "the second part starts with a moveto";
    EXPECT_TRUE(second->useShadow()) << "both parts keep the effects";
    EXPECT_EQ(line->length(), 4) << "the path split is left as it was";

    // The order turns round but the page positions stay, and the operators must again begin with a
    // moveto, not with the line that used to end the path.
    line->reversePath();
    EXPECT_EQ(pagePointsOf(*line), (std::vector<NSPoint>{{50, 30}, {40, 10}, {30, 20}, {20, 10}, {10, 10}}));
    EXPECT_EQ(opsOf(*line), (std::vector<int>{1, 3, 3, 3, 3}));
}

TEST_F(PointPathTest, TransformsChangeThePoints)
{
    Ref<MPolyLine> line = polyline({{10, 10}, {50, 10}, {50, 30}});
    line->changeUseMultiple(true);
    const NSPoint delta = NSMakePoint(3, -4);
    line->changeDeltaXandY(&delta);
    // Taken before any turn, so that the way to 90 degrees and back can be compared with it. The
    // test uses a tolerance because the points themselves are turned twice and pick up rounding
    // errors.
    const std::vector<float> before = line->points();
    line->setRotation(90);
    EXPECT_NE(line->points(), before);
    line->setRotation(0);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(line->points()[i], before[i], 1e-4) << i;
    // The offset of the copies turns with the path, so it too must come back to (3, -4).
    EXPECT_NEAR(line->deltaX(), 3, 1e-5);
    EXPECT_NEAR(line->deltaY(), -4, 1e-5);

    const std::vector<float> turned = line->points();
    // A scale of zero would flatten the path for good, and NaN or infinity would spoil its points.
    // Such values must change neither the points nor the stored scale.
    for (float unusable : {0.0f, NAN, INFINITY}) {
        line->changeXscaleAndYscale(unusable, unusable);
        line->scaleBy(&unusable);
        EXPECT_EQ(line->points(), turned) << unusable;
        EXPECT_EQ(line->xscale(), 1);
    }
    // The first two anchors are 40 apart, so a factor of 2 along x makes 80.
    line->changeXscaleAndYscale(2, 1);
    EXPECT_EQ(line->anchor(1).x - line->anchor(0).x, 80) << "the path doubles along its own x axis";
}

TEST_F(PointPathTest, MovesAreSnappedToDevicePixels)
{
    // At zoom 2 a device pixel is half a unit, and a move is rounded down to whole pixels: 0.3 is
    // 0.6 pixels and becomes 0, 0.6 is 1.2 pixels and becomes 0.5 units, and -0.3 is -0.6 pixels
    // and becomes -0.5 units.
    services.zoomFactor = 2;
    Ref<MPolyLine> line = polyline({{10, 10}, {50, 10}, {50, 30}});
    const struct {
        float d;
        float moved;
    } cases[] = {{0.3f, 0}, {0.6f, 0.5f}, {-0.3f, -0.5f}};
    for (const auto& c : cases) {
        // Read again in every pass, because a case starts where the previous one left the path.
        const NSPoint before = line->translation();
        const NSPoint offset = NSMakePoint(c.d, c.d);
        line->moveBy(&offset);
        EXPECT_EQ(line->translation().x - before.x, c.moved) << c.d;
        EXPECT_EQ(line->translation().y - before.y, c.moved) << c.d;
    }
}

// The copies reach twice their offset in its direction, plus the outline margin.
TEST_F(PointPathTest, TheCopyRectangleReservesTwiceTheCopiesReach)
{
    Ref<MPolyLine> line = polyline({{100, 100}, {140, 100}, {140, 130}});
    line->changeUseMultiple(true);
    // With a number of 4 the farthest copy is 3 steps away, 3 * -5 = -15 in x, and twice that is
    // the 30 reserved on the left. The y offset is positive, so its reserve goes on top and the
    // lower edge moves by the margin alone.
    line->changeNumber(4);
    const NSPoint delta = NSMakePoint(-5, 2);
    line->changeDeltaXandY(&delta);
    line->updateAllRects();
    const float margin = std::ceil(std::max(line->outWidth(), 1.0f));
    EXPECT_EQ(line->copyRect().origin.x, -2 * 15 - margin);
    EXPECT_EQ(line->copyRect().origin.y, -margin);
    EXPECT_EQ(line->copyRect().size.width, 40 + 2 * 15 + 2 * margin);
    EXPECT_EQ(line->bounds().origin.x, 100 - 30 - margin);
}

TEST_F(PointPathTest, ControlPointsCollapseLoosenAndTighten)
{
    Ref<MBezier> path = bezier<MBezier>({{0, 0}, {50, 50}, {100, 0}});
    // Code 8 is the anchor of point 1. The point is collapsed first so that loosen starts with
    // both controls on the anchor, then opens them by 5 units in opposite directions.
    path->setActivePoint(8);
    path->collapse();
    path->loosen();
    EXPECT_EQ(path->incoming(1), NSMakePoint(55, 55));
    EXPECT_EQ(path->outgoing(1), NSMakePoint(45, 45));
    EXPECT_EQ(path->incoming(0), NSMakePoint(0, 0)) << "only the selected point";

    // Sets the controls 3 units to either side of the anchor at (50, 50). Tighten then brings them
    // onto it instead of stepping past.
    path->movePoints(std::vector<float>{53, 50, 47, 50}.data(), 8);
    path->tighten();
    EXPECT_EQ(path->incoming(1), NSMakePoint(50, 50)) << "3 units off: onto the anchor";
    EXPECT_EQ(path->outgoing(1), NSMakePoint(50, 50));
    path->tighten();
    EXPECT_EQ(path->incoming(1), NSMakePoint(50, 50)) << "and there it stays";

    // A line point has no use for controls, so the first loosen changes its operator from 3 to 5
    // and the second opens the controls. Collapse undoes both at once and returns the point to a
    // line.
    Ref<MPolyBez> spline = bezier<MPolyBez>({{0, 0}, {50, 50}}, {1, 3});
    spline->setActivePoint(8);
    spline->loosen();
    EXPECT_EQ(opsOf(*spline), (std::vector<int>{1, 5})) << "a line point becomes a curve point";
    EXPECT_EQ(spline->incoming(1), NSMakePoint(50, 50)) << "its controls open at the next loosen";
    spline->loosen();
    EXPECT_EQ(spline->incoming(1), NSMakePoint(55, 55));
    spline->collapse();
    EXPECT_EQ(opsOf(*spline), (std::vector<int>{1, 3}));
}

TEST_F(PointPathTest, AnOvalBecomesAClosedBezierPath)
{
    Ref<MCircle> oval = Graphic::make<MCircle>();
    oval->setDrawRect(NSMakeRect(20, 30, 100, 60));
    // The oval's rectangle is set and made ready before the conversion, which takes its anchors
    // from the middle of the four sides: (0, 30), (50, 60), (100, 30) and (50, 0) in a box of 100
    // by 60.
    oval->getReadyToDisplay();
    Ref<MBezier> path = Graphic::make<MBezier>();
    ASSERT_TRUE(path->initFromGraphic(oval.get()));
    EXPECT_EQ(anchorsOf(*path), (std::vector<NSPoint>{{0, 30}, {50, 60}, {100, 30}, {50, 0}}));
    // The controls lie halfway from an anchor to the corner of the box: from (0, 30) towards (0,
    // 0) is (0, 15), and from (50, 60) towards (100, 60) is (75, 60).
    EXPECT_EQ(path->incoming(0), NSMakePoint(0, 15));
    EXPECT_EQ(path->outgoing(1), NSMakePoint(75, 60));
    EXPECT_TRUE(path->closePath());
    EXPECT_EQ(path->translation(), NSMakePoint(20, 30)) << "where the oval was";
    // A path that is already a poly-spline is not accepted as a source.
    EXPECT_FALSE(Graphic::make<MBezier>()->initFromGraphic(bezier<MPolyBez>({{0, 0}, {1, 1}}).get()));
}

// ---- Drawing

TEST_F(PointPathTest, PolySplineOperatorsDrawLinesAndCurves)
{
    Ref<MPolyBez> spline = bezier<MPolyBez>({{0, 0}, {10, 0}, {20, 10}, {30, 10}}, {1, 3, 5, 3});
    ASSERT_TRUE(spline->curveClose()) << "a new poly-spline closes with a curve";
    // Passing true closes the path and also flips curveClose, so the call is not idempotent: a
    // second one changes how the closing segment is drawn.
    spline->changeClosePath(true);
    ASSERT_FALSE(spline->curveClose()) << "each close turns the closing segment over";
    RecordingDrawContext ctx(false);
    DrawContext::Focus focus(ctx);
    spline->drawPath();
    // The first word of a recorded line is its operator, and the numbers are left out of the
    // comparison. With a straight close no curve comes before the final closepath.
    QStringList ops;
    for (const QString& line : ctx.lines())
        ops << line.section(' ', 0, 0);
    // The procedure set's moveto, lineto, curveto and closepath.
    EXPECT_EQ(ops, (QStringList{"m", "l", "c", "l", "C"}));
    spline->changeClosePath(true);
    EXPECT_TRUE(spline->closePath());
    EXPECT_TRUE(spline->curveClose()) << "two closes bring the style back";
}

TEST_F(PointPathTest, JoinedPathsKeepTheirPagePositions)
{
    Ref<MPolyLine> a = polyline({{10, 10}, {20, 10}, {20, 20}});
    Ref<MPolyLine> b = polyline({{100, 50}, {110, 60}, {120, 50}});
    Ref<MPolyBez> joined = Graphic::make<MPolyBez>();
    // The two paths have their own origins, so the second one's points must be shifted as they are
    // copied: b stores (110, 60) as (10, 10), yet it has to land at (110, 60) on the page.
    ASSERT_TRUE(joined->initFromFirst(a.get(), b.get()));
    EXPECT_EQ(opsOf(*joined), (std::vector<int>{1, 3, 3, 3, 3, 3}));
    EXPECT_EQ(pagePointsOf(*joined),
              (std::vector<NSPoint>{{10, 10}, {20, 10}, {20, 20}, {100, 50}, {110, 60}, {120, 50}}));
    EXPECT_EQ(joined->incoming(4), joined->anchor(4)) << "polyline points have their controls on them";

    Ref<MBezier> c = bezier<MBezier>({{100, 50}, {110, 60}});
    // The same object is filled again, so the earlier six points must give way to the three of a
    // and the two of c.
    ASSERT_TRUE(joined->initFromFirst(a.get(), c.get()));
    EXPECT_EQ(opsOf(*joined), (std::vector<int>{1, 3, 3, 5, 5})) << "a curve joins a Bezier path";
}

// The free controls at the ends of drawn curves point past the ends (a drag pulled them): the join
// runs straight from one end to the other instead of looping out through them.
TEST_F(PointPathTest, JoiningDrawnCurvesLeavesNoSpikeAtTheJoin)
{
    // The last point's outgoing control lies 40 past its end, the first point's incoming one 40 before.
    Ref<MBezier> a = withPoints<MBezier>({10, 10, 10, 10, 10, 10, 50, 10, 50, 10, 90, 10});
    Ref<MBezier> b = withPoints<MBezier>({20, 40, 60, 40, 60, 40, 100, 40, 100, 40, 100, 40});
    Ref<MPolyBez> joined = Graphic::make<MPolyBez>();
    ASSERT_TRUE(joined->initFromFirst(a.get(), b.get()));
    // Point 1 is the end of a and point 2 the start of b. Their free controls, 40 units off in the
    // sources, are pulled onto the anchors, while the anchors keep their page positions.
    EXPECT_EQ(joined->outgoing(1), joined->anchor(1));
    EXPECT_EQ(joined->incoming(2), joined->anchor(2));
    EXPECT_EQ(joined->convertPointToView(joined->anchor(2)), NSMakePoint(60, 40));
}

namespace {
// Evaluates a cubic Bezier curve at t from 0 to 1 by the Bernstein weights. At t = 0.5 the weights
// are 1/8, 3/8, 3/8 and 1/8.
NSPoint onCubic(NSPoint p0, NSPoint p1, NSPoint p2, NSPoint p3, float t)
{
    const float u = 1 - t;
    auto mix = [&](float a, float b, float c, float d) { return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d; };
    return NSMakePoint(mix(p0.x, p1.x, p2.x, p3.x), mix(p0.y, p1.y, p2.y, p3.y));
}
}

// Add Point splits the segment after the selected point in two halves that draw the curve as it was;
// after the last point of a closed path it splits the closing segment, and a straight segment of a
// poly-spline stays straight.
TEST_F(PointPathTest, AddPointKeepsTheShapeOfTheCurve)
{
    Ref<MBezier> curve = withPoints<MBezier>({0, 0, 0, 0, 0, 80, 100, 80, 100, 0, 100, 0});
    curve->setActivePoint(2);  // point 0
    // The four control points are copied before addPoint, which changes the controls next to the
    // new point and moves the old end from index 1 to 2.
    const NSPoint p0 = curve->anchor(0), p1 = curve->outgoing(0), p2 = curve->incoming(1), p3 = curve->anchor(1);
    curve->addPoint();
    ASSERT_EQ(curve->length(), 2);
    // Here the middle is x = (3 * 100 + 100) / 8 = 50 and y = (3 * 80 + 3 * 80) / 8 = 60.
    EXPECT_EQ(curve->anchor(1), onCubic(p0, p1, p2, p3, 0.5f)) << "the new point lies on the curve";
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        const NSPoint first = onCubic(curve->anchor(0), curve->outgoing(0), curve->incoming(1), curve->anchor(1), t);
        const NSPoint second = onCubic(curve->anchor(1), curve->outgoing(1), curve->incoming(2), curve->anchor(2), t);
        // The first half covers t from 0 to 0.5 of the old curve and the second the rest, so t =
        // 0.5 on the halves matches 0.25 and 0.75 on the old curve.
        const NSPoint was1 = onCubic(p0, p1, p2, p3, t / 2), was2 = onCubic(p0, p1, p2, p3, 0.5f + t / 2);
        EXPECT_NEAR(first.x, was1.x, 1e-3) << t;
        EXPECT_NEAR(first.y, was1.y, 1e-3) << t;
        EXPECT_NEAR(second.x, was2.x, 1e-3) << t;
        EXPECT_NEAR(second.y, was2.y, 1e-3) << t;
    }

    Ref<MPolyBez> spline = bezier<MPolyBez>({{0, 0}, {40, 0}, {40, 40}}, {1, 3, 5});
    spline->setActivePoint(2);
    spline->addPoint();
    EXPECT_EQ(opsOf(*spline), (std::vector<int>{1, 3, 3, 5})) << "a straight segment splits into two straight ones";
    // The new point is the midpoint of the line from (0, 0) to (40, 0), and the curve that follows
    // keeps its operator.
    EXPECT_EQ(spline->anchor(1), NSMakePoint(20, 0));

    Ref<MBezier> closed = withPoints<MBezier>({0, -80, 0, 0, 0, 0, 100, 0, 100, 0, 100, -80});
    closed->changeClosePath(true);
    // The closing curve leaves point 1 by its outgoing control and enters point 0 by its incoming
    // one, both at y = -80. Its middle is (50, -60), and the new point goes to the end of the
    // array as point 2.
    const NSPoint c0 = closed->anchor(1), c1 = closed->outgoing(1), c2 = closed->incoming(0), c3 = closed->anchor(0);
    closed->setActivePoint(6 * 1 + 2);
    closed->addPoint();
    ASSERT_EQ(closed->length(), 2);
    EXPECT_EQ(closed->anchor(2), onCubic(c0, c1, c2, c3, 0.5f)) << "the closing curve is split where it runs";
}

// ---- The tracer's steps

TEST_F(PointPathTest, TracedStepsDrawExactlyTheirCurve)
{
    Ref<MPolyBez> spline = Graphic::make<MPolyBez>();
    // A curve step gives two controls and then its end point, all on the page. The first control
    // belongs to the point before as its outgoing one. The start (10, 20) becomes the translation
    // and is taken off the rest, so (20, 40) is stored as (10, 20) and the end (50, 20) as (40,
    // 0).
    ASSERT_TRUE(spline->initPointsList({makeRef<PointOp>(1, 10, 20), makeRef<PointOp>(5, 20, 40, 40, 40, 50, 20)}));
    EXPECT_EQ(spline->translation(), NSMakePoint(10, 20));
    EXPECT_EQ(spline->outgoing(0), NSMakePoint(10, 20));
    EXPECT_EQ(spline->incoming(1), NSMakePoint(30, 20));
    EXPECT_EQ(spline->anchor(1), NSMakePoint(40, 0));
    EXPECT_FALSE(Graphic::make<MPolyBez>()->initPointsList({})) << "no steps, no path";
    EXPECT_FALSE(Graphic::make<MPolyLine>()->initPointsList({}));

    Ref<MPolyLine> line = Graphic::make<MPolyLine>();
    // A polyline takes the same steps, here a moveto and a line.
    ASSERT_TRUE(line->initPointsList({makeRef<PointOp>(1, 10, 20), makeRef<PointOp>(3, 30, 20)}));
    EXPECT_EQ(pagePointsOf(*line), (std::vector<NSPoint>{{10, 20}, {30, 20}}));
}

// ---- Archives

TEST_F(PointPathTest, ArchivesReadBackAndWriteTheSameBytes)
{
    Ref<MPolyBez> spline = bezier<MPolyBez>({{0, 0}, {10, 0}, {20, 10}}, {1, 5, 3});
    spline->setTranslation(NSMakePoint(40, 50));
    const float shear = 0.5f;
    spline->changeShadX(&shear);
    for (Ref<Graphic> path : {Ref<Graphic>(polyline({{5, 5}, {25, 5}, {25, 45}})), Ref<Graphic>(spline)}) {
        // Goes through an archive twice. The points and operators are compared after the first
        // reading, and the bytes between the first copy's archive and the second's.
        const QByteArray bytes = Archiver::archivedDataWithRootObject(path.get());
        Ref<MPoly> read = refCast<MPoly>(Unarchiver::unarchiveObjectWithData(bytes));
        ASSERT_TRUE(read) << path->className().toStdString();
        EXPECT_EQ(read->points(), static_cast<MPoly*>(path.get())->points());
        EXPECT_EQ(opsOf(*read), opsOf(*static_cast<MPoly*>(path.get())));
        // The first copy read differs from a new graphic in its run-time cache bit, which is archived.
        const QByteArray again = Archiver::archivedDataWithRootObject(read.get());
        Ref<Object> second = Unarchiver::unarchiveObjectWithData(again);
        EXPECT_EQ(Archiver::archivedDataWithRootObject(second.get()), again);
    }
    // The path's own shadX gives the value that was set, while the EffectAttributes version,
    // called by its qualified name, gives the stored value with the opposite sign.
    EXPECT_EQ(spline->shadX(), 0.5f);
    EXPECT_EQ(*spline->shadYPtr(), spline->shadY());
    EXPECT_EQ(spline->EffectAttributes::shadX(), -0.5f) << "the archive holds the negation";
}

// A polyline as a program of version 3 wrote it: the effect part in its old layout, no effect on, its
// points unscaled beside an x scale of 2.
QByteArray version3Polyline()
{
    Ref<MPolyLine> line = polyline({{0, 0}, {10, 5}});
    // The class counts as version 3 while this object lives, so it must stay in scope until the
    // archive has been written.
    ClassVersionForTest old(MPolyLine::staticClass(), 3);
    return ArchivedRows::archive(MPolyLine::staticClass(), [&](Archiver& coder) {
        // The qualified call writes the Graphic part alone. The parts that follow are then written
        // by hand, in the order and with the types that the old layout is read.
        line->Graphic::encodeWithCoder(coder);
        coder.encodeValues("ssi", std::int16_t(0), std::int16_t(0), 0);
        coder.encodeRect(NSMakeRect(0, 0, 10, 5));
        for (int colour = 0; colour < 2; ++colour)
            coder.encodeValues("cff", std::int8_t(0), 0.0f, 1.0f);
        coder.encodeValues("ffffffffff", 2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        coder.encodeValues("iiii", 1, 4, 1, 5);
        coder.encodeValues("cc", std::int8_t(0), std::int8_t(0));
        coder.encodeValues("c", std::int8_t(0));
        // The length 1 means two points. The box and the path origin follow, and after them the
        // points as single floats: (0, 0) and (10, 5).
        coder.encodeValues("iffffff", 1, 0.0f, 0.0f, 10.0f, 5.0f, 0.0f, 0.0f);
        for (float f : {0.0f, 0.0f, 10.0f, 5.0f})
            coder.encodeValues("f", f);
    });
}

TEST_F(PointPathTest, OlderVersionsAreScaledOrHaveTheirFillColoursSwapped)
{
    Ref<MPolyLine> old = refCast<MPolyLine>(Unarchiver::unarchiveObjectWithData(version3Polyline()));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->anchor(1), NSMakePoint(20, 5)) << "version 3 reads doubled in x";

    Ref<MBezier> path = bezier<MBezier>({{0, 0}, {10, 5}});
    // The qualified call sets the scale without the path's own handling, which would also stretch
    // the points. The archive therefore holds a scale of 2 beside points that must be left as they
    // are.
    path->Graphic::changeXscaleAndYscale(2, 1);
    Ref<MBezier> read = refCast<MBezier>(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(path.get())));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->anchor(1).x, 10) << "version 420 is not scaled";

    Ref<MPolyLine> line = polyline({{0, 0}, {10, 5}});
    line->changeUseFill(true);
    line->changeFillDirection(1);
    line->changeFillStartColor(Color::black());
    line->changeFillEndColor(Color::white());
    for (int version : {300, 420}) {
        // The version stays in force for writing and reading. Below 400 the start colour set to
        // black comes back as white, because the two fill colours change places; at 420 it comes
        // back black.
        ClassVersionForTest stored(MPoly::staticClass(), version);
        Ref<MPolyLine> back = refCast<MPolyLine>(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(line.get())));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->fillStartColor()->isEqual(Color::white().get()), version < 400) << version;
    }
}

// The archived length is checked against the bytes left and a sane maximum before anything is made.
TEST_F(PointPathTest, AHugeOrNegativeArchivedLengthRefusesTheFile)
{
    Ref<MPolyLine> line = polyline({{0, 0}, {10, 5}});
    // The row has floats for two points, so a length of 3 asks for eight floats where four follow.
    // At 2147483647 adding 1 for the number of points would overflow. The smallest int is written
    // as a subtraction because 2147483648 does not fit an int literal.
    for (int length : {-1, -2147483647 - 1, 3, 1 << 22, 2147483647}) {
        const QByteArray bytes = ArchivedRows::archive(MPolyLine::staticClass(), [&](Archiver& coder) {
            // The effect part is written normally, so the length that follows is the one value
            // that is wrong.
            line->MetaGraphic::encodeWithCoder(coder);
            coder.encodeValues("iffffff", length, 0.0f, 0.0f, 10.0f, 5.0f, 0.0f, 0.0f);
            for (float f : {0.0f, 0.0f, 10.0f, 5.0f})
                coder.encodeValues("f", f);
        });
        EXPECT_THROW(Unarchiver::unarchiveObjectWithData(bytes), Exception) << length;
    }
}

// A stored point, path origin or box that is no number or lies past the largest offset refuses the file,
// as a graphic past any page would.
TEST_F(PointPathTest, AStoredCoordinatePastTheLargestOffsetRefusesTheFile)
{
    Ref<MPolyLine> line = polyline({{0, 0}, {10, 5}});
    const float far = 3.9e16f, nan = std::nanf("");
    // A row spoils one value and keeps the others usable, so a refusal can be traced to the point,
    // the origin or the box.
    const struct {
        float point, origin, box;
    } rows[] = {{far, 0, 0}, {-1e30f, 0, 0}, {nan, 0, 0}, {5, far, 0}, {5, nan, 0}, {5, 0, -1e30f}, {5, 0, nan}};
    // Builds a two-point polyline with the given y of the last point, x of the origin and width of
    // the box.
    const auto archive = [&](float point, float origin, float box) {
        return ArchivedRows::archive(MPolyLine::staticClass(), [&](Archiver& coder) {
            line->MetaGraphic::encodeWithCoder(coder);
            coder.encodeValues("iffffff", 1, 0.0f, 0.0f, box, 5.0f, origin, 0.0f);
            for (float f : {0.0f, 0.0f, 10.0f, point})
                coder.encodeValues("f", f);
        });
    };
    for (const auto& row : rows)
        EXPECT_THROW(Unarchiver::unarchiveObjectWithData(archive(row.point, row.origin, row.box)), Exception)
            << row.point << " " << row.origin << " " << row.box;
    // The same layout with ordinary values must be read, which shows that the refusals above come
    // from the values and not from a malformed archive.
    EXPECT_TRUE(Unarchiver::unarchiveObjectWithData(archive(5, 100, 10))) << "a path that fits is read";
}

}
