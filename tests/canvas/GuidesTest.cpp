/*
 * Exercises the ruler guides of a page shown in a window: their length, the snapping of points,
 * dragged selections and new graphics, and the dragging of guides by their knobs. Mouse tests
 * queue press, drag and release events at rising times, then call run to play them. Whether the
 * rulers count as shown comes from rulersShown, and both snapping to guides and grabbing a knob
 * depend on it. Tests that loop over cases clear the event script and set the fake clock back to 0
 * before queuing more.
 */
#include "PageWindowFixture.h"
#include "RulerVisibilityOverride.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/views/WindowDelegate.h"
#include <optional>

namespace {

class GuidesTest : public PageWindowFixture {
protected:
    void SetUp() override
    {
        PageWindowFixture::SetUp();
        page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 600, 800));
        // The callback reads rulersShown each time it is asked, so a test changes the rulers by
        // setting the field, with no need to install a new override.
        rulers_.emplace([this](View*) { return rulersShown; });
        showPage(page, NSMakeSize(600, 800));
    }
    void TearDown() override
    {
        // The callback holds a pointer to this fixture, so it is removed before the fixture is
        // torn down. Clearing the current event keeps modifiers set by holdModifiers from reaching
        // a later test.
        rulers_.reset();
        NSApp->setCurrentEvent(nullptr);
        PageWindowFixture::TearDown();
    }

    Guide* guide(int index) const { return page->guideList().at(index).get(); }
    // A point inside the guide's knob near the start of the guide.
    static NSPoint knobOf(const Guide& guide)
    {
        NSRect knob;
        guide.getKnobRect(&knob, false);
        return NSMakePoint(NSMidX(knob), NSMidY(knob));
    }
    // gridOrGuide is called with a point only, so the modifier keys have to reach it through the
    // application's current event.
    void holdModifiers(unsigned flags)
    {
        NSApp->setCurrentEvent(Event::mouseEventWithType(NSLeftMouseDragged, {}, flags, 0, windowNumber()));
    }
    Ref<TestShape> selectedShape()
    {
        Ref<TestShape> shape = TestShape::at(100, 100, 40, 40);
        page->insertGraphic(shape.get());
        page->selectGraphic(shape.get());
        return shape;
    }

    Ref<GraphicViewVorlanDesign> page;
    bool rulersShown = true;
    // Optional, so that SetUp and TearDown decide how long the override is in force.
    std::optional<RulerVisibilityOverride> rulers_;
};

TEST_F(GuidesTest, InsertedGuidesSpanThePageAndFollowItsSizeButNotAZoom)
{
    EXPECT_FALSE(page->hasGuides());
    page->guideInsertedAt(105, true);
    page->guideInsertedAt(205, false);
    ASSERT_TRUE(page->hasGuides());
    // A vertical guide, marked by true, is as long as the page is high, 800; a horizontal one is
    // as long as the page is wide, 600.
    EXPECT_TRUE(guide(0)->isEqual(makeRef<Guide>(105, 800, true).get()));
    EXPECT_TRUE(guide(1)->isEqual(makeRef<Guide>(205, 600, false).get()));

    page->setFrame(NSMakeRect(0, 0, 500, 700));
    EXPECT_EQ(guide(0)->length(), 700);
    EXPECT_EQ(guide(1)->length(), 500);
    // The flag marks the coming frame change as a zoom. The frame doubles but the page's own size
    // does not, so the guide stays 700 long.
    page->state().flags.isZooming = true;
    page->setFrame(NSMakeRect(0, 0, 1000, 1400));
    page->state().flags.isZooming = false;
    EXPECT_EQ(guide(0)->length(), 700);

    // A zoomed page whose frame moves or grows keeps or takes its size in its own units.
    page->setZoom(2, false, 100);
    page->setFrameOrigin(NSMakePoint(10, 20));
    EXPECT_EQ(guide(0)->length(), 700);
    EXPECT_EQ(guide(1)->length(), 500);
    // At zoom 2 a frame of 1200 by 1600 is 600 by 800 in page units, and the guides take those
    // lengths.
    page->setFrameSize(NSMakeSize(1200, 1600));
    EXPECT_EQ(guide(0)->length(), 800);
    EXPECT_EQ(guide(1)->length(), 600);
}

TEST_F(GuidesTest, PointsSnapToNearGuidesBeforeTheGrid)
{
    page->state().flags.gridDisabled = false;
    page->guideInsertedAt(105, true);
    page->guideInsertedAt(205, false);
    struct Case {
        const char* name;
        bool rulers;
        unsigned flags;
        NSPoint point;
        NSPoint snapped;
    };
    // Guides 1.6, 1.8 and even 5 points away catch the point. A catch on one axis also keeps the
    // grid off the other, so 500.3 stays as it is; only when neither guide is near does the grid
    // round both, 301.2 to 300 and 500.3 to 500.
    const Case cases[] = {
        {"near both guides", true, 0, {103.4f, 203.2f}, {105, 205}},
        {"near the vertical guide only: y stays as given", true, 0, {103.4f, 500.3f}, {105, 500.3f}},
        {"near the horizontal guide only", true, 0, {301.2f, 210}, {301.2f, 205}},
        {"near none: the grid", true, 0, {301.2f, 500.3f}, {300, 500}},
        {"rulers hidden: the grid", false, 0, {103.4f, 203.2f}, {100, 200}},
        {"Command held: neither", true, NSCommandKeyMask, {103.4f, 203.2f}, {103.4f, 203.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rulersShown = c.rulers;
        holdModifiers(c.flags);
        EXPECT_EQ(page->gridOrGuide(c.point), c.snapped);
    }
}

TEST_F(GuidesTest, DraggedSelectionSnapsItsEdgeToAGuide)
{
    struct Case {
        const char* name;
        bool rulers;
        unsigned flags;
        float left;
    };
    // The pointer moves from 110 to 172, which is 62, so the shape's left edge goes from 100 to
    // 162 and its right edge to 202. The guide at 205 is 3 further on, and snapping adds that:
    // 165.
    const Case cases[] = {
        {"right edge lands on the guide", true, 0, 165},
        {"Command held: unsnapped", true, NSCommandKeyMask, 162},
        {"rulers hidden: unsnapped", false, 0, 162},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with one guide, no records, no leftover events and the clock at 0. The
        // shape is removed at the end so the next press cannot hit it.
        page->setGuideList({});
        page->guideInsertedAt(205, true);
        rulersShown = c.rulers;
        manager->reset();
        events->script.clear();
        EventClock::shared().useFakeTime(0);
        Ref<TestShape> shape = selectedShape();
        press(NSMakePoint(110, 110), 0, c.flags);
        drag(NSMakePoint(141, 110), 0.1, c.flags);
        drag(NSMakePoint(172, 110), 0.2, c.flags);
        release(NSMakePoint(172, 110), 0.3, c.flags);
        run();
        EXPECT_EQ(shape->bounds().origin, NSMakePoint(c.left, 100));
        page->removeGraphic(shape.get());
    }
}

TEST_F(GuidesTest, NewGraphicsCornersSnapToGuides)
{
    page->guideInsertedAt(205, true);
    page->guideInsertedAt(305, false);
    tools.tool = &Rectangle::staticClass();
    press(NSMakePoint(100, 100), 0);
    drag(NSMakePoint(150, 200), 0.1);
    drag(NSMakePoint(201, 302), 0.2);
    release(NSMakePoint(201, 302), 0.3);
    run();
    ASSERT_FALSE(page->isEmpty());
    // The dragged corner (201, 302) is 4 and 3 points from the guides and lands on (205, 305).
    // Measured from (100, 100), that makes a size of 105 by 205.
    EXPECT_EQ(page->glist().first()->bounds(), NSMakeRect(100, 100, 105, 205));
}

TEST_F(GuidesTest, ControlShiftClickZoomsInsteadOfEditing)
{
    // The shape is centred under the click at (300, 400), so a click treated as editing would
    // select it.
    Ref<TestShape> shape = TestShape::at(290, 390, 20, 20);
    page->insertGraphic(shape.get());
    page->deselectAll(page.get());
    click(NSMakePoint(300, 400), 0, NSControlKeyMask | NSShiftKeyMask);
    run();
    EXPECT_FLOAT_EQ(page->zoom(), 1.25f);
    EXPECT_FALSE(shape->isSelected());

    // Adding Alternate turns the step round, from 1.25 back to 1.
    click(NSMakePoint(300, 400), 1, NSControlKeyMask | NSShiftKeyMask | NSAlternateKeyMask);
    run();
    EXPECT_FLOAT_EQ(page->zoom(), 1);
}

TEST_F(GuidesTest, GuideDroppedOffThePageIsRemovedElseMoved)
{
    struct Case {
        const char* name;
        bool vertical;
        NSPoint drop;
        bool kept;
        float location;
    };
    // A vertical guide is removed when dropped past the side (650 on a page 600 wide) or below the
    // page (-20). A horizontal one is judged by height: x = -30 keeps it, y = 850 on a page 800
    // high removes it. A kept guide lands on a whole point, 350.4 becoming 350.
    const Case cases[] = {
        {"vertical past the right edge", true, {650, 300}, false, 0},
        {"vertical below the bottom", true, {350, -20}, false, 0},
        {"vertical on the page", true, {350.4f, 300}, true, 350},
        {"horizontal sideways past the edge", false, {-30, 500}, true, 500},
        {"horizontal above the top", false, {100, 850}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->setGuideList({});
        page->guideInsertedAt(300, c.vertical);
        events->script.clear();
        EventClock::shared().useFakeTime(0);
        const NSPoint knob = knobOf(*guide(0));
        press(knob, 0);
        drag(NSMakePoint((knob.x + c.drop.x) / 2, (knob.y + c.drop.y) / 2), 0.1);
        drag(c.drop, 0.2);
        release(c.drop, 0.3);
        run();
        ASSERT_EQ(page->hasGuides(), c.kept);
        if (c.kept) {
            EXPECT_EQ(guide(0)->location(), c.location);
        }
    }
    // Moving or removing a guide makes no undo record.
    EXPECT_EQ(manager->numberOfDoneChanges(), 0);
}

// A document that counts the times it is marked edited.
class EditCounter : public Responder, public WindowDelegate {
public:
    // The page reports an edit by sending the action named dirty, which arrives here because the
    // object is the window's delegate. The handler captures this, so the object has to stay where
    // it was built.
    EditCounter() { addAction(QStringLiteral("dirty"), [this](Object*) { ++edits; }); }
    int edits = 0;
};

TEST_F(GuidesTest, AddingMovingAndRemovingAGuideMarksTheDocumentEdited)
{
    EditCounter document;
    window->setDelegate(&document);
    page->guideInsertedAt(300, true);
    EXPECT_EQ(document.edits, 1) << "added";
    // The knob is looked up on every call because it moves with the guide; a point kept from an
    // earlier drag would miss it.
    const auto dragGuideTo = [this](NSPoint drop) {
        events->script.clear();
        EventClock::shared().useFakeTime(0);
        const NSPoint knob = knobOf(*guide(0));
        press(knob, 0);
        drag(drop, 0.1);
        release(drop, 0.2);
        run();
    };
    dragGuideTo(NSMakePoint(300, 300));
    // A drop at the guide's present location changes nothing, so the document must not be marked.
    EXPECT_EQ(document.edits, 1) << "dropped where it was";
    dragGuideTo(NSMakePoint(350, 300));
    EXPECT_EQ(document.edits, 2) << "moved";
    dragGuideTo(NSMakePoint(650, 300));
    EXPECT_FALSE(page->hasGuides());
    EXPECT_EQ(document.edits, 3) << "removed";
    // The counter lives on the stack, so the window has to let go of it before the test returns.
    window->setDelegate(nullptr);
}

TEST_F(GuidesTest, WithRulersHiddenAPressOnAGuideKnobEditsThePage)
{
    page->guideInsertedAt(300, true);
    const NSPoint knob = knobOf(*guide(0));
    // The shape is centred on the knob, so a press there could mean either one; the rulers decide
    // which.
    Ref<TestShape> shape = TestShape::at(knob.x - 10, knob.y - 10, 20, 20);
    page->insertGraphic(shape.get());
    page->deselectAll(page.get());

    rulersShown = false;
    click(knob, 0);
    run();
    EXPECT_TRUE(shape->isSelected());

    rulersShown = true;
    page->deselectAll(page.get());
    // The clock was not set back after the first click, so these events carry on from time 1.
    press(knob, 1);
    drag(NSMakePoint(400, knob.y), 1.1);
    release(NSMakePoint(400, knob.y), 1.2);
    run();
    EXPECT_FALSE(shape->isSelected());
    // With the rulers shown the guide takes the whole drag, and the shape beneath is neither
    // selected nor moved.
    EXPECT_EQ(shape->bounds().origin, NSMakePoint(knob.x - 10, knob.y - 10));
    EXPECT_EQ(guide(0)->location(), 400);
}

} // namespace
