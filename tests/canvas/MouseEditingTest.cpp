/*
 * Scripted mouse and key events drive a page in a window, and the checks look at what they leave
 * behind: the shapes' bounds, the selection and the number of undo records. A test queues a
 * gesture with press, drag and release, each with its own time, and nothing reaches the page until
 * run() plays the script. Most tests work on two overlapping squares, front and back, so a chosen
 * point can hit one, the other or both. The change manager and the event clock carry over from one
 * gesture to the next, so tests that loop over cases reset or advance them in between. The last
 * tests check helper functions without a page.
 */
#include "PageWindowFixture.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/mouse/RubberBand.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "canvas/undo/MoveGraphicsChange.h"
#include "canvas/undo/ResizeGraphicsChange.h"
#include "effects/shapes/MCircle.h"
#include "effects/shapes/MRectangle.h"
#include "effects/shapes/MRoundBox.h"
#include "graphics/AttributeRows.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/shapes/RoundBox.h"
#include "graphics/VDDefaults.h"
#include "platform/dps/RecordingDrawContext.h"

namespace {

// A shape that takes every press on it for itself, as a graphic with its own click handling does.
class ClickTakingShape : public TestShape {
public:
    // The count goes up before the hit test, so presses tells how often the shape was asked, even
    // for points outside its bounds. Returning true claims the press.
    bool handleEvent(Event*, NSPoint point, LinkServices*) override
    {
        ++presses;
        return NSPointInRect(point, bounds());
    }
    int presses = 0;
};

// A drawing class whose new graphics hand over a replacement, as a freehand stroke hands over its
// smoothed path.
class SmoothingShape : public TestShape {
    QUILLO_CLASS(SmoothingShape)
public:
    // The static reference keeps the new shape alive after the return, since the caller gets a
    // bare pointer. It is selected here because it takes the place of a freshly drawn graphic.
    Graphic* smoothAndReplace()
    {
        replacement = TestShape::at(bounds().origin.x, bounds().origin.y, bounds().size.width, bounds().size.height);
        replacement->select();
        return replacement.get();
    }
    // Static because the page makes the SmoothingShape itself from the tool class, so the test has
    // no instance to ask. It outlives a gesture and must be cleared before a test can tell that no
    // replacement was made.
    static inline Ref<TestShape> replacement;
};
QUILLO_DEFINE_CLASS(SmoothingShape, TestShape)

// A page whose move and nudge hooks refuse.
class RefusingPage : public RecordingGraphicView {
public:
    // False is the refusal; RefusingHooksCancelDragsAndNudges relies on both answers.
    bool firstChanceInMove() override { return false; }
    bool firstChanceInNudge() override { return false; }
};

class MouseEditingTest : public PageWindowFixture {
protected:
    // The squares cover 100 to 140 and 120 to 160 on both axes. So (105, 105) hits front alone,
    // (155, 155) back alone, and (130, 130) both.
    void SetUp() override
    {
        PageWindowFixture::SetUp();
        // Fixes the debounce limit at 10, so that the jiggle test can release on either side of
        // it, at 0.3 and at 10.5.
        VDWriteDefaultIntValue(QStringLiteral("MoveDebounceTime"), 10);
        front = TestShape::at(100, 100, 40, 40);
        back = TestShape::at(120, 120, 40, 40);
        addToPage({front, back});
        view->deselectAll(view.get());
        showPage(view, NSMakeSize(600, 800));
    }

    // The shapes back where they started, nothing selected, nothing recorded, no input left.
    void startAgain()
    {
        // Graphics drawn by the test stay on the page; front and back alone are put back. Tests
        // that draw again therefore look at the first graphic in the list and not at the list's
        // size.
        manager->reset();
        events->script.clear();
        view->deselectAll(view.get());
        front->setBounds(NSMakeRect(100, 100, 40, 40));
        back->setBounds(NSMakeRect(120, 120, 40, 40));
        EventClock::shared().useFakeTime(0);
    }
    QList<Graphic*> selection() const { return view->selectionPointers(); }
    // Moves through the midpoint at 0.1 and reaches the end at 0.2, so the page sees a movement in
    // two steps. From (110, 110) to (150, 130) the first stop is (130, 120). A later releaseAt
    // lengthens the press without changing the path. The gesture has been played to its end when
    // this returns.
    void dragFromTo(NSPoint from, NSPoint to, unsigned flags = 0, double releaseAt = 0.3)
    {
        press(from, 0, flags);
        drag(NSMakePoint((from.x + to.x) / 2, (from.y + to.y) / 2), 0.1, flags);
        drag(to, 0.2, flags);
        release(to, releaseAt, flags);
        run();
    }

    Ref<TestShape> front, back;
};

// A drag with a tool must put one new graphic at the head of the list, select it and leave one
// record.
TEST_F(MouseEditingTest, ToolDragCreatesOneGraphicInFrontAndUndoRemovesIt)
{
    struct Case {
        const char* name;
        const Class* tool;
        unsigned flags;
        const Class* made;
    };
    const Case cases[] = {
        {"rectangle tool", &Rectangle::staticClass(), 0, &Rectangle::staticClass()},
        {"oval tool", &Circle::staticClass(), 0, &Circle::staticClass()},
        {"oval tool with Command makes the plain twin", &Circle::staticClass(), NSCommandKeyMask,
         &Rectangle::staticClass()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->reset();
        tools.tool = c.tool;
        // Counted anew for each case, because the redo at the end leaves the graphic on the page:
        // 2 graphics before the first case, 3 before the second, 4 before the third.
        const int before = int(view->glist().size());
        dragFromTo(NSMakePoint(300, 300), NSMakePoint(360, 340), c.flags);

        ASSERT_EQ(int(view->glist().size()), before + 1);
        // Holding a reference keeps the graphic alive while it is undone, so the index checks
        // below compare against a live object.
        Ref<Graphic> made = view->glist().first();
        EXPECT_EQ(made->isa(), c.made);
        EXPECT_EQ(made->bounds(), NSMakeRect(300, 300, 60, 40));
        EXPECT_EQ(selection(), QList<Graphic*>{made.get()});
        EXPECT_EQ(manager->numberOfDoneChanges(), 1);

        manager->undoChange();
        EXPECT_EQ(int(view->glist().size()), before);
        // An index of -1 means the page no longer holds the graphic. Redo has to bring back the
        // same object, at index 0, not a new one like it.
        EXPECT_EQ(view->indexOfGraphic(made.get()), -1);
        manager->redoChange();
        EXPECT_EQ(view->indexOfGraphic(made.get()), 0);
    }
}

// The strip's effect tools draw effect shapes whose path fills the dragged box; Command makes the plain twin.
TEST_F(MouseEditingTest, EffectToolsDrawEffectShapesAndCommandTheirPlainTwins)
{
    const struct {
        const Class* tool;
        unsigned flags;
        const Class* made;
    } cases[] = {
        {&MRectangle::staticClass(), 0, &MRectangle::staticClass()},
        {&MCircle::staticClass(), 0, &MCircle::staticClass()},
        {&MRoundBox::staticClass(), 0, &MRoundBox::staticClass()},
        {&MCircle::staticClass(), NSCommandKeyMask, &Circle::staticClass()},
        {&MRoundBox::staticClass(), NSCommandKeyMask, &RoundBox::staticClass()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.tool->name() + (c.flags ? " with Command" : "")));
        manager->reset();
        tools.tool = c.tool;
        dragFromTo(NSMakePoint(300, 300), NSMakePoint(360, 340), c.flags);
        Ref<Graphic> made = view->glist().first();
        EXPECT_EQ(made->isa(), c.made);
        // An effect shape's bounds may be larger than its outline, so its size is checked on
        // drawRect. A plain twin takes the other branch, where the bounds are the dragged box
        // itself.
        if (auto* effect = dynamic_cast<MetaGraphic*>(made.get())) {
            EXPECT_EQ(effect->drawRect(), NSMakeRect(300, 300, 60, 40));
            EXPECT_EQ(effect->xscale(), 1);
            EXPECT_TRUE(NSContainsRect(made->bounds(), effect->drawRect())) << "bounds hold the outline";
        } else {
            EXPECT_EQ(made->bounds(), NSMakeRect(300, 300, 60, 40));
        }
        EXPECT_EQ(selection(), QList<Graphic*>{made.get()});
        EXPECT_EQ(manager->numberOfDoneChanges(), 1);
    }
}

// With snapping on, both corners go to the nearest multiple of 10: (303.5, 297.25) becomes (300,
// 300) and (356.75, 344.5) becomes (360, 340), which gives 60 by 40. Command keeps the raw points,
// so the width is 356.75 - 303.5 = 53.25 and the height 344.5 - 297.25 = 47.25. Quarters and
// halves are exact in a float, so the bounds can be compared with ==.
TEST_F(MouseEditingTest, CreationSnapsToTheGridUnlessCommandIsHeld)
{
    view->state().flags.gridDisabled = false;
    tools.tool = &Rectangle::staticClass();
    struct Case {
        unsigned flags;
        NSRect bounds;
    };
    const Case cases[] = {
        {0, NSMakeRect(300, 300, 60, 40)},
        {NSCommandKeyMask, NSMakeRect(303.5f, 297.25f, 53.25f, 47.25f)},
    };
    for (const Case& c : cases) {
        startAgain();
        dragFromTo(NSMakePoint(303.5f, 297.25f), NSMakePoint(356.75f, 344.5f), c.flags);
        EXPECT_EQ(view->glist().first()->bounds(), c.bounds) << c.flags;
    }
}

TEST_F(MouseEditingTest, NewGraphicThatAnswersAReplacementIsReplacedUnlessCommandIsHeld)
{
    // The function-local static runs the registration once per process, however often the test is
    // repeated. The comma expression discards its result and yields true. It has to come before
    // the drag, since the replacement is looked up under this name.
    static const bool registered = (AttributeRows<SmoothingShape>().getter("smoothAndReplace",
                                                                             &SmoothingShape::smoothAndReplace), true);
    (void)registered;
    tools.tool = &SmoothingShape::staticClass();
    dragFromTo(NSMakePoint(300, 300), NSMakePoint(360, 340));
    ASSERT_TRUE(SmoothingShape::replacement);
    EXPECT_EQ(view->glist().first().get(), SmoothingShape::replacement.get());
    EXPECT_EQ(view->glist().first()->bounds(), NSMakeRect(300, 300, 60, 40));
    // Drawing the stroke and swapping in its replacement count as one change, so a single undo
    // covers both.
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
    // Cleared so that the last check can show that the drag with Command never called
    // smoothAndReplace.
    SmoothingShape::replacement = nullptr;

    startAgain();
    dragFromTo(NSMakePoint(300, 300), NSMakePoint(360, 340), NSCommandKeyMask);
    EXPECT_EQ(view->glist().first()->isa(), &Rectangle::staticClass());
    EXPECT_FALSE(SmoothingShape::replacement);
}

// Press and release at the same point give a box without size. The page must end with its two
// original shapes and no record, not with an invisible graphic.
TEST_F(MouseEditingTest, TooSmallCreationLeavesNoTrace)
{
    tools.tool = &Rectangle::staticClass();
    click(NSMakePoint(300, 300), 0);
    run();
    EXPECT_EQ(view->glist().size(), 2);
    EXPECT_EQ(manager->numberOfDoneChanges(), 0);
}

// Control takes precedence over the tool: the click picks the shape under it, and the list keeps
// its two graphics.
TEST_F(MouseEditingTest, ControlClickWithAToolSelectsInsteadOfDrawing)
{
    tools.tool = &Rectangle::staticClass();
    click(NSMakePoint(105, 105), 0, NSControlKeyMask);
    run();
    EXPECT_EQ(view->glist().size(), 2);
    EXPECT_EQ(selection(), QList<Graphic*>{front.get()});
}

// Shift toggles: the first such click adds back, the second takes front out again. A plain click
// then replaces the whole selection. Selecting is not an undoable change, so the record count
// stays at 0 throughout.
TEST_F(MouseEditingTest, ClickAndShiftClickSelectWithoutRecording)
{
    click(NSMakePoint(105, 105), 0);
    run();
    EXPECT_EQ(selection(), QList<Graphic*>{front.get()});

    click(NSMakePoint(155, 155), 1, NSShiftKeyMask);
    run();
    EXPECT_EQ(selection(), (QList<Graphic*>{front.get(), back.get()}));

    click(NSMakePoint(105, 105), 2, NSShiftKeyMask);
    run();
    EXPECT_EQ(selection(), QList<Graphic*>{back.get()});
    EXPECT_FALSE(front->isSelected());

    click(NSMakePoint(105, 105), 3);
    run();
    EXPECT_EQ(selection(), QList<Graphic*>{front.get()});
    EXPECT_FALSE(back->isSelected());
    EXPECT_EQ(manager->numberOfDoneChanges(), 0);
}

// The point (130, 130) lies in both squares. While front has no fill, being selected does not let
// it hold the click, and back gets it.
TEST_F(MouseEditingTest, ClickOnSelectedClearGraphicReachesTheGraphicBehind)
{
    view->selectGraphic(front.get());
    click(NSMakePoint(130, 130), 0);
    run();
    EXPECT_EQ(selection(), QList<Graphic*>{back.get()});
    // The press must not be taken for the start of a move of either shape.
    EXPECT_EQ(front->bounds().origin, NSMakePoint(100, 100));
    EXPECT_EQ(back->bounds().origin, NSMakePoint(120, 120));

    // An opaque selected graphic keeps the click.
    front->setFill(1);
    view->selectGraphic(front.get());
    click(NSMakePoint(130, 130), 1);
    run();
    EXPECT_EQ(selection(), QList<Graphic*>{front.get()});
}

// The band covers 0 to 150. Front ends at 140 and is enclosed; back reaches to 160, so it is
// touched but not enclosed, and Alternate leaves it out.
TEST_F(MouseEditingTest, RubberBandSelectsWhatItTouchesOrWithAlternateWhatItEncloses)
{
    // This shape lies wholly inside the band in both modes, so its lock is the one reason it stays
    // unselected.
    Ref<TestShape> locked = TestShape::at(10, 10, 20, 20);
    locked->setLocked(true);
    view->insertGraphic(locked.get());
    view->deselectAll(view.get());
    struct Case {
        const char* name;
        unsigned flags;
        QList<Graphic*> selected;
    };
    const Case cases[] = {
        {"touching", 0, {front.get(), back.get()}},
        {"enclosing", NSAlternateKeyMask, {front.get()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->deselectAll(view.get());
        events->script.clear();
        // The clock is not turned back between these cases. Each gesture is timed from a second
        // after the present moment, so its events follow those of the case before.
        EventClock::shared().advanceTo(EventClock::shared().now() + 1);
        const double t = EventClock::shared().now();
        press(NSMakePoint(0, 0), t, c.flags);
        drag(NSMakePoint(80, 80), t + 0.1, c.flags);
        drag(NSMakePoint(150, 150), t + 0.2, c.flags);
        release(NSMakePoint(150, 150), t + 0.3, c.flags);
        run();
        EXPECT_EQ(selection(), c.selected);
        EXPECT_FALSE(locked->isSelected());
        // The page still holds the band's rectangle after the release. The assertion stops the
        // test before an empty value would be dereferenced in the next check.
        ASSERT_TRUE(view->dragRect());
        EXPECT_EQ(*view->dragRect(), NSMakeRect(0, 0, 150, 150));
    }
    EXPECT_EQ(manager->numberOfDoneChanges(), 0);

    // A click on nothing clears the selection.
    click(NSMakePoint(500, 500), EventClock::shared().now() + 1);
    run();
    EXPECT_TRUE(view->hasEmptySelection());
}

// The window is 300 wide and the mouse stops at x = 320, outside it. It rests there from 0.2 to
// 0.65, which leaves time for periodic events to scroll the page.
TEST_F(MouseEditingTest, RubberBandLeavingTheWindowScrollsThePage)
{
    showPage(view, NSMakeSize(300, 300));
    press(NSMakePoint(50, 50), 0);
    drag(NSMakePoint(150, 150), 0.1);
    drag(NSMakePoint(320, 150), 0.2);
    release(NSMakePoint(320, 150), 0.65);
    run();
    EXPECT_GT(view->visibleRect().origin.x, 0);
    // The periodic events must end with the drag, or they would go on arriving after the release.
    EXPECT_FALSE(EventQueue::shared().periodicEventsRunning());
    EXPECT_EQ(selection(), (QList<Graphic*>{front.get(), back.get()}));
    EXPECT_EQ(manager->numberOfDoneChanges(), 0);
}

// The mouse goes (40, 20) from its press, and front goes the same way from (100, 100) to (140,
// 120). Back, which is not selected, stays put even though the two overlap.
TEST_F(MouseEditingTest, DragMovesTheSelectionAsOneUndoableMove)
{
    view->selectGraphic(front.get());
    dragFromTo(NSMakePoint(110, 110), NSMakePoint(150, 130));
    EXPECT_EQ(front->bounds().origin, NSMakePoint(140, 120));
    EXPECT_EQ(back->bounds().origin, NSMakePoint(120, 120));
    EXPECT_TRUE(front->isActive());
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
    manager->undoChange();
    EXPECT_EQ(front->bounds().origin, NSMakePoint(100, 100));
}

TEST_F(MouseEditingTest, SmallQuickJiggleIsDroppedButTheSameMoveAfterALongPressIsKept)
{
    struct Case {
        const char* name;
        double releaseAt;
        NSPoint origin;
        int records;
    };
    const Case cases[] = {
        {"released at once", 0.3, NSMakePoint(100, 100), 0},
        {"released after the debounce time", 10.5, NSMakePoint(102, 100), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAgain();
        view->selectGraphic(front.get());
        dragFromTo(NSMakePoint(110, 110), NSMakePoint(112, 110), 0, c.releaseAt);
        EXPECT_EQ(front->bounds().origin, c.origin);
        EXPECT_EQ(manager->numberOfDoneChanges(), c.records);
    }
}

// The first step is (20, 5), mostly sideways, so the drag is held to x. The whole movement is (40,
// 50), but its larger vertical part is dropped and front ends at (140, 100).
TEST_F(MouseEditingTest, AlternateLocksTheDragToTheAxisOfTheFirstMovement)
{
    view->selectGraphic(front.get());
    press(NSMakePoint(110, 110), 0, NSAlternateKeyMask);
    drag(NSMakePoint(130, 115), 0.1, NSAlternateKeyMask);
    drag(NSMakePoint(150, 160), 0.2, NSAlternateKeyMask);
    release(NSMakePoint(150, 160), 0.3, NSAlternateKeyMask);
    run();
    EXPECT_EQ(front->bounds().origin, NSMakePoint(140, 100));
}

// With snapping the movement of (23, 8) is rounded to the nearest grid steps, (20, 10). With
// Command it is free of the grid but still lands on whole points here: 23.5 across becomes 23.
TEST_F(MouseEditingTest, MoveWithSnappingGoesByGridStepsUnlessCommandIsHeld)
{
    view->state().flags.gridDisabled = false;
    view->selectGraphic(front.get());
    dragFromTo(NSMakePoint(110, 110), NSMakePoint(133, 118));
    EXPECT_EQ(front->bounds().origin, NSMakePoint(120, 110));

    startAgain();
    view->selectGraphic(front.get());
    dragFromTo(NSMakePoint(110, 110), NSMakePoint(133.5f, 118), NSCommandKeyMask);
    EXPECT_EQ(front->bounds().origin, NSMakePoint(123, 108));
}

// The mouse itself travels 320 - 110 = 210, which would bring front to x = 310. Anything beyond
// that comes from the scrolling. However many periodic steps are made, they add up to one record,
// and one undo takes front all the way back.
TEST_F(MouseEditingTest, MoveOutOfTheWindowAutoscrollsAndRecordsOneMove)
{
    showPage(view, NSMakeSize(300, 300));
    view->selectGraphic(front.get());
    press(NSMakePoint(110, 110), 0);
    drag(NSMakePoint(150, 110), 0.1);
    drag(NSMakePoint(320, 110), 0.2);
    release(NSMakePoint(320, 110), 0.65);
    run();
    const NSRect visible = view->visibleRect();
    EXPECT_GT(visible.origin.x, 0);
    // The periodic events kept moving the selection while the page scrolled under a still mouse.
    EXPECT_GT(front->bounds().origin.x, 310);
    EXPECT_EQ(front->bounds().origin.y, 100);
    EXPECT_FALSE(EventQueue::shared().periodicEventsRunning());
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
    manager->undoChange();
    EXPECT_EQ(front->bounds().origin, NSMakePoint(100, 100));
}

// The press at (140, 140) is on front's corner knob but also inside back. The knob of the selected
// shape wins, so the drag of (30, 20) makes 40 by 40 into 70 by 60.
TEST_F(MouseEditingTest, KnobDragResizesWithOneRecord)
{
    view->selectGraphic(front.get());
    dragFromTo(NSMakePoint(140, 140), NSMakePoint(170, 160));
    EXPECT_EQ(front->bounds(), NSMakeRect(100, 100, 70, 60));
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
    EXPECT_TRUE(dynamic_cast<ResizeGraphicsChange*>(manager->lastChange()));
    manager->undoChange();
    EXPECT_EQ(front->bounds(), NSMakeRect(100, 100, 40, 40));
}

// The start is off whole points on purpose: an undo that rounded, or worked back from the new
// size, could miss 10.5 and 20.25. This drag takes the corner at the origin, so position and size
// both change.
TEST_F(MouseEditingTest, AKnobResizeUndoesToTheExactBoundsBefore)
{
    front->setBounds(NSMakeRect(10.5f, 20.25f, 40, 40));
    view->selectGraphic(front.get());
    dragFromTo(NSMakePoint(10.5f, 20.25f), NSMakePoint(0, 10));
    ASSERT_EQ(manager->numberOfDoneChanges(), 1);
    const NSRect resized = front->bounds();
    ASSERT_NE(resized, NSMakeRect(10.5f, 20.25f, 40, 40));
    manager->undoChange();
    EXPECT_EQ(front->bounds(), NSMakeRect(10.5f, 20.25f, 40, 40));
    manager->redoChange();
    EXPECT_EQ(front->bounds(), resized);
}

// Undo puts an effect shape's whole geometry back: the rectangle its path lies in and its scales as well
// as its bounds, after a resize by scale, a resize of the bounds and a move.
TEST_F(MouseEditingTest, UndoRestoresTheGeometryOfEffectShapes)
{
    // The points are offsets from the corner of the shape's bounds. An offset of (0, 0) grabs the
    // corner knob and resizes; (20, 20) lands inside the shape and moves it. With the shadow on, a
    // resize changes the scales; with it off, the bounds.
    const struct {
        const char* name;
        bool shadow;
        NSPoint from, to;
    } cases[] = {
        {"knob resize by scale", true, {0, 0}, {40, 30}},
        {"knob resize of the bounds", false, {0, 0}, {40, 30}},
        {"move", true, {20, 20}, {45, 35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->reset();
        Ref<MRectangle> shape = Graphic::make<MRectangle>();
        shape->changeUseShadow(c.shadow);
        shape->setDrawRect(NSMakeRect(300, 300, 60, 40));
        // Brings the bounds up to date with the new drawRect before they are noted as the expected
        // state.
        shape->getReadyToDisplay();
        view->insertGraphic(shape.get());
        view->selectGraphic(shape.get());
        const NSRect drawRect = shape->drawRect(), bounds = shape->bounds();
        const NSPoint corner = bounds.origin;
        dragFromTo(NSMakePoint(corner.x + c.from.x, corner.y + c.from.y), NSMakePoint(corner.x + c.to.x, corner.y + c.to.y));
        ASSERT_EQ(manager->numberOfDoneChanges(), 1);
        // Without a real change here, the undo checks below would pass without proving anything.
        ASSERT_NE(shape->bounds(), bounds);
        const NSRect changedDrawRect = shape->drawRect(), changedBounds = shape->bounds();
        const float changedX = shape->xscale(), changedY = shape->yscale();
        manager->undoChange();
        EXPECT_EQ(shape->bounds(), bounds);
        EXPECT_EQ(shape->drawRect(), drawRect);
        EXPECT_EQ(shape->xscale(), 1);
        EXPECT_EQ(shape->yscale(), 1);
        // Working the bounds out again would give a different result if undo had put back the
        // bounds but not the drawRect or the scales behind them.
        shape->getReadyToDisplay();
        EXPECT_EQ(shape->bounds(), bounds) << "the bounds follow from what was restored";
        manager->redoChange();
        EXPECT_EQ(shape->bounds(), changedBounds);
        EXPECT_EQ(shape->drawRect(), changedDrawRect);
        EXPECT_EQ(shape->xscale(), changedX);
        EXPECT_EQ(shape->yscale(), changedY);
        // The next case puts its shape at the same place, so this one must be gone or it would lie
        // under the same press.
        view->removeGraphic(shape.get());
    }
}

// Drags on a page shown at a zoom, with the application at the same zoom.
TEST_F(MouseEditingTest, DragsAtAZoomLandOnTheGridAndCountTheJiggleInScreenPixels)
{
    // At 125 % a grid step of 10 points is 12.5 pixels. Cut to 12 whole pixels it would be 9.6
    // points and miss the grid, so the shape must land at exactly 20. At 800 % the drag is 2.5
    // points, about what the jiggle test drops, but it is 20 pixels on screen and so counts as a
    // move despite the early release.
    struct Case {
        const char* name;
        float zoom;
        bool snapping;
        NSPoint from, to;  // on the page
        NSPoint landsAt;
    };
    const Case cases[] = {
        {"one grid step at 125 %", 1.25f, true, NSMakePoint(15, 15), NSMakePoint(25, 15), NSMakePoint(20, 10)},
        {"a 20-pixel drag at 800 %", 8, false, NSMakePoint(19.75f, 15), NSMakePoint(22.25f, 15), NSMakePoint(12, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 200, 200));
        Ref<TestShape> shape = TestShape::at(10, 10, 20, 20);
        page->insertGraphic(shape.get());
        page->selectGraphic(shape.get());
        page->state().flags.gridDisabled = !c.snapping;
        page->setZoom(c.zoom);
        // Page and application must agree on the zoom; the setting outlives the page, so it goes
        // back to 1 after the loop.
        setApplicationZoom(c.zoom);
        showPage(page, NSMakeSize(400, 400));
        page->scrollPoint(NSMakePoint(0, 0));
        manager->reset();
        events->script.clear();
        // Events carry window coordinates, which differ from page coordinates once the page is
        // zoomed.
        const NSPoint from = page->convertPointToView(c.from, nullptr);
        const NSPoint to = page->convertPointToView(c.to, nullptr);
        press(from, 0);
        drag(NSMakePoint((from.x + to.x) / 2, from.y), 0.1);
        drag(to, 0.2);
        release(to, 0.3);
        run();
        EXPECT_EQ(shape->bounds().origin, c.landsAt);
        ASSERT_EQ(manager->numberOfDoneChanges(), 1);
        manager->undoChange();
        EXPECT_EQ(shape->bounds().origin, NSMakePoint(10, 10));
        manager->redoChange();
        EXPECT_EQ(shape->bounds().origin, c.landsAt);
        closeWindow();
    }
    setApplicationZoom(1);
}

// Three presses with the same time are waiting together, so they are taken as one batch: 3 steps
// of 10 points, one record.
TEST_F(MouseEditingTest, QueuedArrowKeysMakeOneMoveThroughThePage)
{
    view->state().flags.gridDisabled = false;
    view->selectGraphic(front.get());
    const QString right{QChar(NSRightArrowFunctionKey)};
    for (double t : {0.0, 0.0, 0.0})
        events->script.key(NSKeyDown, windowNumber(), right, t);
    run();
    EXPECT_EQ(front->bounds().origin, NSMakePoint(130, 100));
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
}

// The press lies inside the taker, so it is offered the event first and claims it. One call for
// the whole gesture shows that the drags that follow are not offered again, and the Rectangle tool
// draws nothing: the list holds front, back and the taker.
TEST_F(MouseEditingTest, GraphicThatTakesThePressEndsItBeforeToolsAndSelection)
{
    Ref<ClickTakingShape> taker = makeRef<ClickTakingShape>();
    taker->init();
    taker->deselect();
    taker->setBounds(NSMakeRect(300, 300, 40, 40));
    view->insertGraphic(taker.get());
    tools.tool = &Rectangle::staticClass();
    dragFromTo(NSMakePoint(310, 310), NSMakePoint(380, 380));
    EXPECT_EQ(taker->presses, 1);
    EXPECT_EQ(view->glist().size(), 3);
    EXPECT_EQ(manager->numberOfDoneChanges(), 0);
}

// Both gestures would otherwise move the shape: the drag by (40, 20) and the arrow key by a grid
// step. The key comes at time 1, after the drag's release at 0.3.
TEST_F(MouseEditingTest, RefusingHooksCancelDragsAndNudges)
{
    Ref<RefusingPage> page = makeRef<RefusingPage>();
    Ref<TestShape> shape = TestShape::at(100, 100, 40, 40);
    page->insertGraphic(shape.get());
    page->selectGraphic(shape.get());
    page->state().flags.gridDisabled = false;
    showPage(page, NSMakeSize(600, 800));
    dragFromTo(NSMakePoint(110, 110), NSMakePoint(150, 130));
    const QString right{QChar(NSRightArrowFunctionKey)};
    events->script.key(NSKeyDown, windowNumber(), right, 1);
    run();
    EXPECT_EQ(shape->bounds().origin, NSMakePoint(100, 100));
    EXPECT_EQ(manager->numberOfDoneChanges(), 0);
}

// The fields have different values, so a mixed-up argument, such as data1 for data2, would show.
TEST_F(MouseEditingTest, PeriodicCopyKeepsTheEventButTakesTheLocation)
{
    const Ref<Event> periodic = Event::otherEventWithType(NSPeriodic, NSMakePoint(1, 2), NSShiftKeyMask, 4.5,
                                                          windowNumber(), nullptr, 3, 7, 8);
    const Ref<Event> copy = periodicEventWithLocationSetToPoint(periodic.get(), NSMakePoint(40, 50));
    EXPECT_EQ(copy->type(), NSPeriodic);
    EXPECT_EQ(copy->locationInWindow(), NSMakePoint(40, 50));
    EXPECT_EQ(copy->modifierFlags(), NSShiftKeyMask);
    EXPECT_EQ(copy->timestamp(), 4.5);
    EXPECT_EQ(copy->windowNumber(), windowNumber());
    EXPECT_EQ(copy->subtype(), 3);
    EXPECT_EQ(copy->data1(), 7);
    EXPECT_EQ(copy->data2(), 8);
}

// The recorder keeps each drawing operation as a line of text, and the whole list is compared, so
// order counts. Colour, width and dash are set between gsave and grestore and so do not leak into
// later drawing.
TEST(RubberBandTest, BandIsADashedBlackHairlineThatLeavesTheStateAsItWas)
{
    RecordingDrawContext context;
    DrawContext::Focus focus(context);
    RubberBand::strokeBand(NSMakeRect(1, 2, 30, 40));
    EXPECT_EQ(context.lines(), (QStringList{"gsave", "setgray 0", "setlinewidth 0", "setdash [2] 0",
                                            "rectstroke 1 2 30 40", "grestore"}));
}

// Corners may come in any order: (30, 5) and (10, 25) give the origin (10, 5) from the smaller
// values and a size of 20 by 20 from the differences.
TEST(RegionTest, CornersAndGrowingRegions)
{
    EXPECT_EQ(regionFromCorners(NSMakePoint(30, 5), NSMakePoint(10, 25)), NSMakeRect(10, 5, 20, 20));
    EXPECT_EQ(getRectFromBBox(4, 9, 1, 1), NSMakeRect(1, 1, 3, 8));
    struct Case {
        NSPoint point;
        NSRect grown;
    };
    const Case cases[] = {
        {{5, 15}, NSMakeRect(5, 10, 15, 10)},
        {{30, 15}, NSMakeRect(10, 10, 20, 10)},
        {{15, 2}, NSMakeRect(10, 2, 10, 18)},
        {{15, 40}, NSMakeRect(10, 10, 10, 30)},
        {{15, 15}, NSMakeRect(10, 10, 10, 10)},
    };
    for (const Case& c : cases) {
        // The region is changed in place, so each case needs a new one. It spans 10 to 20 on both
        // axes; the point (5, 15) pulls the left edge to 5 while the right edge stays at 20, so
        // the width becomes 15. A point inside changes nothing.
        NSRect r = NSMakeRect(10, 10, 10, 10);
        addPointToRegion(c.point, &r);
        EXPECT_EQ(r, c.grown);
    }
}

} // namespace
