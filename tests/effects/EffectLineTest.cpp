/*
 * Checks how effect lines, straight lines and curves keep their two ends, their start and their
 * bend through drawing, dragging, turning, scaling and archiving. Most tests build a graphic with
 * lineIn, change it by a direct call or by scripted mouse events, and then compare its bounds, its
 * start corner or the operations it draws. Drawing is judged as text: a recording context takes
 * the place of the page, and arrowHeads picks the heads out of its lines. The archive tests go
 * through Archiver and Unarchiver, and also write rows by hand to show which stored values are
 * refused.
 */
#include "tests/support/QtPrinting.h"
#include "effects/paths/MBezier.h"
#include "effects/paths/MCurve.h"
#include "effects/shapes/MLine.h"
#include "effects/shapes/MStraightLine.h"
#include "graphics/shapes/Curve2.h"
#include "graphics/shapes/Line.h"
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
#include <functional>
#include <limits>

namespace {

// Gives a line of width 1 filling the box, with arrow 0 for no heads. For a straight line the box
// is 1 thick, as in 60 by 1. The ends run from the lower left to the upper right until a test
// flips the line or drags an end.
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

// Draws the graphic into a recording context and returns its head operations in drawing order,
// written as angle, x and y. "arrow 135 0 100" is a head at (0, 100) turned by 135 degrees. The
// order matters, since callers compare whole lists.
QStringList arrowHeads(Graphic& g)
{
    RecordingDrawContext context(true);
    // The graphic draws into whichever context has the focus, so the focus must be held until draw
    // has returned.
    DrawContext::Focus focus(context);
    g.draw();
    QStringList heads;
    for (const QString& op : context.lines())
        if (op.startsWith("arrow"))
            heads << op;
    return heads;
}

// Compares within a thousandth, because turning and scaling leave rounding errors in the float
// coordinates. The name tells which table row failed.
void expectBox(const NSRect& actual, const NSRect& expected, const char* name)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << name;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << name;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << name;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << name;
}

class EffectLine : public ::testing::Test {
protected:
    EffectLine()
    {
        settings.set("FastZoomAbove", "6");
        settings.set("Dont_Cache_Graphics", "no");
    }
    void SetUp() override
    {
        // DrawStatus is static and outlives a test, so it is set back before each one.
        Graphic::DrawStatus = 0;
    }

    // Declared first, so the settings exist before the other members are built and before the
    // constructor's body writes to them.
    TestSettings settings;
    FakeApplicationServices services;
    KnobFakePageView view;
    ScriptedEvents events;
};

// Heads are drawn in the box's frame (its origin at the bounds' origin): (0, 100) is the upper-left end.
TEST_F(EffectLine, ArrowHeadsGoToTheStartTheEndOrBoth)
{
    const NSRect box = NSMakeRect(10, 20, 100, 100);
    // The arrow value works as two bits: 1 puts a head at the start, 2 at the end, 3 at both.
    // Corner 12 is the lower right and 16 the lower left, so a downhill line from 12 ends at (0,
    // 100) and an uphill line from 16 ends at (100, 100). With both heads the one at the end is
    // drawn first.
    const struct {
        const char* name;
        int arrow, start;
        bool downhill;
        QStringList heads;
    } cases[] = {
        {"downhill from 12, end arrow: the upper-left end", 2, 12, true, {"arrow 135 0 100"}},
        {"downhill from 12, both", 3, 12, true, {"arrow 135 0 100", "arrow -45 100 0"}},
        {"downhill from 12, start arrow", 1, 12, true, {"arrow -45 100 0"}},
        {"uphill from 16, end arrow", 2, 16, false, {"arrow 45 100 100"}},
        {"uphill from 15, end arrow", 2, 15, false, {"arrow 225 0 0"}},
    };
    for (const auto& c : cases) {
        Ref<MLine> g = lineIn<MLine>(box, c.arrow);
        g->setStartCorner(c.start);
        g->setDownhill(c.downhill);
        EXPECT_EQ(arrowHeads(*g), c.heads) << c.name;
    }
    // The box is 1 high, yet both heads lie at y 0: the stroke runs flat from (0, 0) to (60, 0),
    // and the heads point outward at 180 and 0 degrees.
    Ref<MStraightLine> straight = lineIn<MStraightLine>(NSMakeRect(10, 20, 60, 1), 3);
    EXPECT_EQ(arrowHeads(*straight), QStringList({"arrow 0 60 0", "arrow 180 0 0"}));
    EXPECT_TRUE(arrowHeads(*lineIn<MLine>(NSMakeRect(0, 0, 3, 3), 3)).isEmpty()) << "too short for heads";
}

TEST_F(EffectLine, EachKindStrokesItsShapeAndCommandMakesItsPlainTwin)
{
    // Built ahead of the table because its bulge has to be set before it can stand in a row.
    Ref<MCurve> up = lineIn<MCurve>(NSMakeRect(10, 20, 30, 40));
    up->setUp(true);
    // Both curves end at (30, 40) and differ in the first control point: (0, 40) normally, (30, 0)
    // when up is set. The vertical straight line has a box 1 wide, but its stroke keeps x at 0.
    const struct {
        const char* name;
        Ref<MLine> line;
        QString stroke;
        const Class* twin;
    } cases[] = {
        {"line", lineIn<MLine>(NSMakeRect(10, 20, 30, 40)), "line 30 40 0 0", &Line::staticClass()},
        {"curve", lineIn<MCurve>(NSMakeRect(10, 20, 30, 40)), "c 0 40 30 40 30 40", &Curve2::staticClass()},
        {"curve bulging up", up, "c 30 0 30 40 30 40", &Curve2::staticClass()},
        {"vertical straight line", lineIn<MStraightLine>(NSMakeRect(10, 20, 1, 40)), "line 0 40 0 0",
         &Line::staticClass()},
    };
    for (const auto& c : cases) {
        RecordingDrawContext context(true);
        DrawContext::Focus focus(context);
        c.line->draw();
        // Looks for the stroke among the recorded lines instead of comparing the whole list, so
        // other operations of the drawing do not matter. On failure the full recording is printed.
        EXPECT_TRUE(context.lines().contains(c.stroke)) << c.name << ": " << context.lines().join(" | ").toStdString();
        // Classes are compared by address, which works because staticClass gives the one object
        // that describes the class.
        EXPECT_EQ(Graphic::plainGraphic(c.line->isa()), c.twin) << c.name;
    }
}

TEST_F(EffectLine, DraggingTheLowerLeftEndAcrossTheOtherMakesAnUphillLineDownhillFromTheDraggedEnd)
{
    Ref<MLine> g = lineIn<MLine>(NSMakeRect(0, 0, 100, 50), 1);
    g->select();
    // The end at (100, 50) stays put while the other goes from (0, 0) to (150, 0), so the box
    // spans x 100 to 150 and y 0 to 50. The dragged end was the start at the lower left and is now
    // at the lower right, which turns an uphill line into a downhill one.
    events.dragKnob(*g, view, Graphic::LowerLeftKnob, NSMakePoint(0, 0), NSMakePoint(150, 0));
    EXPECT_EQ(g->bounds(), NSMakeRect(100, 0, 50, 50));
    EXPECT_TRUE(g->isDownhill());
    EXPECT_EQ(g->startCorner(), Graphic::LowerRightKnob);
    // The mask has one bit for each knob number, here 3 for the upper left and 12 for the lower
    // right, the two ends of a downhill line.
    EXPECT_EQ(g->cornerMask(), 1 << 3 | 1 << 12);
    EXPECT_EQ(arrowHeads(*g), QStringList({"arrow -45 50 0"})) << "the head follows the dragged end";

    // A curve turned over vertically bulges the other way.
    Ref<MCurve> curve = lineIn<MCurve>(NSMakeRect(0, 0, 100, 50));
    curve->select();
    // The fixed end is (0, 0). Pulling the other from y 50 to y -30 carries it past that end, so
    // the box now hangs below it and both the slope and the bulge change over.
    events.dragKnob(*curve, view, Graphic::UpperRightKnob, NSMakePoint(100, 50), NSMakePoint(100, -30));
    EXPECT_EQ(curve->bounds(), NSMakeRect(0, -30, 100, 30));
    EXPECT_TRUE(curve->up());
    EXPECT_TRUE(curve->isDownhill());
}

TEST_F(EffectLine, AlternateSnapsTo15DegreesWithWholeEndsAndShiftToAnAxis)
{
    // The pointer ends at (100, 50), 111.8 away at 26.6 degrees. The nearest multiple of 15 is 30
    // degrees, which gives 96.8 by 55.9 and, with whole ends, 97 by 56. The Shift rows also come
    // to 97 and not 100, which agrees with keeping the larger side of that snapped end.
    const struct {
        const char* name;
        unsigned flags;
        NSRect bounds;
    } cases[] = {
        {"free", 0, NSMakeRect(0, 0, 100, 50)},
        {"Alternate: 30 degrees", NSAlternateKeyMask, NSMakeRect(0, 0, 97, 56)},
        {"Shift: horizontal", NSShiftKeyMask, NSMakeRect(0, 0, 97, 0)},
        {"Shift: vertical", NSShiftKeyMask, NSMakeRect(0, 0, 0, 97)},
    };
    for (const auto& c : cases) {
        Ref<MLine> g = lineIn<MLine>(NSRect{});
        // The row that expects a vertical line needs a drag that rises more than it goes across,
        // so the pointer's end is chosen from the expected box.
        const bool tall = c.bounds.size.height > c.bounds.size.width;
        const NSPoint end = tall ? NSMakePoint(50, 100) : NSMakePoint(100, 50);
        // The drag passes through (30, 30), at 45 degrees, before its last point. The expected
        // bounds depend on the last point alone, so no angle may stick from the way there.
        events.createBy(*g, view, NSMakePoint(0, 0), {NSMakePoint(30, 30), end}, c.flags);
        EXPECT_EQ(g->bounds(), c.bounds) << c.name;
        EXPECT_EQ(g->startCorner(), Graphic::LowerLeftKnob) << c.name;
        EXPECT_TRUE(g->isSelected() && g->isActive()) << c.name;
    }
    // A curve has no angle to snap: either key keeps its box square.
    for (unsigned flags : {unsigned(NSShiftKeyMask), unsigned(NSAlternateKeyMask)}) {
        Ref<MCurve> curve = lineIn<MCurve>(NSRect{});
        // The shorter side decides: a drag to (100, 50) gives 50 by 50.
        events.createBy(*curve, view, NSMakePoint(0, 0), {NSMakePoint(100, 50)}, flags);
        EXPECT_EQ(curve->bounds(), NSMakeRect(0, 0, 50, 50)) << flags;
    }
    Ref<MLine> click = lineIn<MLine>(NSRect{});
    // From (5, 5) to (6, 6) is a length of about 1.4, under the least length of 4.
    events.createBy(*click, view, NSMakePoint(5, 5), {NSMakePoint(6, 6)});
    EXPECT_FALSE(click->isActive()) << "a line shorter than 4 units is dropped";
    // The count covers the whole test, so it also shows that none of the drags above was reported
    // as not valid.
    EXPECT_EQ(services.notValidCount, 1);
}

TEST_F(EffectLine, TurningMovesTheEndsAboutTheirMiddle)
{
    Ref<MLine> g = lineIn<MLine>(NSMakeRect(0, 0, 100, 0), 2);
    // The middle is (50, 0), and both ends lie 50 from it. A quarter turn counterclockwise takes
    // the start from (0, 0) to (50, -50) and the other end to (50, 50), so the box has no width.
    g->setRotation(90);
    expectBox(g->bounds(), NSMakeRect(50, -50, 0, 100), "a quarter turn");
    EXPECT_TRUE(g->g2Flag(Graphic::RotationSet));
    EXPECT_EQ(g->rotation(), 90);
    EXPECT_EQ(g->strokeFromStart()[0].y, -50) << "the start turned with the line";

    Ref<MStraightLine> straight = lineIn<MStraightLine>(NSMakeRect(0, 0, 100, 1), 2);
    straight->setRotation(45);
    // The angle is absolute and not added to the last one: 0 after 45 brings the line back to
    // level and clears the flag. The width is compared with a tolerance because the ends have been
    // turned twice.
    straight->setRotation(0);
    EXPECT_FALSE(straight->g2Flag(Graphic::RotationSet));
    EXPECT_NEAR(straight->bounds().size.width, 100, 1e-3);
    EXPECT_EQ(straight->startCorner(), Graphic::LowerLeftKnob);
    EXPECT_EQ(arrowHeads(*straight).size(), 1);
}

TEST_F(EffectLine, CopyOffsetsReadAsSetAndAreStoredNegated)
{
    Ref<MLine> g = lineIn<MLine>(NSMakeRect(0, 0, 100, 50));
    const NSPoint offset = NSMakePoint(3, 4);
    g->changeDeltaXandY(&offset);
    EXPECT_EQ(g->deltaX(), 3);
    EXPECT_EQ(g->deltaY(), 4);
    EXPECT_EQ(*g->deltaXAndY(), offset);
    EXPECT_EQ(*g->deltaXPtr(), 3);
    // The qualified call passes over the line's own deltaX and reads the value as the base class
    // holds it, with the opposite sign.
    EXPECT_EQ(g->MetaGraphic::deltaX(), -3);
    EXPECT_EQ(g->MetaGraphic::deltaY(), -4);
    const float five = 5;
    g->changeDeltaY(&five);
    EXPECT_EQ(g->MetaGraphic::deltaY(), -5);
    // A null pointer leaves the offset as it was.
    g->changeDeltaX(nullptr);
    EXPECT_EQ(g->deltaX(), 3);

    Ref<MBezier> path = Graphic::make<MBezier>();
    ASSERT_TRUE(path->initFromGraphic(g.get()));
    EXPECT_EQ(path->deltaX(), 3) << "the offsets the user set travel to a path made from the line";
}

// The factors are divided by when the ends move; a factor of 0 or one that is not finite would send the
// ends to infinity, so it keeps the old one.
TEST_F(EffectLine, ScalingMovesTheEndsAndKeepsAFactorThatIsZeroOrNotFinite)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::function<void(MLine&)> scale;
        // The ends move about the middle, (50, 25) for this line. With factors 2 and 0.5 the width
        // goes from 100 to 200, starting at -50, and the height from 50 to 25, starting at 12.5.
        // The factors are judged one by one: in the row with x 0 the y factor of 2 still takes
        // effect.
        NSRect bounds;
        float xscale, yscale;
    } cases[] = {
        {"both", [](MLine& g) { g.changeXscaleAndYscale(2, 0.5f); }, NSMakeRect(-50, 12.5f, 200, 25), 2, 0.5f},
        {"x 0 kept", [](MLine& g) { g.changeXscaleAndYscale(0, 2); }, NSMakeRect(0, -25, 100, 100), 1, 2},
        {"y not finite kept", [=](MLine& g) { g.changeXscaleAndYscale(2, nan); }, NSMakeRect(-50, 0, 200, 50), 2, 1},
        {"setXscale 0 and infinity kept", [=](MLine& g) { g.setXscale(0, inf); }, NSMakeRect(0, 0, 100, 50), 1, 1},
        {"setXscale", [](MLine& g) { g.setXscale(0.5f, 1); }, NSMakeRect(25, 0, 50, 50), 0.5f, 1},
        {"scaleBy 0", [](MLine& g) { const float zero = 0; g.scaleBy(&zero); }, NSMakeRect(0, 0, 100, 50), 1, 1},
        {"scaleBy infinity", [=](MLine& g) { g.scaleBy(&inf); }, NSMakeRect(0, 0, 100, 50), 1, 1},
        {"scaleBy 2", [](MLine& g) { const float two = 2; g.scaleBy(&two); }, NSMakeRect(-50, -25, 200, 100), 2, 2},
        {"changeXscale 0", [](MLine& g) { const float zero = 0; g.changeXscale(&zero); }, NSMakeRect(0, 0, 100, 50), 1, 1},
    };
    for (const auto& c : cases) {
        // A new line for each row, since a factor left by one row would change what the next one
        // does.
        Ref<MLine> g = lineIn<MLine>(NSMakeRect(0, 0, 100, 50));
        c.scale(*g);
        expectBox(g->bounds(), c.bounds, c.name);
        EXPECT_EQ(g->xscale(), c.xscale) << c.name;
        EXPECT_EQ(g->yscale(), c.yscale) << c.name;
        EXPECT_TRUE(std::isfinite(g->extendedBounds().size.width)) << c.name;
    }
    // Scaling back by a half gives the line it was, and keeps its start.
    Ref<MLine> g = lineIn<MLine>(NSMakeRect(0, 0, 100, 50));
    g->setStartCorner(Graphic::UpperRightKnob);
    g->changeXscaleAndYscale(2, 2);
    // The factors are absolute, so going from 2 to 1 halves the line about its middle.
    g->changeXscaleAndYscale(1, 1);
    expectBox(g->bounds(), NSMakeRect(0, 0, 100, 50), "there and back");
    EXPECT_EQ(g->startCorner(), Graphic::UpperRightKnob);
}

TEST_F(EffectLine, AThinStraightLineWithoutNeonRefusesAntiAliasing)
{
    // Below width 3 the request is refused unless neon is on. The limit lies above 2 and no higher
    // than 3.
    const struct {
        const char* name;
        float width;
        bool neon;
        bool smoothed;
    } cases[] = {
        {"width 2", 2, false, false},
        {"width 3", 3, false, true},
        {"width 2 with neon", 2, true, true},
    };
    for (const auto& c : cases) {
        Ref<MStraightLine> g = lineIn<MStraightLine>(NSMakeRect(0, 0, 100, 1));
        // Smoothing starts switched off, so the final value shows whether the later request was
        // taken. Width and neon are set before that request because its answer depends on both.
        g->changeOverSample(false);
        g->setLineWidth(&c.width);
        g->changeUseNeon(c.neon);
        g->changeOverSample(true);
        EXPECT_EQ(g->overSample(), c.smoothed) << c.name;
    }
    // The refusal belongs to straight lines: a diagonal of the same width 2 accepts smoothing.
    Ref<MLine> diagonal = lineIn<MLine>(NSMakeRect(0, 0, 100, 50));
    const float two = 2;
    diagonal->setLineWidth(&two);
    diagonal->changeOverSample(true);
    EXPECT_TRUE(diagonal->overSample());
}

TEST_F(EffectLine, AStraightLineFollowsTheLargerPartOfTheDrag)
{
    Ref<MStraightLine> g = lineIn<MStraightLine>(NSMakeRect(10, 10, 50, 1));
    // Seen from the fixed end (10, 10) the pointer is 10 across and 70 up, so the line turns
    // vertical with a box 1 wide and 70 high.
    EXPECT_EQ(g->moveCorner(Graphic::UpperRightKnob, NSMakePoint(20, 80), false), Graphic::UpperRightKnob);
    EXPECT_EQ(g->bounds(), NSMakeRect(10, 10, 1, 70));
    EXPECT_TRUE(g->isVertical());
    // Now the pointer is 2 across and 30 down from the fixed end. The dragged end therefore
    // becomes the lower one, which the returned knob tells the caller, and the start is left at
    // the upper one.
    EXPECT_EQ(g->moveCorner(Graphic::UpperRightKnob, NSMakePoint(12, -20), false), Graphic::LowerLeftKnob);
    EXPECT_EQ(g->startCorner(), Graphic::UpperRightKnob);
    // The longer side wins again and makes the line horizontal. Its 30.7 is cut to 30, not rounded
    // to 31, and the thickness stays 1 whatever was asked.
    g->sizeTo(30.7f, 2);
    EXPECT_EQ(g->bounds().size, NSMakeSize(30, 1));
}

TEST_F(EffectLine, KnobsSitOnTheEndsAndAPointNearTheStrokeHits)
{
    Ref<MLine> g = lineIn<MLine>(NSMakeRect(0, 0, 100, 100));
    g->select();
    EXPECT_EQ(g->knobHit(NSMakePoint(1, 1)), Graphic::LowerLeftKnob);
    EXPECT_EQ(g->knobHit(NSMakePoint(99, 100)), Graphic::UpperRightKnob);
    EXPECT_NE(g->knobHit(NSMakePoint(0, 100)), Graphic::UpperLeftKnob) << "not an end";
    // The point lies about 2 units from the diagonal, near enough to hit. The next one, (20, 80),
    // is about 42 away, though it is well inside the box.
    EXPECT_TRUE(g->hit(NSMakePoint(50, 53)));
    EXPECT_FALSE(g->hit(NSMakePoint(20, 80)));
    g->flipH();
    EXPECT_TRUE(g->hit(NSMakePoint(20, 80))) << "a flipped line runs down the other diagonal";
    EXPECT_EQ(g->knobHit(NSMakePoint(0, 100)), Graphic::UpperLeftKnob);

    Ref<MStraightLine> straight = lineIn<MStraightLine>(NSMakeRect(0, 0, 100, 1));
    straight->select();
    EXPECT_EQ(straight->knobHit(NSMakePoint(100, 0)), Graphic::UpperRightKnob);
}

TEST_F(EffectLine, ArchivesTheStartCornerAndTheCurvesBulgeAndRadius)
{
    Ref<MCurve> g = lineIn<MCurve>(NSMakeRect(10, 20, 30, 40), 3);
    g->setStartCorner(Graphic::UpperRightKnob);
    g->setUp(true);
    g->setRadius(50);
    g->changeUseMultiple(true);
    const NSPoint offset = NSMakePoint(3, 4);
    g->changeDeltaXandY(&offset);
    const QByteArray data = Archiver::archivedDataWithRootObject(g.get());
    Ref<MCurve> back = refCast<MCurve>(Unarchiver::unarchiveObjectWithData(data));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->startCorner(), Graphic::UpperRightKnob);
    EXPECT_TRUE(back->up());
    // The radius was set to 50 but reads back as 15, which is half the shorter side of the 30 by
    // 40 box.
    EXPECT_EQ(back->radius(), 15);
    EXPECT_EQ(back->deltaX(), 3);
    EXPECT_EQ(back->bounds(), g->bounds());
    EXPECT_EQ(back->drawRect(), g->bounds());
    // Archiving the copy again must give the same bytes, which catches a field that is lost or
    // changed on the way without naming it.
    EXPECT_EQ(Archiver::archivedDataWithRootObject(back.get()), data);
    Unarchiver reader(data);
    // The class versions are read along with the object, so it must be decoded before they can be
    // asked for.
    reader.decodeObject();
    for (const char* name : {"MLine", "MCurve"})
        EXPECT_EQ(reader.versionForClassName(QLatin1String(name)), 420) << name;
}

// A stored start that is no corner of the box, or a bend that is no size, refuses the file.
TEST_F(EffectLine, AStoredStartOrBendThatDoesNotFitRefusesTheFile)
{
    Ref<MCurve> curve = lineIn<MCurve>(NSMakeRect(10, 20, 30, 40));
    const float nan = std::nanf("");
    // The first three rows pair a wrong start with a bend that fits, and the others a good start
    // with a wrong bend, so each row has one reason to be refused. 3e9 is finite but larger than a
    // 32-bit int can hold.
    const struct {
        int start;
        float bend;
    } rows[] = {{0, 10}, {-1, 10}, {7, 10}, {Graphic::UpperRightKnob, nan}, {Graphic::LowerLeftKnob, 3e9f},
                {Graphic::LowerLeftKnob, -1e30f}, {Graphic::LowerLeftKnob, std::numeric_limits<float>::infinity()}};
    for (const auto& row : rows) {
        // Writes the row by hand under MCurve's name: the base class's fields, then the start as
        // an int, then the bulge as a char with the bend as a float. The order and the type codes
        // must match what the reader expects, or the row would be refused for its layout and not
        // for its values.
        const QByteArray bytes = ArchivedRows::archive(MCurve::staticClass(), [&](Archiver& coder) {
            curve->MetaGraphic::encodeWithCoder(coder);
            coder.encodeValues("i", row.start);
            coder.encodeValues("cf", std::int8_t(1), row.bend);
        });
        EXPECT_THROW(Unarchiver::unarchiveObjectWithData(bytes), Exception) << row.start << " " << row.bend;
    }
    // The same layout with values that fit is read without trouble, which shows that the rows
    // above were refused for their values.
    const QByteArray fits = ArchivedRows::archive(MCurve::staticClass(), [&](Archiver& coder) {
        curve->MetaGraphic::encodeWithCoder(coder);
        coder.encodeValues("i", int(Graphic::LowerRightKnob));
        coder.encodeValues("cf", std::int8_t(1), 12.0f);
    });
    Ref<MCurve> read = refCast<MCurve>(Unarchiver::unarchiveObjectWithData(fits));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->startCorner(), Graphic::LowerRightKnob);
}

// A path made from a line or curve starts where it started and bends as it bent, flips included.
TEST_F(EffectLine, APathMadeFromALineOrCurveKeepsItsStrokeAndStart)
{
    Ref<MCurve> curve = lineIn<MCurve>(NSMakeRect(10, 20, 30, 40), 2);
    curve->setStartCorner(Graphic::UpperRightKnob);
    // Unflipped, the stroke from the upper right is (40, 60), (40, 60), (10, 60), (10, 20).
    // Turning it over about the middle height, y 40, swaps 60 and 20 and gives the points expected
    // below.
    curve->flipV();
    const struct {
        const char* name;
        Ref<MLine> line;
        // In path order: first anchor, its outgoing control, the second anchor's incoming control,
        // second anchor. For a straight line the controls lie on the anchors.
        std::array<NSPoint, 4> stroke;
    } cases[] = {
        {"line", lineIn<MLine>(NSMakeRect(10, 20, 30, 40)), {{{10, 20}, {10, 20}, {40, 60}, {40, 60}}}},
        {"flipped curve from its far end", curve, {{{40, 20}, {40, 20}, {10, 20}, {10, 60}}}},
    };
    for (const auto& c : cases) {
        Ref<MBezier> path = Graphic::make<MBezier>();
        ASSERT_TRUE(path->initFromGraphic(c.line.get())) << c.name;
        ASSERT_EQ(path->length(), 1) << c.name;
        // The path holds its points relative to its translation, so page adds that back before
        // they are compared with page coordinates.
        const NSPoint origin = path->translation();
        auto page = [&](NSPoint p) { return NSMakePoint(p.x + origin.x, p.y + origin.y); };
        EXPECT_EQ(page(path->anchor(0)), c.stroke[0]) << c.name;
        EXPECT_EQ(page(path->outgoing(0)), c.stroke[1]) << c.name;
        EXPECT_EQ(page(path->incoming(1)), c.stroke[2]) << c.name;
        EXPECT_EQ(page(path->anchor(1)), c.stroke[3]) << c.name;
        // The flips are already worked into the points. A flip kept on the path as well would turn
        // the stroke over a second time.
        EXPECT_FALSE(path->hFlip() || path->vFlip()) << c.name;
        EXPECT_EQ(path->lineArrow(), c.line->lineArrow()) << c.name;
    }
}

} // namespace
