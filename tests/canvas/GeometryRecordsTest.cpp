/*
 * Checks that the undo records for moving, sizing, aligning and scaling graphics bring back the
 * exact geometry. The fixture puts two selected shapes on the page; a test makes a record, runs
 * the edit inside it, then lets the manager undo and redo while the shapes' bounds are compared
 * with copies taken earlier. Comparisons are exact, so a record that reverses its edit by
 * arithmetic and picks up a rounding error fails.
 */
#include "CanvasTestSupport.h"
#include "canvas/undo/AlignGraphicsChange.h"
#include "canvas/undo/MoveGraphicsChange.h"
#include "canvas/undo/MoveToGraphicsChange.h"
#include "canvas/undo/MoveXGraphicsChange.h"
#include "canvas/undo/MoveYGraphicsChange.h"
#include "canvas/undo/Reset100Change.h"
#include "canvas/undo/ResizeGraphicsChange.h"
#include "canvas/undo/SizeByGraphicsChange.h"
#include "canvas/undo/SizeHeightGraphicsChange.h"
#include "canvas/undo/SizeToGraphicsChange.h"
#include "canvas/undo/SizeWidthGraphicsChange.h"
#include <functional>

namespace {

class GeometryRecordsTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // The shapes differ in origin and size, so one common value changes each by its own
        // amount: a width of 55 adds 25 to the first and 35 to the second. Undoing with one shared
        // difference would be noticed.
        shapes = {TestShape::at(10, 20, 30, 40), TestShape::at(100, 50, 20, 10)};
        addToPage(shapes);
        select(shapes);
    }

    // Reads in the order of the shapes list, not of the page or the selection, so two results can
    // be compared entry by entry.
    QList<NSRect> boundsOfShapes() const
    {
        QList<NSRect> result;
        for (const Ref<TestShape>& s : shapes)
            result.append(s->bounds());
        return result;
    }

    QList<Ref<TestShape>> shapes;
};

// The records that save each graphic's bounds: undo gives back the exact bounds, redo the record's value.
struct BoundsCase {
    // Serves both as the trace text and as the change name the record must report.
    const char* name;
    std::function<Ref<Change>(GraphicView*)> make;
    // Edits one graphic directly. Redo has to reach the same value from the record alone, as this
    // function is not run again.
    std::function<void(Graphic&)> edit;
    // Looks only at the value the record sets; the exact bounds are compared after undo.
    std::function<void(const Graphic&)> expectRedone;
};

TEST_F(GeometryRecordsTest, BoundsRecordsRestoreTheExactBoundsAndRedoTheirValue)
{
    const BoundsCase cases[] = {
        {"Move", [](GraphicView* v) { return Ref<Change>(new MoveToGraphicsChange(v, NSMakePoint(5, 6))); },
         [](Graphic& g) { g.moveTo(NSMakePoint(5, 6)); },
         [](const Graphic& g) { EXPECT_EQ(g.bounds().origin, NSMakePoint(5, 6)); }},
        {"Resize", [](GraphicView* v) { return Ref<Change>(new SizeToGraphicsChange(v, NSMakeSize(7, 8))); },
         [](Graphic& g) { g.sizeTo(7, 8); },
         [](const Graphic& g) { EXPECT_EQ(g.bounds().size, NSMakeSize(7, 8)); }},
        {"Change Width", [](GraphicView* v) { return Ref<Change>(new SizeWidthGraphicsChange(v, 55)); },
         [](Graphic& g) { g.setWidthTo(55); },
         [](const Graphic& g) { EXPECT_EQ(g.bounds().size.width, 55); }},
        {"Change Height", [](GraphicView* v) { return Ref<Change>(new SizeHeightGraphicsChange(v, 66)); },
         [](Graphic& g) { g.setHeightTo(66); },
         [](const Graphic& g) { EXPECT_EQ(g.bounds().size.height, 66); }},
        {"Horizontal Move", [](GraphicView* v) { return Ref<Change>(new MoveXGraphicsChange(v, 200)); },
         [](Graphic& g) { g.setXTo(200); },
         [](const Graphic& g) { EXPECT_EQ(g.bounds().origin.x, 200); }},
        {"Vertical Move", [](GraphicView* v) { return Ref<Change>(new MoveYGraphicsChange(v, 300)); },
         [](Graphic& g) { g.setUpperYTo(300); },
         [](const Graphic& g) { EXPECT_EQ(NSMaxY(g.bounds()), 300); }},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<NSRect> before = boundsOfShapes();
        // Made while the shapes still have their old bounds; the edit follows inside record().
        Ref<Change> change = c.make(view.get());
        EXPECT_EQ(change->changeName(), QLatin1String(c.name));
        record(change, [&] { for (const Ref<TestShape>& s : shapes) c.edit(*s); });
        manager->undoChange();
        EXPECT_EQ(boundsOfShapes(), before);
        manager->redoChange();
        // For the vertical move the value is the upper edge: a shape still 40 high has its top at
        // 300 when its origin is at y 260.
        for (const Ref<TestShape>& s : shapes)
            c.expectRedone(*s);
        // Brings the shapes back to their starting bounds for the next case. It has to come before
        // the reset, which leaves the manager without a change to undo.
        manager->undoChange();
        manager->reset();
    }
}

// The edit sets the width and also moves the origin to 0,0. A record that put back the width alone
// would leave the shapes there, so the whole bounds must be saved.
TEST_F(GeometryRecordsTest, AWidthChangeIsUndoneWhateverTheGraphicDidToItsOrigin)
{
    const QList<NSRect> before = boundsOfShapes();
    record(makeRef<SizeWidthGraphicsChange>(view.get(), 80), [&] {
        for (const Ref<TestShape>& s : shapes) {
            s->setWidthTo(80);
            s->moveTo(NSMakePoint(0, 0));
        }
    });
    manager->undoChange();
    EXPECT_EQ(boundsOfShapes(), before);
}

TEST_F(GeometryRecordsTest, MovesAreUndoneAndRedoneToTheSameCoordinatesAtAnyZoom)
{
    // At these zooms 3 points are no whole number of pixels, so moving back by the vector is not the
    // way back; merged moves round each step on its own.
    for (float zoom : {0.75f, 1.25f, 1.5f}) {
        for (int moves : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", moves " << moves);
            // Starts each combination with no earlier change that the moves could join or that
            // would add to the count below.
            manager->reset();
            // 3 points are 2.25 pixels at zoom 0.75, 3.75 at 1.25 and 4.5 at 1.5.
            setApplicationZoom(zoom);
            shapes[0]->setBounds(NSMakeRect(10.5f, 20.25f, 30, 40));
            const QList<NSRect> before = boundsOfShapes();
            for (int i = 0; i < moves; ++i)
                view->moveGraphicsBy(NSMakePoint(3, 0), true);
            const QList<NSRect> moved = boundsOfShapes();
            // Two moves in a row must have merged into a single record, so that one undo covers
            // both.
            ASSERT_EQ(manager->numberOfDoneChanges(), 1);
            // Makes sure the moves had an effect; otherwise the undo check would pass without
            // testing a thing.
            ASSERT_NE(moved, before);
            manager->undoChange();
            EXPECT_EQ(boundsOfShapes(), before);
            manager->redoChange();
            EXPECT_EQ(boundsOfShapes(), moved);
            // The second undo shows that redoing did not spoil the saved bounds.
            manager->undoChange();
            EXPECT_EQ(boundsOfShapes(), before);
        }
    }
}

TEST_F(GeometryRecordsTest, ASizeNudgeIsUndoneToTheSizeBefore)
{
    shapes[0]->setBounds(NSMakeRect(10.5f, 20.25f, 30.5f, 40));
    const QList<NSRect> before = boundsOfShapes();
    const NSSize wider = NSMakeSize(1, 0);
    record(makeRef<SizeByGraphicsChange>(view.get(), NSMakePoint(1, 0)), [&] {
        for (const Ref<TestShape>& s : shapes)
            s->changeSizeBy(&wider);
    });
    manager->undoChange();
    EXPECT_EQ(boundsOfShapes(), before);
    manager->redoChange();
    // The second shape goes from a width of 20 to 21 again.
    EXPECT_EQ(shapes[1]->bounds().size.width, before[1].size.width + 1);
}

TEST_F(GeometryRecordsTest, AKnobResizeCoversItsOneGraphic)
{
    const NSRect before = shapes[1]->bounds();
    auto resize = makeRef<ResizeGraphicsChange>(view.get(), shapes[1].get());
    // The selection is emptied before the record starts, so the record has to work on the graphic
    // it was given, not on the selected ones.
    select({});
    EXPECT_TRUE(record(resize, [&] { shapes[1]->setBounds(NSMakeRect(0, 0, 90, 90)); }));
    manager->undoChange();
    EXPECT_EQ(shapes[1]->bounds(), before);
    manager->redoChange();
    EXPECT_EQ(shapes[1]->bounds(), NSMakeRect(0, 0, 90, 90));
}

// The record is given no target value, only the view. The aligned bounds, both at x 0 with y 20
// and 50, can therefore be learned only from the shapes themselves, before undo changes them.
TEST_F(GeometryRecordsTest, AlignIsRedoneWithTheBoundsReadAtUndo)
{
    const QList<NSRect> before = boundsOfShapes();
    record(makeRef<AlignGraphicsChange>(view.get()), [&] {
        for (const Ref<TestShape>& s : shapes)
            s->moveTo(NSMakePoint(0, s->bounds().origin.y));
    });
    const QList<NSRect> aligned = boundsOfShapes();
    manager->undoChange();
    EXPECT_EQ(boundsOfShapes(), before);
    manager->redoChange();
    EXPECT_EQ(boundsOfShapes(), aligned);
}

TEST_F(GeometryRecordsTest, ResetTo100IsUndone)
{
    // Distinct values for the two scales, the angle and the two flags show up a mix-up between any
    // of them after undo.
    shapes[0]->setXScale(2, 0.5f, 30, true, false);
    record(makeRef<Reset100Change>(view.get()), [&] { shapes[0]->setXScale(1, 1, 0, false, false); });
    manager->undoChange();
    float x, y, angle;
    bool h, v;
    shapes[0]->getXScale(&x, &y, &angle, &h, &v);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 0.5f);
    EXPECT_EQ(angle, 30);
    EXPECT_TRUE(h);
    EXPECT_FALSE(v);
    manager->redoChange();
    EXPECT_EQ(shapes[0]->xscale(), 1);
}

TEST_F(GeometryRecordsTest, UndoRedrawsTheUnionOfTheBoxesBeforeAndAfter)
{
    select({shapes[0]});
    const NSPoint by = NSMakePoint(100, 0);
    record(makeRef<MoveGraphicsChange>(view.get(), by), [&] { shapes[0]->moveBy(&by); });
    // Read before the undo, while the shape is still at its new place. Without outlines, the union
    // then reaches from x 10 to x 140; redrawing one box alone would leave a stale image at the
    // other.
    const NSRect moved = shapes[0]->extendedBounds();
    // Forgets the redraws of the edit, so the single entry expected below comes from the undo.
    view->cached.clear();
    manager->undoChange();
    ASSERT_EQ(view->cached.size(), 1);
    EXPECT_EQ(view->cached.first(), NSUnionRect(moved, shapes[0]->extendedBounds()));
}

}
