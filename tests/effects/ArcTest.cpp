#include "effects/shapes/Arc.h"
#include "effects/paths/MBezier.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/KnobFakePageView.h"
#include "tests/support/PageRendering.h"
#include "platform/appkit/Color.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "tests/support/ScriptedEvents.h"
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <limits>

namespace {

const NSPoint ArcCenter = NSMakePoint(100, 100);

// A selected arc about (100, 100) of radius 50, as creation leaves it.
Ref<Arc> arcOf(float start, float end, bool clockwise = false, float radius = 50)
{
    Ref<Arc> arc = Graphic::make<Arc>();
    arc->setStartAngle(start, end, radius, NSMakeRect(ArcCenter.x - radius, ArcCenter.y - radius, 2 * radius, 2 * radius));
    arc->setIsArcn(clockwise);
    return arc;
}

float arcDistance(NSPoint a, NSPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

class ArcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.set("DrawCenterMarks", "no");
    }

    // The press at the centre with the modifiers, a drag to the start and its release; then the sweep: a
    // press at the first point (in the window numbered sweepWindow), drags through the others and the
    // release at the last.
    bool draw(Arc& arc, NSPoint start, const std::vector<NSPoint>& sweep, unsigned flags = 0, int sweepWindow = 0)
    {
        double t = 0.01;
        events.script.mouse(NSLeftMouseDragged, 0, start, t += 0.01, flags);
        events.script.mouse(NSLeftMouseUp, 0, start, t += 0.01, flags);
        if (!sweep.empty()) {
            events.script.mouse(NSLeftMouseDown, sweepWindow, sweep.front(), t += 0.01);
            for (std::size_t i = 1; i < sweep.size(); ++i)
                events.script.mouse(NSLeftMouseDragged, sweepWindow, sweep[i], t += 0.01);
            events.script.mouse(NSLeftMouseUp, sweepWindow, sweep.back(), t += 0.01);
        }
        view.graphic = &arc;
        return arc.create(events.press(ArcCenter, flags).get(), &view);
    }

    TestSettings settings;
    FakeApplicationServices services;
    KnobFakePageView view;
    ScriptedEvents events;
};

// ---- Creation

TEST_F(ArcTest, TwoDragsMakeTheArc)
{
    const struct {
        const char* what;
        unsigned flags;
        NSPoint start;
        std::vector<NSPoint> sweep;
        bool made;
        float startAngle, endAngle, radius;
        bool clockwise, closed;
    } cases[] = {
        {"a wedge swept counter-clockwise", 0, {150, 100}, {{150, 100}, {130, 140}, {100, 150}}, true, 0, 90, 50,
         false, true},
        {"Shift makes an open arc", NSShiftKeyMask, {150, 100}, {{150, 100}, {100, 150}}, true, 0, 90, 50, false,
         false},
        {"swept clockwise", 0, {150, 100}, {{150, 100}, {130, 60}, {100, 50}}, true, 0, -90, 50, true, true},
        {"Alternate puts both angles on multiples of 15 degrees", NSAlternateKeyMask, {150, 112},
         {{150, 112}, {110, 150}}, true, 15, 75, std::hypot(50.0f, 12.0f), false, true},
        {"the first movement decides the direction", 0, {150, 100}, {{150, 100}, {150, 110}, {150, 90}}, true, 0,
         -11.3099f, 50, false, true},
        {"a second drag that ends where it started adds nothing", 0, {150, 100},
         {{150, 100}, {100, 150}, {150, 100}}, false, 0, 0, 50, false, true},
        {"a second press without a drag adds nothing", 0, {150, 100}, {{150, 100}}, false, 0, 0, 50, false, true},
        {"a radius of 4 or less is no arc", 0, {104, 100}, {{104, 100}, {100, 104}}, false, 0, 90, 4, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EventQueue::shared().reset();
        Ref<Arc> arc = Graphic::make<Arc>();
        ASSERT_EQ(draw(*arc, c.start, c.sweep, c.flags), c.made);
        EXPECT_EQ(arc->isSelected(), c.made);
        EXPECT_NEAR(arc->radius(), c.radius, 1e-3);
        EXPECT_NEAR(arc->startAngle(), c.startAngle, 1e-3);
        if (!c.made)
            continue;
        EXPECT_NEAR(arc->endAngle(), c.endAngle, 1e-3);
        EXPECT_EQ(arc->isArcn(), c.clockwise);
        EXPECT_EQ(arc->closePath(), c.closed);
        EXPECT_TRUE(arc->vFlip());
        EXPECT_EQ(arc->center(), ArcCenter);
        EXPECT_TRUE(NSContainsRect(arc->bounds(), arc->drawRect()));
    }
}

// The press after the first drag belongs to another window: no sweep, no arc, and the press goes back to
// the head of the queue to be handled as any other.
TEST_F(ArcTest, APressInAnotherWindowEndsCreationAndIsHandledAgain)
{
    Ref<Arc> arc = Graphic::make<Arc>();
    EXPECT_FALSE(draw(*arc, NSMakePoint(150, 100), {{300, 20}}, 0, 7));
    EXPECT_FALSE(arc->isActive());
    Ref<Event> next = EventQueue::shared().takeFirst();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->type(), NSLeftMouseDown);
    EXPECT_EQ(next->windowNumber(), 7);
    EXPECT_EQ(next->locationInWindow(), NSMakePoint(300, 20));
}

// ---- Hits and knobs

TEST_F(ArcTest, AnArcIsHitInTheQuartersItPasses)
{
    const NSPoint upperRight{130, 130}, upperLeft{70, 130}, lowerLeft{70, 70}, lowerRight{130, 70};
    const struct {
        const char* what;
        Ref<Arc> arc;
        std::vector<bool> hits;  // upper right, upper left, lower left, lower right
    } cases[] = {
        {"from quarter 2 to 1 through 3 and 0", arcOf(-135, 135), {true, true, true, true}},
        {"the same ends clockwise pass through the left only", arcOf(-135, 135, true), {false, true, true, false}},
        {"within one quarter", arcOf(10, 80), {true, false, false, false}},
        {"within one quarter the long way round", arcOf(80, 10), {true, true, true, true}},
        {"from quarter 0 to 3 clockwise", arcOf(45, -45, true), {true, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NSPoint points[] = {upperRight, upperLeft, lowerLeft, lowerRight};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.arc->hit(points[i]), c.hits[std::size_t(i)]) << i;
        EXPECT_FALSE(c.arc->hit(NSMakePoint(300, 300)));
    }
}

// An arc is hit in the quarters its ink lies in, where the quarters' plain order and a coarser reading
// of the angles would miss: flipped across the vertical its sweep runs the other way round, an angle
// typed past a half turn counts where it points, and a thick outline is hit out to its edge.
TEST_F(ArcTest, TheQuartersHitAreTheQuartersDrawnFlippedPastAHalfTurnOrThick)
{
    auto outlined = [](Ref<Arc> arc, float width) {
        arc->changeUseOutline(true);
        arc->changeBorderColor(Color::black());
        arc->setLineWidth(&width);
        return arc;
    };
    Ref<Arc> flipped = outlined(arcOf(10, -170), 2);
    flipped->flipH();
    const struct {
        const char* what;
        Ref<Arc> arc;
        std::array<bool, 4> quarters;  // upper right, upper left, lower left, lower right
    } cases[] = {
        {"three quarters anticlockwise", outlined(arcOf(10, -170), 2), {true, true, true, false}},
        {"the same flipped across the vertical", flipped, {true, true, false, true}},
        {"angles past a half turn", outlined(arcOf(200, 250), 2), {false, false, true, false}},
    };
    const NSRect quarters[] = {NSMakeRect(102, 102, 60, 60), NSMakeRect(38, 102, 60, 60), NSMakeRect(38, 38, 60, 60),
                               NSMakeRect(102, 38, 60, 60)};
    const NSPoint inside[] = {{130, 130}, {70, 130}, {70, 70}, {130, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage drawn = rasterOfGraphic(*c.arc, QSize(200, 200));
        for (int q = 0; q < 4; ++q) {
            const InkedPixels ink = inkedPixels(drawn, quarters[q]);
            EXPECT_EQ(ink.inked - ink.outside > 0, c.quarters[std::size_t(q)]) << "ink in quarter " << q;
            EXPECT_EQ(c.arc->hit(inside[q]), c.quarters[std::size_t(q)]) << "a hit in quarter " << q;
        }
    }
    // An outline 20 wide reaches 10 past the circle: a press there, 5 outside the quarter, is on the arc.
    Ref<Arc> thick = outlined(arcOf(10, 80), 20);
    const NSPoint onTheInk = NSMakePoint(155, 120);
    EXPECT_LT(qGray(rasterOfGraphic(*thick, QSize(200, 200)).pixel(155, 200 - 120)), 128);
    EXPECT_TRUE(thick->hit(onTheInk));
    EXPECT_FALSE(outlined(arcOf(10, 80), 2)->hit(onTheInk));
}

TEST_F(ArcTest, TheKnobsAreTheCentreAndTheEnds)
{
    Ref<Arc> arc = arcOf(0, 90);
    EXPECT_EQ(arc->checkIfKnobHit(ArcCenter), Arc::CenterKnob);
    EXPECT_EQ(arc->checkIfKnobHit(NSMakePoint(151, 99)), Arc::StartKnob);
    EXPECT_EQ(arc->checkIfKnobHit(NSMakePoint(100, 150)), Arc::EndKnob);
    EXPECT_EQ(arc->checkIfKnobHit(NSMakePoint(130, 130)), Arc::BodyHit);
    EXPECT_EQ(arc->checkIfKnobHit(NSMakePoint(70, 70)), Arc::NoHit) << "a quarter the arc does not pass";
    arc->deselect();
    EXPECT_EQ(arc->checkIfKnobHit(ArcCenter), Arc::BodyHit) << "an unselected arc shows no knobs";
}

TEST_F(ArcTest, DraggingAnEndTurnsItsAngle)
{
    Ref<Arc> arc = arcOf(0, 90);
    arc->moveCorner(Arc::StartKnob, NSMakePoint(100, 40), false);
    EXPECT_FLOAT_EQ(arc->startAngle(), -90);
    arc->moveCorner(Arc::EndKnob, NSMakePoint(150, 160), true);
    EXPECT_FLOAT_EQ(arc->endAngle(), 45) << "50.2 degrees, constrained to 15";
    EXPECT_FLOAT_EQ(arc->radius(), 50);
}

// The point in the middle of the sweep stays where it was and the circle runs through it; when the end
// lies below the start counter-clockwise, the middle lies on the far side of the mean of the angles.
TEST_F(ArcTest, TheCentreKnobKeepsTheMiddlePointOnTheCircle)
{
    const struct {
        float start, end;
        NSPoint middle;
    } cases[] = {
        {0, 90, {100 + 50 * float(M_SQRT1_2), 100 + 50 * float(M_SQRT1_2)}},
        {135, -135, {50, 100}},
        {-135, 135, {150, 100}},
    };
    for (const auto& c : cases) {
        Ref<Arc> arc = arcOf(c.start, c.end);
        const NSPoint moved = NSMakePoint(120, 85);
        arc->moveCorner(Arc::CenterKnob, moved, false);
        EXPECT_EQ(arc->center(), moved) << c.start;
        EXPECT_NEAR(arc->radius(), arcDistance(moved, c.middle), 1e-3) << c.start;
        EXPECT_FLOAT_EQ(arc->startAngle(), c.start);
        EXPECT_FLOAT_EQ(arc->drawRect().size.width, 2 * arc->radius());
    }
}

// ---- Values that do not fit

TEST_F(ArcTest, ValuesThatDoNotFitChangeNothing)
{
    Ref<Arc> arc = arcOf(10, 80);
    const QByteArray before = Archiver::archivedDataWithRootObject(arc.get());
    for (float bad : {3e9f, -1e30f, -1.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        arc->changeRadius(&bad);
        arc->setRadius(bad);
    }
    for (float bad : {3e9f, -1e30f, 361.0f, std::nanf("")}) {
        arc->changeStartAngle(&bad);
        arc->changeEndAngle(&bad);
    }
    EXPECT_EQ(Archiver::archivedDataWithRootObject(arc.get()), before);
    const float fits = 70;
    arc->changeRadius(&fits);
    EXPECT_EQ(arc->drawRect(), NSMakeRect(30, 30, 140, 140)) << "a radius that fits grows the arc about its centre";
}

// ---- Archive

TEST_F(ArcTest, AnArcReadsBackAsItWasWritten)
{
    Ref<Arc> arc = arcOf(-30, 200, true, 40);
    arc->changeClosePath(false);
    arc->setLineArrow(3);
    const QByteArray bytes = Archiver::archivedDataWithRootObject(arc.get());
    Ref<Arc> read = refCast<Arc>(Unarchiver::unarchiveObjectWithData(bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->startAngle(), -30);
    EXPECT_EQ(read->endAngle(), 200);
    EXPECT_EQ(read->radius(), 40);
    EXPECT_TRUE(read->isArcn());
    EXPECT_FALSE(read->closePath());
    EXPECT_TRUE(read->vFlip());
    EXPECT_EQ(read->drawRect(), arc->drawRect());
    EXPECT_EQ(read->bounds(), arc->bounds());
    const QByteArray again = Archiver::archivedDataWithRootObject(read.get());
    EXPECT_EQ(Archiver::archivedDataWithRootObject(Unarchiver::unarchiveObjectWithData(again).get()), again);
}

TEST_F(ArcTest, AnArchivedRadiusOrAngleThatDoesNotFitRefusesTheFile)
{
    Ref<Arc> arc = arcOf(0, 90);
    const float nan = std::nanf("");
    const struct {
        float radius, start, end;
    } rows[] = {{3e9f, 0, 90}, {-1, 0, 90}, {nan, 0, 90}, {50, -1e30f, 90}, {50, 0, nan}, {50, 720, 90}};
    for (const auto& row : rows) {
        const QByteArray bytes = ArchivedRows::archive(Arc::staticClass(), [&](Archiver& coder) {
            arc->MetaGraphic::encodeWithCoder(coder);
            coder.encodeValues("cfff", std::int8_t(0), row.radius, row.start, row.end);
        });
        EXPECT_THROW(Unarchiver::unarchiveObjectWithData(bytes), Exception) << row.radius << " " << row.start;
    }
}


// Make Spline's conversion takes rectangles, ovals, round boxes and lines, not arcs.
TEST_F(ArcTest, AnArcDoesNotConvertToAPath)
{
    Ref<Arc> arc = arcOf(0, 90);
    EXPECT_FALSE(Graphic::make<MBezier>()->initFromGraphic(arc.get()));
}

}
