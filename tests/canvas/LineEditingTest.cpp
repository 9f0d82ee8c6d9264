#include "PageWindowFixture.h"
#include "canvas/undo/ResizeGraphicsChange.h"
#include "effects/paths/MCurve.h"
#include "effects/shapes/MLine.h"
#include "graphics/shapes/Curve2.h"
#include "graphics/shapes/Line.h"

namespace {

class LineEditingTest : public PageWindowFixture {
protected:
    void SetUp() override
    {
        PageWindowFixture::SetUp();
        showPage(view, NSMakeSize(600, 800));
    }
    void dragFromTo(NSPoint from, NSPoint to, unsigned flags = 0)
    {
        press(from, 0, flags);
        drag(NSMakePoint((from.x + to.x) / 2, (from.y + to.y) / 2), 0.1, flags);
        drag(to, 0.2, flags);
        release(to, 0.3, flags);
        run();
    }
};

// The line tool draws a line with its start where the drag began; dragging its upper end below the
// other end turns it downhill, and one Undo brings back the first diagonal and start.
TEST_F(LineEditingTest, UndoingAKnobDragBringsBackTheLinesDiagonalAndStart)
{
    tools.tool = &Line::staticClass();
    dragFromTo(NSMakePoint(100, 100), NSMakePoint(200, 150));
    ASSERT_EQ(view->glist().size(), 1);
    Ref<Line> line = refCast<Line>(view->glist().first());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->bounds(), NSMakeRect(100, 100, 100, 50));
    EXPECT_EQ(line->startCorner(), Graphic::LowerLeftKnob);

    tools.tool = nullptr;
    manager->reset();
    dragFromTo(NSMakePoint(200, 150), NSMakePoint(200, 60));
    EXPECT_EQ(line->bounds(), NSMakeRect(100, 60, 100, 40));
    EXPECT_TRUE(line->isDownhill());
    EXPECT_EQ(line->startCorner(), Graphic::UpperLeftKnob);
    ASSERT_TRUE(dynamic_cast<ResizeGraphicsChange*>(manager->lastChange()));

    manager->undoChange();
    EXPECT_EQ(line->bounds(), NSMakeRect(100, 100, 100, 50));
    EXPECT_FALSE(line->isDownhill());
    EXPECT_EQ(line->startCorner(), Graphic::LowerLeftKnob);
    manager->redoChange();
    EXPECT_TRUE(line->isDownhill());
    EXPECT_EQ(line->startCorner(), Graphic::UpperLeftKnob);
}

// The effect line's lower-left end dragged across the other end turns the uphill line downhill with the
// dragged end still its start; an effect curve turned over also bulges the other way. Undo brings each
// back whole.
TEST_F(LineEditingTest, UndoingAKnobDragOfAnEffectLineOrCurveBringsBackItsDiagonalStartAndBulge)
{
    tools.tool = &MLine::staticClass();
    dragFromTo(NSMakePoint(100, 100), NSMakePoint(200, 150));
    ASSERT_EQ(view->glist().size(), 1);
    Ref<MLine> line = refCast<MLine>(view->glist().first());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->bounds(), NSMakeRect(100, 100, 100, 50));

    tools.tool = nullptr;
    manager->reset();
    dragFromTo(NSMakePoint(100, 100), NSMakePoint(250, 100));
    EXPECT_EQ(line->bounds(), NSMakeRect(200, 100, 50, 50));
    EXPECT_TRUE(line->isDownhill());
    EXPECT_EQ(line->startCorner(), Graphic::LowerRightKnob);
    manager->undoChange();
    EXPECT_EQ(line->bounds(), NSMakeRect(100, 100, 100, 50));
    EXPECT_FALSE(line->isDownhill());
    EXPECT_EQ(line->startCorner(), Graphic::LowerLeftKnob);
    manager->redoChange();
    EXPECT_TRUE(line->isDownhill());
    EXPECT_EQ(line->startCorner(), Graphic::LowerRightKnob);

    // The plain curve keeps its bend through undo too.
    for (const Class* kind : {&MCurve::staticClass(), &Curve2::staticClass()}) {
        tools.tool = kind;
        dragFromTo(NSMakePoint(300, 300), NSMakePoint(400, 350));
        Ref<Graphic> curve = view->glist().first();
        ASSERT_TRUE(curve->isKindOfClass(kind));
        auto bendsUp = [&] {
            auto* plain = dynamic_cast<Curve2*>(curve.get());
            return plain ? plain->up() : refCast<MCurve>(curve)->up();
        };
        tools.tool = nullptr;
        manager->reset();
        dragFromTo(NSMakePoint(400, 350), NSMakePoint(400, 260));
        EXPECT_EQ(curve->bounds(), NSMakeRect(300, 260, 100, 40)) << kind->name().toStdString();
        EXPECT_TRUE(bendsUp()) << kind->name().toStdString();
        manager->undoChange();
        EXPECT_EQ(curve->bounds(), NSMakeRect(300, 300, 100, 50)) << kind->name().toStdString();
        EXPECT_FALSE(bendsUp()) << kind->name().toStdString();
        view->deleteSelection();
    }
}

} // namespace
