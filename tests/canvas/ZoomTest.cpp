/*
 * Exercises a page view's zoom: steps along a ladder of factors, factors set directly or from a
 * tag, undo, and zooming to a rectangle or by a click. Each test starts with a fresh 400 by 300
 * page whose next responder is a change manager, where the undo records are counted. The rule
 * behind many checks is that zooming resizes the frame while the bounds keep the page's own size.
 * Tests that need a visible area first call scrolled(), which puts the page in a clip view.
 */
#include "CanvasTestSupport.h"
#include "canvas/page/ZoomRange.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/undo/ValueChange.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/views/Window.h"
#include <cmath>
#include <limits>

namespace {

class ZoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = makeRef<ChangeManager>();
        page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 400, 300));
        page->setNextResponder(manager.get());
    }
    void TearDown() override { manager->reset(); }

    // Puts the page in a clip view of the given size inside a window.
    Ref<ClipView> scrolled(float width, float height)
    {
        window = makeRef<Window>(NSMakeRect(0, 0, width, height));
        Ref<ClipView> clip = makeRef<ClipView>(NSMakeRect(0, 0, width, height));
        window->contentView()->addSubview(clip);
        clip->setDocumentView(page);
        // As in AppKit, a view placed inside another gets that view as its next responder, so the
        // link to the manager is made again after setDocumentView().
        page->setNextResponder(manager.get());
        return clip;
    }

    Ref<ChangeManager> manager;
    Ref<GraphicViewVorlanDesign> page;
    // Held by the fixture because scrolled() returns just the clip view, and the window has to
    // outlive that call.
    Ref<Window> window;
};

TEST_F(ZoomTest, LadderStepsInAndOut)
{
    const struct {
        const char* name;
        float start;
        void (GraphicViewVorlanDesign::*step)(Object*);
        std::vector<float> expected;
    } cases[] = {
        {"in from 1", 1.0f, &GraphicViewVorlanDesign::zoomIn, {1.25f, 1.35f, 1.5f, 2.0f, 3.0f, 4.5f}},
        {"out from 3", 3.0f, &GraphicViewVorlanDesign::zoomOut,
         {1.5f, 1.35f, 1.25f, 1.0f, 0.75f, 0.5f, 0.25f, float(0.25 / 1.5)}},
        {"out from between 2 and 4", 3.5f, &GraphicViewVorlanDesign::zoomOut, {1.5f}},
        {"in from below a quarter", 0.2f, &GraphicViewVorlanDesign::zoomIn, {float(0.2f * 1.5), 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start is set once per row and the steps then build on each other. Past the ends of
        // the ladder a step is a factor of 1.5: 3 goes in to 4.5, and 0.25 goes out to about
        // 0.167.
        page->setZoom(c.start);
        for (float expected : c.expected) {
            (page.get()->*c.step)(nullptr);
            EXPECT_EQ(page->zoom(), expected);
            // The frame is rounded to whole units: at 0.25 / 1.5 the width 66.67 becomes 67, while
            // the bounds stay at exactly 400 by 300.
            EXPECT_EQ(page->frame().size, NSMakeSize(std::rint(400 * expected), std::rint(300 * expected)));
            EXPECT_EQ(page->bounds().size, NSMakeSize(400, 300));
        }
    }
}

TEST_F(ZoomTest, PageSizeSurvivesAnyRoundTripOfZooms)
{
    // The zooms follow one another without a return to 1, so rounding must not leak into the
    // bounds. At 1/16 the height 18.75 is rounded to 19, and working back from that frame would
    // give 304 instead of 300.
    for (float zoom : {1.0f / 16, 0.1f, 0.37f, 1.35f, 2.7f, 13.0f, 1.0f}) {
        page->setZoom(zoom);
        EXPECT_EQ(page->bounds(), NSMakeRect(0, 0, 400, 300)) << zoom;
    }
    EXPECT_EQ(page->frame().size, NSMakeSize(400, 300));
}

TEST_F(ZoomTest, AZoomIsOneUndoableChangeThatRestoresTheZoom)
{
    ASSERT_TRUE(page->setZoom(2));
    ASSERT_EQ(manager->numberOfDoneChanges(), 1);
    EXPECT_EQ(manager->lastChange()->changeName(), QStringLiteral("Zoom"));

    manager->undoChange();
    EXPECT_EQ(page->zoom(), 1.0f);
    EXPECT_EQ(page->frame().size, NSMakeSize(400, 300));
    EXPECT_EQ(manager->numberOfDoneChanges(), 0);
    EXPECT_EQ(manager->numberOfUndoneChanges(), 1);

    manager->redoChange();
    EXPECT_EQ(page->zoom(), 2.0f);
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);

    // Asking for the zoom the page already has returns false and records nothing, so undo never
    // meets an empty step here.
    EXPECT_FALSE(page->setZoom(2));
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
}

TEST_F(ZoomTest, ValuesThatAreNotPositiveNumbersAreRefusedAndExtremesClamped)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (float refused : {0.0f, -0.0f, -1.5f, std::nanf(""), inf, -inf}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(page->setZoom(refused));
        EXPECT_EQ(page->zoom(), 1.0f);
    }
    // A tag is a percentage, as 150 giving 1.5 below shows, so these two ask for 0 and -1 and are
    // refused like the values above.
    page->zoomFromTag(0);
    page->zoomFromTag(-100);
    EXPECT_EQ(page->zoom(), 1.0f);
    EXPECT_EQ(manager->numberOfDoneChanges(), 0);

    const struct {
        float asked;
        float result;
    } clamped[] = {{1e30f, ZoomRange::Maximum}, {65, ZoomRange::Maximum},
                   {1e-20f, ZoomRange::Minimum}, {0.01f, ZoomRange::Minimum}};
    for (const auto& c : clamped) {
        SCOPED_TRACE(c.asked);
        page->setZoom(c.asked);
        EXPECT_EQ(page->zoom(), c.result);
        EXPECT_TRUE(std::isfinite(page->frame().size.width));
        EXPECT_EQ(page->bounds().size, NSMakeSize(400, 300));
    }
    // At the upper limit a step in has nowhere to go and leaves the zoom as it is.
    page->setZoom(ZoomRange::Maximum);
    page->zoomIn();
    EXPECT_EQ(page->zoom(), ZoomRange::Maximum);

    page->zoomFromTag(150);
    EXPECT_EQ(page->zoom(), 1.5f);
}

TEST_F(ZoomTest, ZoomKeepsTheCentreOfTheVisibleAreaWithNothingSelected)
{
    // The clip view is smaller than the page in both directions, so there is room to scroll away
    // from the corner.
    Ref<ClipView> clip = scrolled(200, 100);
    page->scrollPoint(NSMakePoint(100, 100));
    const NSRect before = page->visibleRect();
    page->setZoom(2);
    const NSRect after = page->visibleRect();
    EXPECT_NEAR(NSMidX(after), NSMidX(before), 1);
    EXPECT_NEAR(NSMidY(after), NSMidY(before), 1);
    EXPECT_FLOAT_EQ(after.size.width, before.size.width / 2);
}

TEST_F(ZoomTest, DraggedRectangleFillsTheVisibleAreaWhenLargeEnough)
{
    Ref<ClipView> clip = scrolled(400, 300);
    // One side of 63 is enough to refuse the rectangle, whichever side it is, and the zoom is left
    // alone.
    EXPECT_FALSE(page->zoomToRect(NSMakeRect(10, 10, 63, 200)));
    EXPECT_FALSE(page->zoomToRect(NSMakeRect(10, 10, 200, 63)));
    EXPECT_EQ(page->zoom(), 1.0f);

    const NSRect dragged = NSMakeRect(100, 200, 100, 100);
    ASSERT_TRUE(page->zoomToRect(dragged));
    // The width would allow 400 / 100 = 4 and the height 300 / 100 = 3. The smaller factor wins,
    // otherwise part of the rectangle would be cut off.
    EXPECT_EQ(page->zoom(), 3.0f);
    EXPECT_TRUE(NSContainsRect(page->visibleRect(), dragged));

    // A Control+Shift click without a large enough rectangle steps in once; with Alternate, out.
    page->setZoom(1);
    Ref<Event> click = Event::mouseEventWithType(NSLeftMouseDown, NSMakePoint(50, 50),
                                                 NSControlKeyMask | NSShiftKeyMask, 0, 0, 1);
    ASSERT_TRUE(GraphicViewVorlanDesign::isZoomClick(click.get()));
    page->zoomClick(click.get(), NSMakeRect(0, 0, 20, 20));
    EXPECT_EQ(page->zoom(), 1.25f);
    Ref<Event> outClick = Event::mouseEventWithType(NSLeftMouseDown, NSMakePoint(50, 50),
                                                    NSControlKeyMask | NSShiftKeyMask | NSAlternateKeyMask, 0, 0, 1);
    // No rectangle at all is treated like one that is too small, and the step out from 1.25 lands
    // on 1.
    page->zoomClick(outClick.get(), std::nullopt);
    EXPECT_EQ(page->zoom(), 1.0f);
}

}
