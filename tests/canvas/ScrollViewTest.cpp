/*
 * Tests the tiled scroll view: its size arithmetic, the layout of page, rulers, corner and zoom
 * accessory, and how scrolling, zooming, units and markers pass between them. Each test calls
 * open() to build the window, scroll view and page, which start with the rulers hidden. Scrolling
 * is driven through the clip view, the Qt scroll bars and wheel events, and the clip views, rulers
 * and scrollers have to agree after each route.
 */
#include "ScrollTestSupport.h"
#include "canvas/scrolling/RulerCornerButton.h"
#include "canvas/scrolling/ZoomScrollerAccessory.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/VDRect.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/appkit/views/WindowHost.h"
#include <QScrollBar>

namespace {

class ScrollViewTest : public ScrollWindowFixture {};

TEST_F(ScrollViewTest, FrameSizeForAContentSizeAddsScrollersBorderAndVisibleRulers)
{
    struct Case {
        bool horizontal, vertical;
        int border;
        NSSize frame;
    };
    const NSSize content = NSMakeSize(300, 200);
    // A scroller takes 18 across its own direction, so a horizontal one adds height. A line border
    // adds 1 on each side and a bezel 2: with both scrollers and a bezel the width is 300 + 18 + 4
    // = 322.
    for (const Case& c : {Case{false, false, NSNoBorder, {300, 200}}, Case{true, false, NSNoBorder, {300, 218}},
                          Case{false, true, NSNoBorder, {318, 200}}, Case{true, true, NSLineBorder, {320, 220}},
                          Case{true, true, NSBezelBorder, {322, 222}}}) {
        SCOPED_TRACE(testing::Message() << c.horizontal << c.vertical << c.border);
        EXPECT_EQ(TiledScrollView::frameSizeForContentSize(content, c.horizontal, c.vertical, c.border), c.frame);
        // The reverse calculation has to lead back to the content size for the same scrollers and
        // border.
        EXPECT_EQ(TiledScrollView::contentSizeForFrameSize(c.frame, c.horizontal, c.vertical, c.border), content);
    }

    open(NSMakeSize(400, 400), NSMakeSize(200, 300));
    // Two different thicknesses show which ruler adds to which side: the vertical one widens 318
    // by 25 to 343, the horizontal one raises 218 by 19 to 237. Hidden rulers add nothing.
    scrollView->setRulerWidths(19, 25);
    EXPECT_EQ(scrollView->frameSizeWithRulersForContentSize(content, true, true, NSNoBorder), NSMakeSize(318, 218));
    scrollView->showVerticalRuler(true);
    EXPECT_EQ(scrollView->frameSizeWithRulersForContentSize(content, true, true, NSNoBorder), NSMakeSize(343, 218));
    scrollView->showHorizontalRuler(true);
    EXPECT_EQ(scrollView->frameSizeWithRulersForContentSize(content, true, true, NSNoBorder), NSMakeSize(343, 237));
}

TEST_F(ScrollViewTest, WithoutARulerClassNoRulerIsMadeAndNothingChanges)
{
    open(NSMakeSize(400, 400), NSMakeSize(200, 300));
    // This view gets thicknesses but no ruler class, while the fixture's view further down has the
    // class but thicknesses of zero. Either lack is enough to keep rulers from being made.
    auto bare = makeRef<TiledScrollView>(NSMakeRect(0, 0, 300, 300));
    bare->setRulerWidths(19, 19);
    EXPECT_FALSE(bare->showRuler(true, false));
    EXPECT_FALSE(bare->rulersMade());
    EXPECT_FALSE(bare->eitherRulerIsVisible());

    scrollView->setRulerWidths(0, 0);
    EXPECT_FALSE(scrollView->makeRulers());
    // Asking for a ruler that cannot be made is allowed and leaves it hidden.
    scrollView->showVerticalRuler(true);
    EXPECT_FALSE(scrollView->verticalRulerIsVisible());
}

TEST_F(ScrollViewTest, RulersTileAroundThePageWithTheCornerWhereTheyMeet)
{
    open(NSMakeSize(400, 400), NSMakeSize(200, 300));
    const NSRect fullContent = scrollView->contentView()->frame();
    // The scrollers take 18 of the 400 on each axis, and there is no border.
    EXPECT_EQ(fullContent, NSMakeRect(0, 0, 382, 382));

    scrollView->showHorizontalRuler(true);
    ASSERT_TRUE(scrollView->cornerView());
    EXPECT_TRUE(scrollView->cornerView()->superview() == scrollView.get());
    EXPECT_EQ(scrollView->horizontalRulerClip()->frame(), NSMakeRect(0, 0, 382, 19));
    // The ruler strip takes its 19 from the top of the content area: 382 - 19 = 363.
    EXPECT_EQ(scrollView->contentView()->frame(), NSMakeRect(0, 19, 382, 363));
    // The ruler is as long as the page of 200 plus 19, not as long as the strip that shows it.
    EXPECT_EQ(scrollView->horizontalRuler()->frame().size, NSMakeSize(219, 19));

    scrollView->showVerticalRuler(true);
    EXPECT_TRUE(scrollView->bothRulersAreVisible());
    EXPECT_EQ(scrollView->verticalRulerClip()->frame(), NSMakeRect(0, 19, 19, 363));
    EXPECT_EQ(scrollView->verticalRuler()->frame().size, NSMakeSize(19, 300));
    EXPECT_EQ(scrollView->contentView()->frame(), NSMakeRect(19, 19, 363, 363));
    EXPECT_EQ(scrollView->cornerView()->frame(), NSMakeRect(0, 0, 19, 18));
    EXPECT_TRUE(scrollView->subviews().back().get() == scrollView->cornerView());
    // The origin set in open() flips the vertical ruler only.
    EXPECT_TRUE(scrollView->verticalRuler()->countsFromFarEdge());
    EXPECT_FALSE(scrollView->horizontalRuler()->countsFromFarEdge());

    // The zoom pop-up sits at the right end of the shortened horizontal scroller.
    View* accessory = scrollView->zoomAccessory()->accessoryView();
    NSRect scroller = scrollView->horizontalScroller()->frame();
    // The accessory starts where the scroller ends and reaches up to 382, the right edge of the
    // full content area.
    EXPECT_EQ(NSMaxX(scroller), accessory->frame().origin.x);
    EXPECT_EQ(NSMaxX(accessory->frame()), 382);

    scrollView->showHorizontalRuler(false);
    // The corner leaves the view tree as soon as one ruler is hidden, even though the other still
    // shows, and the page gets the height back.
    EXPECT_FALSE(scrollView->cornerView()->superview());
    EXPECT_FALSE(scrollView->horizontalRulerClip()->superview());
    EXPECT_EQ(scrollView->contentView()->frame(), NSMakeRect(19, 0, 363, 382));

    // With only the vertical ruler showing, the toggle brings up both; the next call hides both.
    // The window takes mouse-moved events just while they show.
    scrollView->showHideRulers();
    EXPECT_TRUE(scrollView->bothRulersAreVisible());
    EXPECT_TRUE(window->acceptsMouseMovedEvents());
    scrollView->showHideRulers();
    EXPECT_FALSE(scrollView->eitherRulerIsVisible());
    EXPECT_FALSE(window->acceptsMouseMovedEvents());
    EXPECT_EQ(scrollView->contentView()->frame(), fullContent);

    // An unknown origin code is ignored and the earlier setting stays.
    scrollView->setRulerOrigin(7);
    EXPECT_EQ(scrollView->rulerOrigin(), TiledScrollView::VerticalRulerFlipped);
}

TEST_F(ScrollViewTest, RulersScrollWithThePageAlongTheirOwnAxisAlsoAfterBeingHidden)
{
    // The page is larger than the window on both axes, so that there is room to scroll each way.
    open(NSMakeSize(300, 300), NSMakeSize(1000, 1200));
    scrollView->showHideRulers();
    ClipView* clip = scrollView->contentView();
    scrollView->scrollClipViewToPoint(clip, NSMakePoint(50, 70));
    EXPECT_EQ(clip->bounds().origin, NSMakePoint(50, 70));
    // Each ruler strip follows the page along its own axis and stays at 0 on the other.
    EXPECT_EQ(scrollView->horizontalRulerClip()->bounds().origin, NSMakePoint(50, 0));
    EXPECT_EQ(scrollView->verticalRulerClip()->bounds().origin, NSMakePoint(0, 70));

    scrollView->showHorizontalRuler(false);
    // A scroll that does not pass through the scroll view (an autoscroll of the page).
    clip->scrollToPoint(NSMakePoint(80, 90));
    EXPECT_EQ(scrollView->verticalRulerClip()->bounds().origin, NSMakePoint(0, 90));
    scrollView->showHorizontalRuler(true);
    // The horizontal ruler was hidden during the last scroll, so showing it has to fetch the
    // page's current x of 80 instead of keeping the old 50.
    EXPECT_EQ(scrollView->horizontalRulerClip()->bounds().origin, NSMakePoint(80, 0));

    // The scrollers show the page's position, the vertical one counted from the top, and moving them
    // scrolls the page and the rulers.
    EXPECT_EQ(scrollView->horizontalScroller()->position(), 80);
    const float height = clip->bounds().size.height;
    // Page y grows upwards while the scroller counts from the top. The visible height is 300 - 18
    // - 19 = 263, so the position is 1200 - 90 - 263 = 847.
    EXPECT_EQ(scrollView->verticalScroller()->position(), 1200 - 90 - height);
    auto* bar = qobject_cast<QScrollBar*>(scrollView->horizontalScroller()->widget());
    ASSERT_TRUE(bar);
    // Setting the value of the Qt bar makes it signal the change, which stands for a user moving
    // the scroller.
    bar->setValue(40);
    EXPECT_EQ(clip->bounds().origin.x, 40);
    EXPECT_EQ(scrollView->horizontalRulerClip()->bounds().origin.x, 40);
    // Scroller value 0 means the top of the page, which is the largest origin: 1200 - 263 = 937.
    qobject_cast<QScrollBar*>(scrollView->verticalScroller()->widget())->setValue(0);
    EXPECT_EQ(clip->bounds().origin.y, 1200 - height);
    EXPECT_EQ(scrollView->verticalRulerClip()->bounds().origin.y, 1200 - height);
}

TEST_F(ScrollViewTest, TheScrollersAndTheWheelScrollWhatTheScreenShows)
{
    open(NSMakeSize(300, 300), NSMakeSize(1000, 1200));
    const NSRect visible = page->visibleRect();
    Ref<Graphic> box = Graphic::make<Rectangle>();
    // The box lies in the visible part, so that scrolling changes pixels; an empty page could look
    // the same before and after.
    box->setBounds(NSMakeRect(visible.origin.x + 20, visible.origin.y + 20, 100, 100));
    drawingPage()->insertGraphic(box.get());
    window->display();
    ClipView* clip = scrollView->contentView();
    // Compares what the host has on screen with what the views drew, so a scroll that changes the
    // backing image without reaching the screen is caught.
    const auto screenShowsTheWindow = [this] { return window->host()->screenImage() == window->backingImage(); };
    ASSERT_TRUE(screenShowsTheWindow());

    const QImage before = window->backingImage().copy();  // the views draw into the pixels themselves
    qobject_cast<QScrollBar*>(scrollView->horizontalScroller()->widget())->setValue(40);
    EXPECT_EQ(clip->bounds().origin.x, 40);
    EXPECT_NE(window->backingImage(), before);
    EXPECT_TRUE(screenShowsTheWindow()) << "a scroller drag shows the page it scrolled to";

    // Moves away from the top and bottom ends, so that the vertical turns below have room both
    // ways.
    qobject_cast<QScrollBar*>(scrollView->verticalScroller()->widget())->setValue(500);
    struct Case {
        const char* name;
        float deltaX, deltaY;
        NSPoint shift;
    };
    const float line = ScrollView::WheelLine;
    const Case cases[] = {
        {"a turn up shows what lies above", 0, 3, {0, 3 * line}},
        {"a turn down what lies below", 0, -1, {0, -line}},
        {"a turn sideways shows what lies left", 1, 0, {-line, 0}},
        {"and right", -2, 0, {2 * line, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case goes on from where the last one stopped, so both positions are read afresh and
        // only the differences are checked.
        const NSPoint start = clip->bounds().origin;
        const float fromTop = scrollView->verticalScroller()->position();
        window->sendEvent(Event::scrollWheelEvent(NSMakePoint(150, 150), 0, 0, window->windowNumber(), c.deltaX, c.deltaY).get());
        EXPECT_EQ(clip->bounds().origin, NSMakePoint(start.x + c.shift.x, start.y + c.shift.y));
        // The scroller runs against page y: a turn of 3 raises the origin by three lines and
        // lowers the position by as much.
        EXPECT_EQ(scrollView->verticalScroller()->position(), fromTop - c.shift.y);
        EXPECT_TRUE(screenShowsTheWindow());
    }
}

TEST_F(ScrollViewTest, CommandWheelZoomsAlongTheLadderAroundThePointer)
{
    open(NSMakeSize(300, 300), NSMakeSize(1000, 1200));
    const NSPoint pointer = NSMakePoint(100, 100);
    // The page point under the pointer has to be taken before zooming, as the same window point
    // converts differently afterwards.
    const NSPoint pointed = page->convertPointFromView(pointer, nullptr);
    const auto wheel = [&](float deltaY, unsigned flags) {
        window->sendEvent(Event::scrollWheelEvent(pointer, flags, 0, window->windowNumber(), 0, deltaY).get());
    };
    wheel(3, NSCommandKeyMask);
    // A delta of 3 still moves just one step up the ladder from zoom 1.
    EXPECT_FLOAT_EQ(drawingPage()->zoom(), GraphicViewVorlanDesign::zoomInStep(1));
    const NSPoint under = page->convertPointFromView(pointer, nullptr);
    // The point may drift by up to 1 in page coordinates, so the match is near and not exact.
    EXPECT_NEAR(under.x, pointed.x, 1);
    EXPECT_NEAR(under.y, pointed.y, 1);
    EXPECT_EQ(window->host()->screenImage(), window->backingImage());

    wheel(-3, NSCommandKeyMask);
    EXPECT_FLOAT_EQ(drawingPage()->zoom(), 1);
    wheel(-3, 0);
    EXPECT_FLOAT_EQ(drawingPage()->zoom(), 1) << "without Command the wheel scrolls";
}

// A document that counts how often the inspector is brought up to date.
class InspectedDocument : public Responder, public WindowDelegate {
public:
    InspectedDocument()
    {
        addAction(QStringLiteral("updateInspector"), [this](Object*) { ++updates; });
    }
    int updates = 0;
};

TEST_F(ScrollViewTest, TheCornerButtonCyclesTheUnitsOfThePageAndTheRulers)
{
    open(NSMakeSize(400, 400), NSMakeSize(200, 300));
    InspectedDocument document;
    window->setDelegate(&document);
    scrollView->showHideRulers();
    RulerCornerButton* corner = scrollView->cornerView();
    // The page starts at unit 0, so four clicks pass through 1, 2 and 3 and wrap to 0. The page
    // and both rulers have to change together on each click.
    for (int expected : {1, 2, 3, 0}) {
        corner->mouseDown(mouse(NSLeftMouseDown, corner->convertPointToView(NSMakePoint(5, 5), nullptr), 0).get());
        EXPECT_EQ(drawingPage()->units(), expected);
        EXPECT_EQ(scrollView->horizontalRuler()->metric(), expected);
        EXPECT_EQ(scrollView->verticalRuler()->metric(), expected);
    }
    // One inspector update for each of the four clicks, received by the document as the window's
    // delegate.
    EXPECT_EQ(document.updates, 4);
    // The document is local to this test while the window lives on into TearDown(), so the
    // delegate is cleared before the document is destroyed.
    window->setDelegate(nullptr);
}

TEST_F(ScrollViewTest, MarksOfARectangleGoToTheVisibleRulersAndNullHidesThem)
{
    open(NSMakeSize(400, 400), NSMakeSize(200, 300));
    scrollView->showVerticalRuler(true);
    Ref<VDRect> box = VDRect::rect(NSMakeRect(10, 20, 30, 40));
    scrollView->updateRulers(box.get());
    RulerView* vertical = scrollView->verticalRuler();
    EXPECT_TRUE(vertical->markersShown());
    // The vertical ruler takes the box's y range, 20 to 60, and each marker sits 1 lower, at 19
    // and 59. The hidden horizontal ruler gets no markers.
    EXPECT_EQ(vertical->lastLowMarker(), 19);
    EXPECT_EQ(vertical->lastHighMarker(), 59);
    EXPECT_FALSE(scrollView->horizontalRuler()->markersShown());
    scrollView->updateRulers(nullptr);
    EXPECT_FALSE(vertical->markersShown());

    // A page reaches them up its responder chain.
    page->updateRulers(box.get());
    EXPECT_TRUE(vertical->markersShown());
    EXPECT_EQ(vertical->lastHighMarker(), 59);
    page->updateRulers(nullptr);
    EXPECT_FALSE(vertical->markersShown());
}

} // namespace
