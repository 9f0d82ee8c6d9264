/*
 * Arrow keys are turned into moves of the selected shape, and the tests check step size,
 * direction, batching and undo records. The first key goes straight to the nudger, which then
 * takes further keys from the shared event queue, so whatever a test wants batched must be posted
 * before it calls nudge.
 */
#include "CanvasTestSupport.h"
#include "canvas/mouse/KeyboardNudge.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventQueue.h"

namespace {

class NudgeTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        shape = TestShape::at(100, 100);
        addToPage({shape});
        select({shape});
        view->state().flags.gridDisabled = false;
    }
    // The queue and the default are shared by the whole process. Some tests leave events behind on
    // purpose, so the queue is drained until takeFirst returns null.
    void TearDown() override
    {
        while (EventQueue::shared().takeFirst()) {}
        VDWriteDefaultBoolValue(QStringLiteral("Extra_Precise"), false);
        PageFixture::TearDown();
    }

    static Ref<Event> key(char16_t character, unsigned flags = 0, EventType type = NSKeyDown)
    {
        const QString text(QChar{character});
        return Event::keyEventWithType(type, {}, flags, 0, 1, text, text);
    }
    // Returns the sum of the batch's steps, not the shape's new position.
    NSPoint nudge(const Ref<Event>& first)
    {
        KeyboardNudge nudger(*view);
        return nudger.keyDown(first.get());
    }

    Ref<TestShape> shape;
};

// The key-up is skipped without ending the batch. The key passed in and the two posted before the
// mouse event make 3 steps of 10; the last key waits behind the mouse event.
TEST_F(NudgeTest, QueuedArrowKeysMakeOneMoveWithOneRecord)
{
    EventQueue& queue = EventQueue::shared();
    queue.postEvent(key(NSRightArrowFunctionKey, 0, NSKeyUp));
    queue.postEvent(key(NSRightArrowFunctionKey));
    queue.postEvent(key(NSRightArrowFunctionKey));
    const Ref<Event> mouse = Event::mouseEventWithType(NSLeftMouseDown, {}, 0, 0, 1);
    queue.postEvent(mouse);
    queue.postEvent(key(NSRightArrowFunctionKey));

    EXPECT_EQ(nudge(key(NSRightArrowFunctionKey)), NSMakePoint(30, 0));
    EXPECT_EQ(shape->bounds().origin, NSMakePoint(130, 100));
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
    // The batch ends at the mouse event, which stays queued with what follows it.
    EXPECT_EQ(queue.count(), 2u);
    EXPECT_EQ(queue.takeFirst().get(), mouse.get());

    manager->undoChange();
    EXPECT_EQ(shape->bounds().origin, NSMakePoint(100, 100));
}

// Alternate swaps the small step for the large one or back, depending on the grid. Extra precision
// gives 0.25 in both cases that use it.
TEST_F(NudgeTest, StepFollowsGridAndAlternateKey)
{
    struct Case {
        const char* name;
        bool snapping;
        unsigned flags;
        bool extraPrecise;
        float step;
    };
    const Case cases[] = {
        {"snapping", true, 0, false, 10},
        {"snapping, Alternate", true, NSAlternateKeyMask, false, 1},
        {"no snapping", false, 0, false, 1},
        {"no snapping, Alternate", false, NSAlternateKeyMask, false, 40},
        {"no snapping, extra precise", false, 0, true, 0.25f},
        {"snapping, Alternate, extra precise", true, NSAlternateKeyMask, true, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->state().flags.gridDisabled = !c.snapping;
        VDWriteDefaultBoolValue(QStringLiteral("Extra_Precise"), c.extraPrecise);
        EXPECT_EQ(KeyboardNudge::stepFor(c.flags, *view), c.step);
    }
}

// One point is 1.25 pixels at this zoom; cut to 1 pixel it is 1 / 1.25 = 0.8 points. A grid step
// keeps its full 10 points.
TEST_F(NudgeTest, AtAZoomGridStepsStayOnTheGridAndOtherStepsGoByWholePixels)
{
    setApplicationZoom(1.25f);
    struct Case {
        const char* name;
        bool snapping;
        float movedBy;
    };
    const Case cases[] = {
        {"a grid step", true, 10},
        {"one point, rounded down to one pixel", false, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shape->setBounds(NSMakeRect(100, 100, 10, 10));
        view->state().flags.gridDisabled = !c.snapping;
        nudge(key(NSRightArrowFunctionKey));
        EXPECT_FLOAT_EQ(shape->bounds().origin.x, 100 + c.movedBy);
    }
    setApplicationZoom(1);
}

// Left, up and down bring the shape to (99, 100). Left and right in one batch then add up to zero,
// which must leave no record.
TEST_F(NudgeTest, ArrowsMoveAlongThePageAxesAndOppositeKeysCancel)
{
    view->state().flags.gridDisabled = true;
    EXPECT_EQ(nudge(key(NSLeftArrowFunctionKey)), NSMakePoint(-1, 0));
    EXPECT_EQ(nudge(key(NSUpArrowFunctionKey)), NSMakePoint(0, 1));
    EXPECT_EQ(nudge(key(NSDownArrowFunctionKey)), NSMakePoint(0, -1));
    const int records = manager->numberOfDoneChanges();

    EventQueue::shared().postEvent(key(NSRightArrowFunctionKey));
    EXPECT_EQ(nudge(key(NSLeftArrowFunctionKey)), NSPoint());
    EXPECT_EQ(shape->bounds().origin, NSMakePoint(99, 100));
    EXPECT_EQ(manager->numberOfDoneChanges(), records);
}

// There are 26 keys with the one passed in. Twenty make 200 points and 6 stay queued.
TEST_F(NudgeTest, AtMostTwentyKeysGoInOneBatch)
{
    for (int i = 0; i < 25; ++i)
        EventQueue::shared().postEvent(key(NSRightArrowFunctionKey));
    EXPECT_EQ(nudge(key(NSRightArrowFunctionKey)), NSMakePoint(200, 0));
    EXPECT_EQ(EventQueue::shared().count(), 6u);
}

} // namespace
