/*
 * Tests the line shapes: how they draw, take hits, resize by their corners, flip and archive. Most
 * tests build a shape with lineIn and compare either its geometry or the operations that strokes
 * records from a real draw. Diagonal, start corner and bend are separate pieces of state that must
 * change together when an end is dragged past the other or the box is flipped. The fixture's fake
 * view and scripted events drive the mouse tests, and the archive tests cover both the current
 * version and version zero.
 */
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "tests/support/KnobFakePageView.h"
#include "tests/support/ScriptedEvents.h"
#include "graphics/shapes/Curve.h"
#include "graphics/shapes/Curve2.h"
#include "graphics/shapes/CurveUp.h"
#include "graphics/shapes/Line.h"
#include "graphics/shapes/StraightLine.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <gtest/gtest.h>

namespace {

// The line width is fixed at 1 so that recorded strokes and hit distances can be worked out from
// the box alone. The width is passed by address, so it needs a named variable.
template <class T>
Ref<T> lineIn(NSRect box, int arrow = 0)
{
    Ref<T> g = Graphic::make<T>();
    g->setBounds(box);
    const float width = 1;
    g->setLineWidth(&width);
    g->setLineArrow(arrow);
    return g;
}

// The stroke and head operations the graphic draws, without the state set-up around them.
QStringList strokes(Graphic& g)
{
    RecordingDrawContext context(true);
    // Shapes draw into whichever context has the focus, so it must be set before draw and held
    // until draw returns.
    DrawContext::Focus focus(context);
    g.draw();
    return context.lines();
}

class LineFamily : public ::testing::Test {
protected:
    FakeApplicationServices services;
    KnobFakePageView view;
    ScriptedEvents events;
};

TEST_F(LineFamily, ArrowHeadsGoToTheStartTheEndOrBothAndPointAway)
{
    // Corners go by knob number: 16 is lower left, 15 upper right, 3 upper left and 12 lower
    // right. Arrow value 1 puts a head at the start, 2 at the end, and 3 is both bits. A head is
    // recorded as angle, x, y. With start 16 and arrow 2 the head sits at the other end, 100 100,
    // and points away from the line at 45 degrees; with start 15 the same arrow moves to 0 0 and
    // points at 225.
    const NSRect box = NSMakeRect(0, 0, 100, 100);
    const struct {
        const char* name;
        int arrow;
        int start;
        bool downhill;
        QStringList heads;
    } cases[] = {
        {"end arrow, start 16: head at 15", 2, 16, false, {"arrow 45 100 100"}},
        {"start arrow, start 16: head at 16", 1, 16, false, {"arrow 225 0 0"}},
        {"both", 3, 16, false, {"arrow 225 0 0", "arrow 45 100 100"}},
        {"end arrow, start 15: head at 16", 2, 15, false, {"arrow 225 0 0"}},
        {"downhill, start arrow at 3", 1, 3, true, {"arrow 135 0 100"}},
        {"downhill, end arrow: head at 12", 2, 3, true, {"arrow -45 100 0"}},
    };
    for (const auto& c : cases) {
        Ref<Line> g = lineIn<Line>(box, c.arrow);
        g->setStartCorner(c.start);
        g->setDownhill(c.downhill);
        QStringList heads;
        for (const QString& op : strokes(*g))
            if (op.startsWith("arrow"))
                heads << op;
        EXPECT_EQ(heads, c.heads) << c.name;
    }
}

TEST_F(LineFamily, EachClassStrokesItsOwnShapeAndLeavesItsBoxTheWayItsArrowsPoint)
{
    // The line is recorded as width, height, x, y, and its angle at the upper right is atan(40 /
    // 30) = 53.13 degrees, with 180 more at the other end. An elbow puts both control points on
    // one corner of the box: 10 60 normally, so it leaves to the right at the top and downwards at
    // the bottom, or 40 20 when bending up. A straight line's box stays 1 unit thick, but its
    // stroke has 0 on that side.
    const NSRect box = NSMakeRect(10, 20, 30, 40);
    Ref<Curve2> up = lineIn<Curve2>(box);
    up->setUp(true);
    Ref<Curve> oldCurve = lineIn<Curve>(box);
    oldCurve->setUp(true);  // the old curve bends one way only
    const struct {
        const char* name;
        Ref<Line> line;
        QString stroke;
        float at15, at16;
    } cases[] = {
        {"line", lineIn<Line>(box), "line 30 40 10 20", 53.130100f, 233.130100f},
        {"elbow", lineIn<Curve2>(box), "c 10 60 10 60 40 60", 0, -90},
        {"elbow bending up", up, "c 40 20 40 20 40 60", 90, 180},
        {"old curve", oldCurve, "c 10 60 10 60 40 60", 0, -90},
        {"old up curve", lineIn<CurveUp>(box), "c 40 20 40 20 40 60", 90, 180},
        {"vertical straight line", lineIn<StraightLine>(NSMakeRect(10, 20, 1, 40)), "line 0 40 10 20", 90, -90},
        {"horizontal straight line", lineIn<StraightLine>(NSMakeRect(10, 20, 30, 1)), "line 30 0 10 20", 0, 180},
    };
    for (const auto& c : cases) {
        const QStringList ops = strokes(*c.line);
        EXPECT_TRUE(ops.contains(c.stroke)) << c.name << ": " << ops.join(" | ").toStdString();
        EXPECT_NEAR(c.line->arrowAngle(Graphic::UpperRightKnob), c.at15, 1e-3) << c.name;
        EXPECT_NEAR(c.line->arrowAngle(Graphic::LowerLeftKnob), c.at16, 1e-3) << c.name;
    }
    Ref<Line> downhill = lineIn<Line>(box);
    downhill->setDownhill(true);
    // Downhill starts from the top of the box, 20 + 40 = 60, and so has a negative height.
    EXPECT_TRUE(strokes(*downhill).contains("line 30 -40 10 60"));
    EXPECT_FALSE(lineIn<Line>(NSMakeRect(0, 0, 0.5f, 0.5f))->draw()) << "both sides below one unit";
}

TEST_F(LineFamily, APointHitsWithinTheLineWidthAndTolerance)
{
    // A box of no height still takes hits: the distance less 7 units of tolerance is compared with
    // the line width of 1.
    Ref<Line> g = lineIn<Line>(NSMakeRect(0, 0, 100, 0));
    EXPECT_TRUE(g->hit(NSMakePoint(50, 5))) << "5 - 7 <= 1";
    EXPECT_FALSE(g->hit(NSMakePoint(50, 10))) << "10 - 7 > 1";
    Ref<Line> diagonal = lineIn<Line>(NSMakeRect(0, 0, 100, 100));
    EXPECT_TRUE(diagonal->hit(NSMakePoint(50, 53)));
    // The point is about 42 units from the rising diagonal but exactly on the falling one, since
    // 20 + 80 = 100. That is why changing only the downhill flag below turns the miss into a hit.
    EXPECT_FALSE(diagonal->hit(NSMakePoint(20, 80)));
    diagonal->setDownhill(true);
    EXPECT_TRUE(diagonal->hit(NSMakePoint(20, 80)));
    diagonal->lockGraphic();
    // The point is still on the line, so only the lock can refuse it.
    EXPECT_FALSE(diagonal->hit(NSMakePoint(20, 80)));
    Ref<Curve2> elbow = lineIn<Curve2>(NSMakeRect(0, 0, 100, 100));
    EXPECT_TRUE(elbow->hit(NSMakePoint(80, 20))) << "anywhere in a curve's box";
}

TEST_F(LineFamily, AlternateSnapsTo15DegreesAndShiftToAnAxis)
{
    // The drag to (100, 50) is 111.8 long at 26.6 degrees. Snapped to 30 degrees it becomes 96.8
    // by 55.9, rounded to 97 by 56. Shift gives the same 97 across with the height dropped to 0,
    // not the 100 of the free drag.
    const struct {
        const char* name;
        unsigned flags;
        NSRect bounds;
    } cases[] = {
        {"free", 0, NSMakeRect(0, 0, 100, 50)},
        {"Alternate: 30 degrees", NSAlternateKeyMask, NSMakeRect(0, 0, 97, 56)},
        {"Shift: horizontal", NSShiftKeyMask, NSMakeRect(0, 0, 97, 0)},
    };
    for (const auto& c : cases) {
        Ref<Line> g = lineIn<Line>(NSRect{});
        events.createBy(*g, view, NSMakePoint(0, 0), {NSMakePoint(60, 30), NSMakePoint(100, 50)}, c.flags);
        EXPECT_EQ(g->bounds(), c.bounds) << c.name;
        EXPECT_EQ(g->startCorner(), Graphic::LowerLeftKnob) << c.name;
        // A line shows knobs only at its two ends; these are the bits of the rising diagonal.
        EXPECT_EQ(g->cornerMask(), 1 << 15 | 1 << 16) << c.name;
        EXPECT_TRUE(g->isValid()) << c.name;
    }
    // The knob opposite the dragged one stays where it was.
    Ref<Line> g = lineIn<Line>(NSMakeRect(0, 0, 100, 50));
    g->constrainCorner(Graphic::LowerLeftKnob, 0);
    // The upper right stays at (100, 50) and the snapped size is taken back from it: 100 - 97 = 3
    // and 50 - 56 = -6.
    EXPECT_EQ(g->bounds(), NSMakeRect(3, -6, 97, 56));
}

TEST_F(LineFamily, DraggingTheUpperEndBelowTheOtherMakesTheLineDownhillAndKeepsItsStart)
{
    Ref<Line> g = lineIn<Line>(NSMakeRect(0, 0, 100, 50), 1);
    events.dragKnob(*g, view, Graphic::UpperRightKnob, NSMakePoint(100, 50), NSMakePoint(100, -30));
    // The start stays at (0, 0), but the box now lies below it, so that point has become the upper
    // left corner. The start corner has to change for the start to stay in place.
    EXPECT_EQ(g->bounds(), NSMakeRect(0, -30, 100, 30));
    EXPECT_TRUE(g->isDownhill());
    EXPECT_EQ(g->cornerMask(), 1 << 3 | 1 << 12);
    EXPECT_EQ(g->startCorner(), Graphic::UpperLeftKnob);
    // The start head points away from the end at (100, -30), in the direction (-100, 30), which is
    // 163.3 degrees.
    EXPECT_TRUE(strokes(*g).contains("arrow 163.30075 0 0")) << strokes(*g).join(" | ").toStdString();

    // Across both sides the diagonal stays and the dragged end stays the end.
    Ref<Line> across = lineIn<Line>(NSMakeRect(0, 0, 100, 50));
    events.dragKnob(*across, view, Graphic::UpperRightKnob, NSMakePoint(100, 50), NSMakePoint(-20, -10));
    EXPECT_FALSE(across->isDownhill());
    // The fixed start (0, 0) is now the upper right of the box from (-20, -10), so only the start
    // corner changes.
    EXPECT_EQ(across->startCorner(), Graphic::UpperRightKnob);
}

TEST_F(LineFamily, AnElbowTurnedOverVerticallyBendsTheOtherWay)
{
    Ref<Curve2> g = lineIn<Curve2>(NSMakeRect(0, 0, 100, 50));
    g->setRotation(30);  // a curve's corners move as if unrotated
    // moveCorner answers the knob that the dragged end has become, and the next move has to be
    // made with that one.
    EXPECT_EQ(g->moveCorner(Graphic::UpperRightKnob, NSMakePoint(100, -30), false), Graphic::LowerRightKnob);
    EXPECT_EQ(g->bounds(), NSMakeRect(0, -30, 100, 30));
    EXPECT_TRUE(g->up());
    EXPECT_TRUE(g->isDownhill());
    // The upper left at (0, 0) is now the fixed end; crossing it sideways gives a box from x -50
    // to 0.
    EXPECT_EQ(g->moveCorner(Graphic::LowerRightKnob, NSMakePoint(-50, -30), false), Graphic::LowerLeftKnob);
    EXPECT_TRUE(g->up()) << "a horizontal turn keeps the bend";
    EXPECT_FALSE(g->isDownhill());
    g->setRadius(20);
    // The radius is set as a percentage of the shorter side and read back in units: 20 percent of
    // 30 is 6.
    EXPECT_EQ(g->radius(), 6);
}

// A flip mirrors the stroke and its arrow head in the box (drawn as the mirrored line is), and a
// second flip gives the stroke back.
TEST_F(LineFamily, AFlipMirrorsTheStrokeAndItsArrowInItsBox)
{
    const NSRect box = NSMakeRect(10, 20, 30, 40), wide = NSMakeRect(10, 20, 30, 1), tall = NSMakeRect(10, 20, 1, 40);
    auto line = [](NSRect at, int start, bool downhill) {
        Ref<Line> g = lineIn<Line>(at, 2);
        g->setStartCorner(start);
        g->setDownhill(downhill);
        return g;
    };
    // Answers a reference to Line so that elbows and lines fit in the same table below.
    auto elbow = [](NSRect at, int start, bool downhill, bool up) {
        Ref<Curve2> g = lineIn<Curve2>(at, 2);
        g->setStartCorner(start);
        g->setDownhill(downhill);
        g->setUp(up);
        return Ref<Line>(g);
    };
    auto straight = [](NSRect at, int start) {
        Ref<Line> g = lineIn<StraightLine>(at, 2);
        g->setStartCorner(start);
        return g;
    };
    using K = Graphic;
    // A flip moves the start corner to its mirror image and turns a rising line into a falling
    // one. An elbow changes its bend only when flipped top to bottom, because only then does its
    // corner change between the upper and lower edge. A straight line swaps its ends when flipped
    // along its length and is unchanged when flipped across it.
    const struct {
        const char* name;
        Ref<Line> flipped;
        bool horizontally;
        Ref<Line> mirrored;
    } cases[] = {
        {"line left to right", line(box, K::LowerLeftKnob, false), true, line(box, K::LowerRightKnob, true)},
        {"line top to bottom", line(box, K::LowerLeftKnob, false), false, line(box, K::UpperLeftKnob, true)},
        {"downhill line", line(box, K::UpperLeftKnob, true), true, line(box, K::UpperRightKnob, false)},
        {"elbow left to right", elbow(box, K::LowerLeftKnob, false, false), true,
         elbow(box, K::LowerRightKnob, true, false)},
        {"elbow top to bottom", elbow(box, K::LowerLeftKnob, false, false), false,
         elbow(box, K::UpperLeftKnob, true, true)},
        {"straight line along", straight(wide, K::LowerLeftKnob), true, straight(wide, K::UpperRightKnob)},
        {"straight line across", straight(wide, K::LowerLeftKnob), false, straight(wide, K::LowerLeftKnob)},
        {"upright straight line across", straight(tall, K::LowerLeftKnob), true, straight(tall, K::LowerLeftKnob)},
    };
    for (const auto& c : cases) {
        // Taken before the first flip, since flipping changes the shape in place and the last
        // check needs the original strokes.
        const QStringList before = strokes(*c.flipped);
        auto flip = [&] { c.horizontally ? c.flipped->flipH() : c.flipped->flipV(); };
        flip();
        EXPECT_EQ(strokes(*c.flipped), strokes(*c.mirrored)) << c.name;
        // The flag is set even where the strokes stay the same, as with a straight line flipped
        // across its length.
        EXPECT_TRUE(c.horizontally ? c.flipped->hFlip() : c.flipped->vFlip()) << c.name;
        flip();
        EXPECT_EQ(strokes(*c.flipped), before) << c.name;
    }
}

TEST_F(LineFamily, AStraightLineFollowsTheLargerPartOfTheDrag)
{
    Ref<StraightLine> g = lineIn<StraightLine>(NSMakeRect(10, 10, 50, 1));
    // From the fixed point (10, 10) the drag is 10 across and 70 up, so the line turns vertical,
    // 70 long.
    EXPECT_EQ(g->moveCorner(Graphic::UpperRightKnob, NSMakePoint(20, 80), false), Graphic::UpperRightKnob);
    EXPECT_EQ(g->bounds(), NSMakeRect(10, 10, 1, 70));
    EXPECT_TRUE(g->isVertical());
    // Now the drag is 2 across and 30 down; the dragged end passes below the fixed one and becomes
    // the lower left, which leaves the start at the upper right.
    EXPECT_EQ(g->moveCorner(Graphic::UpperRightKnob, NSMakePoint(12, -20), false), Graphic::LowerLeftKnob);
    EXPECT_EQ(g->bounds(), NSMakeRect(10, -20, 1, 30));
    EXPECT_EQ(g->startCorner(), Graphic::UpperRightKnob);
    EXPECT_EQ(g->moveCorner(Graphic::LowerLeftKnob, NSMakePoint(-40, 5), false), Graphic::LowerLeftKnob);
    // The fixed edge is at 10 + 1 = 11, so the line reaches from -40 to 11, 51 units.
    EXPECT_EQ(g->bounds(), NSMakeRect(-40, -20, 51, 1));
    g->sizeTo(3.7f, 20.6f);
    // The longer side is cut to whole units, 20.6 to 20, not rounded, and the thin side goes back
    // to 1.
    EXPECT_EQ(g->bounds().size, NSMakeSize(1, 20));
    EXPECT_EQ(g->cornerMask(), 1 << 15 | 1 << 16);
}

TEST_F(LineFamily, ValidWhenEitherSideReachesFourUnits)
{
    // Both sides fall short here; below, one side is enough, and exactly 4 already counts.
    EXPECT_FALSE(lineIn<Line>(NSMakeRect(0, 0, 3, 3))->isValid());
    EXPECT_TRUE(lineIn<Line>(NSMakeRect(0, 0, 10, 0))->isValid());
    EXPECT_TRUE(lineIn<StraightLine>(NSMakeRect(0, 0, 1, 4))->isValid());
}

TEST_F(LineFamily, TheFamilyArchivesItsStartCornerAndTheElbowItsBendUnderVersionOne)
{
    Ref<Curve2> g = lineIn<Curve2>(NSMakeRect(10, 20, 30, 40), 3);
    g->setStartCorner(Graphic::UpperRightKnob);
    g->setUp(true);
    g->setRadius(50);
    const QByteArray data = Archiver::archivedDataWithRootObject(g.get());
    Ref<Curve2> back = refCast<Curve2>(Unarchiver::unarchiveObjectWithData(data));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->startCorner(), Graphic::UpperRightKnob);
    EXPECT_TRUE(back->up());
    // The radius was set to 50 percent of the shorter side, 30, and must come back as the same 15
    // units.
    EXPECT_EQ(back->radius(), 15);
    EXPECT_EQ(back->lineArrow(), 3);
    // Writing the copy again must give identical bytes, which also covers fields not compared one
    // by one.
    EXPECT_EQ(Archiver::archivedDataWithRootObject(back.get()), data);
    Unarchiver reader(data);
    // The class versions come from the archive, so the object is decoded before they are asked
    // for.
    reader.decodeObject();
    for (const char* name : {"Line", "Curve2"})
        EXPECT_EQ(reader.versionForClassName(QLatin1String(name)), 1) << name;
}

TEST_F(LineFamily, ALineOfVersionZeroStartsAtTheLowerLeft)
{
    Ref<Line> g = lineIn<Line>(NSMakeRect(10, 20, 30, 40));
    g->setStartCorner(Graphic::UpperRightKnob);
    QByteArray data;
    {
        // The older version applies only inside this block, so the reader has to take it from the
        // archive itself.
        ClassVersionForTest old(Line::staticClass(), 0);
        // Calls the base class's encoder directly, leaving out what Line adds. The upper right
        // start corner set above is therefore not in the data, and the reader must supply the
        // lower left.
        data = ArchivedRows::archive(Line::staticClass(), [&](Archiver& a) { g->Graphic::encodeWithCoder(a); });
    }
    Ref<Line> back = refCast<Line>(Unarchiver::unarchiveObjectWithData(data));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->startCorner(), Graphic::LowerLeftKnob);
    EXPECT_EQ(back->bounds(), NSMakeRect(10, 20, 30, 40));
}

} // namespace
