/*
 * Runs the mouse loops behind resize and create against a scripted event queue and a fake page
 * view. A test scripts the drags and the release first, then passes the press to the call, which
 * takes the scripted events until the release. The results are read from the graphic's bounds and
 * from what the view and the services recorded. DrawStatus is static and the script and view are
 * reused within a test, so startAgain resets them before each test and between the creation cases.
 */
#include "tests/support/FakeServices.h"
#include "tests/support/KnobFakePageView.h"
#include "tests/support/ScriptedEvents.h"
#include "graphics/Graphic.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/dps/RecordingDrawContext.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// Has a natural ratio but leaves constraining off, so only a drag with Alternate keeps it square.
class KnobSquare : public Graphic {
public:
    float naturalAspectRatio() const override { return 1; }
};

// Turns the meaning of Alternate round: a plain drag keeps the square and Alternate frees it.
class KnobSquareByDefault : public KnobSquare {
public:
    bool constrainByDefault() const override { return true; }
};

// Notes the DrawStatus each time it is drawn.
class KnobStatusBox : public Graphic {
public:
    using Graphic::draw;
    std::vector<int> drawStatuses;
    bool draw() override
    {
        drawStatuses.push_back(DrawStatus);
        return true;
    }
};

class KnobLoop : public ::testing::Test {
protected:
    void SetUp() override { startAgain(); }
    void startAgain()
    {
        events.restart();
        // A static value outlives the fixture, so one left over from an earlier test would
        // otherwise show up in the next.
        Graphic::DrawStatus = 0;
        // A new view drops the recorded calls and the graphic, so view.graphic has to be set after
        // this.
        view = KnobFakePageView();
    }

    void drag(NSPoint to, double time, unsigned flags = 0) { events.script.mouse(NSLeftMouseDragged, 0, to, time, flags); }
    void release(NSPoint at, double time, unsigned flags = 0) { events.script.mouse(NSLeftMouseUp, 0, at, time, flags); }

    // Makes no call to select or activate: the loop tests rely on a new graphic being selected,
    // active, visible and unlocked. The view gets only g.get(), so the caller keeps the returned
    // Ref while the loop runs.
    Ref<Graphic> selectedBox(const NSRect& bounds)
    {
        Ref<Graphic> g = Graphic::make<Graphic>();
        g->setBounds(bounds);
        view.graphic = g.get();
        return g;
    }

    FakeApplicationServices services;
    KnobFakePageView view;
    ScriptedEvents events;
};

TEST_F(KnobLoop, ResizeOutsideTheVisibleAreaGetsPeriodicEventsAtTheLastLocationAndAutoscrolls)
{
    view.scrollable = true;
    Ref<Graphic> g = selectedBox(NSMakeRect(10, 10, 100, 50));
    const NSPoint outside = NSMakePoint(250, 100);
    drag(outside, 0.05);
    // The queue's own last mouse location moves elsewhere; periodic events must still follow the drag.
    events.script.mouse(NSMouseMoved, 0, NSMakePoint(0, 0), 0.25);
    release(outside, 0.55);

    g->resize(events.press(NSMakePoint(110, 60)).get(), Graphic::UpperRightKnob, &view);

    // The drag and the release come at their own times, with periodic events every 0.1 between
    // them. The mouse move at 0.25 is not among the seven.
    const double expectedTimes[] = {0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.55};
    ASSERT_EQ(view.conversions.size(), std::size(expectedTimes));
    for (size_t i = 0; i < view.conversions.size(); ++i) {
        EXPECT_NEAR(view.conversions[i].time, expectedTimes[i], 1e-9) << "event " << i;
        EXPECT_EQ(view.conversions[i].base, outside) << "event " << i;
    }
    // Each event finds the page scrolled on, so the same location reaches further each time.
    ASSERT_EQ(view.scrolledTo.size(), 7u);
    for (size_t i = 0; i < view.scrolledTo.size(); ++i)
        EXPECT_EQ(view.scrolledTo[i], NSMakePoint(250 + 50 * float(i), 100)) << "scroll " << i;
    // The last scroll position is 250 + 6 x 50 = 550, so the box runs from 10 to 550 across and
    // from 10 to 100 up.
    EXPECT_EQ(g->bounds(), NSMakeRect(10, 10, 540, 90));
    EXPECT_EQ(view.rulerRects.back(), g->bounds());

    EXPECT_EQ(view.drawStatusInDrawRect, 1);
    EXPECT_EQ(Graphic::DrawStatus, 0);
    EXPECT_FALSE(EventQueue::shared().periodicEventsRunning());
    EXPECT_EQ(view.focusDepth, 0);
    EXPECT_TRUE(g->isSelected() && g->isActive());
    // The page is cached first without the graphic's active, selected look, and again with it once
    // the loop is over.
    EXPECT_EQ(view.calls.first(), "cache nolinks inactive unselected");
    EXPECT_TRUE(view.calls.contains("cache nolinks active selected"));
    EXPECT_EQ(view.calls.last(), "updateTrackedLinks");
}

TEST_F(KnobLoop, ResizeOfAPageThatCannotScrollTakesOnlyDragsAndTheRelease)
{
    Ref<KnobStatusBox> g = Graphic::make<KnobStatusBox>();
    g->setBounds(NSMakeRect(10, 10, 100, 50));
    view.graphic = g.get();
    drag(NSMakePoint(150, 80), 0.05);
    drag(NSMakePoint(150, 80), 0.3);
    release(NSMakePoint(160, 90), 0.8);
    RecordingDrawContext screen(true);
    DrawContext::Focus focus(screen);

    g->resize(events.press(NSMakePoint(110, 60)).get(), Graphic::UpperRightKnob, &view);

    ASSERT_EQ(view.conversions.size(), 3u);
    // The second event is the drag at 0.3; a periodic event in the gap after 0.05 would have taken
    // its place.
    EXPECT_NEAR(view.conversions[1].time, 0.3, 1e-9);
    EXPECT_TRUE(view.scrolledTo.empty());
    // The second drag repeats (150, 80), so only the first drag and the release change the box.
    EXPECT_EQ(view.calls.count("drawRect"), 2) << "an unchanged point draws nothing";
    EXPECT_EQ(g->drawStatuses, (std::vector<int>{0, 1, 1})) << "drawn once before the loop, then after each change";
    EXPECT_EQ(g->bounds(), NSMakeRect(10, 10, 150, 80));
}

TEST_F(KnobLoop, RightKnobDraggedPastTheLeftSideGoesOnAsTheLeftKnob)
{
    Ref<Graphic> g = selectedBox(NSMakeRect(10, 10, 100, 50));
    drag(NSMakePoint(-20, 35), 0.05);
    drag(NSMakePoint(-40, 35), 0.1);
    release(NSMakePoint(-40, 35), 0.15);

    g->resize(events.press(NSMakePoint(110, 35)).get(), Graphic::RightKnob, &view);

    ASSERT_EQ(view.rulerRects.size(), 2u);
    EXPECT_EQ(view.rulerRects[0], NSMakeRect(-20, 10, 30, 50)) << "the right side is where the left side was";
    // The second drag moves the left side and keeps the right one at 10, giving width 50. Had the
    // loop kept the right knob's code, the box would have turned over again about -20 and been
    // only 20 wide.
    EXPECT_EQ(view.rulerRects[1], NSMakeRect(-40, 10, 50, 50));
}

TEST_F(KnobLoop, CreationByPressDragAndRelease)
{
    struct Case {
        const char* name;
        std::function<Ref<Graphic>()> make;
        unsigned flags;
        NSPoint from, to;
        NSRect expected;
    };
    auto plain = [] { return Graphic::make<Graphic>(); };
    auto square = []() -> Ref<Graphic> { return Graphic::make<KnobSquare>(); };
    auto squareByDefault = []() -> Ref<Graphic> { return Graphic::make<KnobSquareByDefault>(); };
    const unsigned alt = NSAlternateKeyMask;
    // With ratio 1 a 40 x 20 drag shrinks to 20 x 20. Dragging from (50, 50) to (20, 30) gives 30
    // x 20; the width shrinks to 20 and the right and top sides stay at 50, so the origin becomes
    // (30, 30).
    const Case cases[] = {
        {"free drag", plain, 0, {10, 10}, {50, 30}, {{10, 10}, {40, 20}}},
        {"no natural ratio: Alternate constrains nothing", plain, alt, {10, 10}, {50, 30}, {{10, 10}, {40, 20}}},
        {"natural ratio, free", square, 0, {10, 10}, {50, 30}, {{10, 10}, {40, 20}}},
        {"natural ratio with Alternate", square, alt, {10, 10}, {50, 30}, {{10, 10}, {20, 20}}},
        {"constrained by default", squareByDefault, 0, {10, 10}, {50, 30}, {{10, 10}, {20, 20}}},
        {"constrained by default, Alternate frees it", squareByDefault, alt, {10, 10}, {50, 30}, {{10, 10}, {40, 20}}},
        {"dragged down and left of the press", plain, 0, {50, 50}, {20, 30}, {{20, 30}, {30, 20}}},
        {"down and left, keeping the ratio at the press point", square, alt, {50, 50}, {20, 30}, {{30, 30}, {20, 20}}},
    };
    for (const Case& c : cases) {
        startAgain();
        // startAgain does not touch the services, so an earlier case's graphicComplete would
        // satisfy the check below.
        services.inspectorServices.calls.clear();
        drag(c.to, 0.05, c.flags);
        release(c.to, 0.1, c.flags);
        Ref<Graphic> g = c.make();
        view.graphic = g.get();

        EXPECT_TRUE(g->create(events.press(c.from, c.flags).get(), &view)) << c.name;
        EXPECT_EQ(g->bounds(), c.expected) << c.name;
        EXPECT_TRUE(g->isSelected() && g->isActive()) << c.name;
        EXPECT_TRUE(services.inspectorServices.calls.contains("graphicComplete")) << c.name;
    }
}

TEST_F(KnobLoop, ClickWithoutDragIsRefused)
{
    Ref<Graphic> g = Graphic::make<Graphic>();
    view.graphic = g.get();
    release(NSMakePoint(10, 10), 0.05);

    EXPECT_FALSE(g->create(events.press(NSMakePoint(10, 10)).get(), &view));
    // Without a drag the box stays under the 4 unit minimum, so create reports it as not valid,
    // leaves it inactive and unselected and has the view display again.
    EXPECT_LT(g->bounds().size.width, 4);
    EXPECT_EQ(services.notValidCount, 1);
    EXPECT_FALSE(g->isActive());
    EXPECT_FALSE(g->isSelected());
    EXPECT_EQ(view.calls.last(), "display");
}

TEST_F(KnobLoop, ResizeRefusedForGraphicsThatCannotBeResized)
{
    const std::pair<const char*, std::function<void(Graphic&)>> cases[] = {
        {"locked", [](Graphic& g) { g.setLocked(true); }},
        {"hidden", [](Graphic& g) { g.setVisible(false); }},
        {"unselected", [](Graphic& g) { g.deselect(); }},
        {"inactive", [](Graphic& g) { g.deactivate(); }},
    };
    // Scripted once for all cases, since a refused resize must return before it takes an event.
    drag(NSMakePoint(150, 80), 0.05);
    release(NSMakePoint(150, 80), 0.1);
    for (const auto& [name, prepare] : cases) {
        Ref<Graphic> g = selectedBox(NSMakeRect(10, 10, 100, 50));
        prepare(*g);
        g->resize(events.press(NSMakePoint(110, 60)).get(), Graphic::UpperRightKnob, &view);
        EXPECT_EQ(g->bounds(), NSMakeRect(10, 10, 100, 50)) << name;
    }
    // This graphic could be resized, but the body code names no knob to drag. The empty records
    // below cover the four cases above as well.
    Ref<Graphic> g = selectedBox(NSMakeRect(10, 10, 100, 50));
    g->resize(events.press(NSMakePoint(50, 30)).get(), Graphic::BodyHit, &view);
    EXPECT_TRUE(view.conversions.empty());
    EXPECT_TRUE(view.calls.isEmpty());
}

TEST_F(KnobLoop, LoopEndedByAnExceptionRestoresDrawStatusAndFocus)
{
    view.scrollable = false;
    Ref<Graphic> g = selectedBox(NSMakeRect(10, 10, 100, 50));
    Graphic::DrawStatus = 0;
    // Nothing is scripted after the press, so the loop gets no release to end on and leaves by an
    // exception. DrawStatus and the view's focus must be put back on that way out too.
    EXPECT_ANY_THROW(g->resize(events.press(NSMakePoint(110, 60)).get(), Graphic::UpperRightKnob, &view));
    EXPECT_EQ(Graphic::DrawStatus, 0);
    EXPECT_EQ(view.focusDepth, 0);
}

}
