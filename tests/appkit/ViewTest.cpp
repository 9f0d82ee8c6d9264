/*
 * Checks view geometry and drawing against numbers worked out by hand. ViewTree builds a small
 * hierarchy with flipped and scaled bounds for the geometry tests, and ScrollFixture puts a large
 * document behind a small clip view for scrolling tests, which then read the clip view's bounds
 * origin or the window's backing image. Views count y upwards unless flipped, while image rows run
 * downwards, so height y in a window 100 high is read at row 100 - 1 - y.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/views/Window.h"

namespace {

class ViewTest : public ScriptedAppTest {};

Ref<View> flippedView(NSRect frame)
{
    Ref<View> v = makeRef<View>(frame);
    v->setFlipped(true);
    return v;
}

// content (200 x 200) > a: frame (10, 20, 100, 80), bounds scaled by 2 > b: flipped (5, 5, 30, 20)
// > c: unflipped (2, 3, 10, 10); and d: frame (150, 0, 50, 50) with bounds (100, 100, 25, 25).
struct ViewTree {
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, 200, 200));
    Ref<View> a = makeRef<View>(NSMakeRect(10, 20, 100, 80));
    Ref<View> b = flippedView(NSMakeRect(5, 5, 30, 20));
    Ref<View> c = makeRef<View>(NSMakeRect(2, 3, 10, 10));
    Ref<View> d = makeRef<View>(NSMakeRect(150, 0, 50, 50));
    ViewTree()
    {
        // Half the frame's size, so one unit of a covers two window points, and the same holds for
        // the views inside it.
        a->setBoundsSize({50, 40});
        d->setBounds(NSMakeRect(100, 100, 25, 25));
        window->contentView()->addSubview(a);
        a->addSubview(b);
        b->addSubview(c);
        window->contentView()->addSubview(d);
    }
};

TEST_F(ViewTest, ConvertsPointsThroughFlippedAndScaledViews)
{
    ViewTree t;
    struct Case {
        View* from;
        View* to;
        NSPoint point;
        NSPoint expected;
    };
    // A null target means window coordinates. Traced for c: its (0, 0) is its bottom left, 3 + 10
    // = 13 down in b; the top of b is at 5 + 20 = 25 in a, so the point is (7, 12) there; doubled
    // and moved by a's frame origin it becomes (24, 44).
    const Case cases[] = {
        {t.a.get(), nullptr, {0, 0}, {10, 20}},
        {t.a.get(), nullptr, {50, 40}, {110, 100}},
        {t.b.get(), nullptr, {0, 0}, {20, 70}},   // the top left of a flipped view
        {t.b.get(), nullptr, {10, 5}, {40, 60}},
        {t.c.get(), nullptr, {0, 0}, {24, 44}},   // unflipped inside flipped: y turns back up
        {t.c.get(), nullptr, {10, 10}, {44, 64}},
        {t.d.get(), nullptr, {110, 105}, {170, 10}},
        {t.b.get(), t.d.get(), {0, 0}, {35, 135}},
        {t.c.get(), t.b.get(), {0, 0}, {2, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        NSPoint there = c.from->convertPointToView(c.point, c.to);
        EXPECT_FLOAT_EQ(there.x, c.expected.x);
        EXPECT_FLOAT_EQ(there.y, c.expected.y);
        // With no target view there is nothing to call the reverse conversion on, so the source
        // view converts from the window itself.
        NSPoint back = c.to ? c.to->convertPointToView(there, c.from) : c.from->convertPointFromView(there, nullptr);
        EXPECT_FLOAT_EQ(back.x, c.point.x);
        EXPECT_FLOAT_EQ(back.y, c.point.y);
    }

    EXPECT_EQ(t.c->convertRectToView(NSMakeRect(0, 0, 10, 10), nullptr), NSMakeRect(24, 44, 20, 20));
    // The flip swaps the edges: window y 70 becomes 0 and 60 becomes 5. The result must still
    // start at the smaller y with a positive height.
    EXPECT_EQ(t.b->convertRectFromView(NSMakeRect(20, 60, 20, 10), nullptr), NSMakeRect(0, 0, 10, 5));
    EXPECT_EQ(t.a->convertSizeToView(NSMakeSize(3, 4), nullptr), NSMakeSize(6, 8));
}

TEST_F(ViewTest, HitTestFindsTheFrontmostVisibleViewUnderThePoint)
{
    ViewTree t;
    View* content = t.window->contentView();
    // The point is (10, 20) in a, (5, 5) in b and (3, 8) in c, so it lies in three nested views
    // and the deepest wins.
    EXPECT_EQ(content->hitTest({30, 60}), t.c.get());
    EXPECT_EQ(content->hitTest({18, 26}), t.a.get());  // in a, outside b
    EXPECT_EQ(content->hitTest({160, 5}), t.d.get());
    EXPECT_EQ(content->hitTest({5, 5}), content);
    EXPECT_EQ(content->hitTest({199, 199}), content);
    EXPECT_EQ(content->hitTest({250, 10}), nullptr);
    t.c->setHidden(true);
    EXPECT_EQ(content->hitTest({30, 60}), t.b.get());
}

TEST_F(ViewTest, ResizingAFrameKeepsTheBoundsScale)
{
    ViewTree t;
    // Twice the frame must give twice the bounds. With the bounds left at 50 x 40 the scale would
    // become 4, and (50, 40) would land at (210, 180).
    t.a->setFrameSize({200, 160});
    EXPECT_EQ(t.a->bounds().size, NSMakeSize(100, 80));
    EXPECT_EQ(t.a->convertPointToView({50, 40}, nullptr), NSMakePoint(110, 100));
}

// A document that paints each 10-point square from its own coordinates, so that any part drawn in the
// wrong place shows.
class CheckerView : public View {
public:
    using View::View;
    void drawRect(NSRect rect) override
    {
        // Starts on a multiple of 10, 50 for an edge at 57, so that a partial redraw paints the
        // same grid of squares as a full one.
        for (int x = int(NSMinX(rect)) / 10 * 10; x < NSMaxX(rect); x += 10)
            for (int y = int(NSMinY(rect)) / 10 * 10; y < NSMaxY(rect); y += 10)
                fillRectWithColor(NSMakeRect(x, y, 10, 10), QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    }
};

struct ScrollFixture {
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, 120, 100));
    Ref<ClipView> clip = makeRef<ClipView>(NSMakeRect(10, 10, 60, 50));
    Ref<CheckerView> document = makeRef<CheckerView>(NSMakeRect(0, 0, 400, 300));
    ScrollFixture()
    {
        window->contentView()->addSubview(clip);
        clip->setDocumentView(document);
        window->display();
    }
};

TEST_F(ViewTest, ScrollingKeepsTheVisiblePartInsideTheDocument)
{
    ScrollFixture f;
    EXPECT_TRUE(f.document->scrollRectToVisible(NSMakeRect(100, 100, 10, 10)));
    // Scrolls just far enough to show the far edges: 110 - 60 = 50 and 110 - 50 = 60.
    EXPECT_EQ(f.document->visibleRect(), NSMakeRect(50, 60, 60, 50));
    EXPECT_FALSE(f.document->scrollRectToVisible(NSMakeRect(60, 70, 10, 10)));  // already in sight

    f.document->scrollPoint({390, 290});  // beyond the end: stops at the last full view
    EXPECT_EQ(f.clip->bounds().origin, NSMakePoint(340, 250));
    f.document->scrollPoint({-50, -50});
    EXPECT_EQ(f.clip->bounds().origin, NSMakePoint(0, 0));

    // The clip view ends at x = 70 and y = 30 is within its height, so only x may move.
    Ref<Event> drag = Event::mouseEventWithType(NSLeftMouseDragged, {75, 30}, 0, 0, f.window->windowNumber());
    EXPECT_TRUE(f.document->autoscroll(drag.get()));  // 5 points right of the clip view
    EXPECT_EQ(f.clip->bounds().origin, NSMakePoint(5, 0));
}

TEST_F(ViewTest, ADocumentShorterThanTheClipViewSitsInItsMiddleAsEitherChangesSize)
{
    ScrollFixture f;  // a 60 x 50 clip view at (10, 10) in the window
    f.document->scrollPoint({100, 100});
    struct Case {
        const char* what;
        NSSize clip, document;
        NSPoint origin;
    };
    // The cases share one fixture, each starting where the last ended. Half the spare room becomes
    // a negative origin: (60 - 40) / 2 gives -10, and 9.5 gives -9. The first four change only the
    // document's size and the last only the clip view's, so either change alone must centre.
    const Case cases[] = {
        {"smaller both ways", {60, 50}, {40, 30}, {-10, -10}},
        {"an odd margin rounds to whole points", {60, 50}, {41, 30}, {-9, -10}},
        {"wider than the clip view: from its left edge", {60, 50}, {100, 30}, {0, -10}},
        {"grown back: from its lower left", {60, 50}, {400, 300}, {0, 0}},
        {"the clip view enlarged past the document", {500, 400}, {400, 300}, {-50, -50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.clip->setFrameSize(c.clip);
        f.document->setFrameSize(c.document);
        EXPECT_EQ(f.clip->bounds().origin, c.origin);
    }

    f.clip->setFrameSize({60, 50});
    f.document->setFrameSize({40, 30});
    f.window->display();
    // The document's corner is now at window point (20, 20), so (12, 30) falls in the left margin
    // and (21, 21) just inside the document.
    const QImage& shown = f.window->backingImage();
    EXPECT_EQ(shown.pixelColor(12, 100 - 1 - 30), QColor(Qt::white)) << "the clip view's margin";
    EXPECT_EQ(shown.pixelColor(21, 100 - 1 - 21), QColor(0, 0, 0)) << "the document's first square";
}

TEST_F(ViewTest, ScrollingMovesDrawnPixelsAndDrawsOnlyWhatComesIntoSight)
{
    ScrollFixture scrolled;
    const NSPoint stops[] = {{7, 3}, {30, 40}, {2, 45}, {200, 100}};
    for (NSPoint p : stops) {
        // This window gets no display call here: scrolling alone must bring its backing image up
        // to date.
        scrolled.clip->scrollToPoint(p);
        ScrollFixture direct;  // the same place drawn at once
        direct.clip->scrollToPoint(p);
        direct.window->display();
        EXPECT_EQ(scrolled.window->backingImage(), direct.window->backingImage()) << p.x << "," << p.y;
    }
}

TEST_F(ViewTest, DrawingAfterAScrollUnderLockedFocusLandsWhereTheViewNowIs)
{
    ScrollFixture f;
    f.document->lockFocus();
    f.document->scrollRectToVisible(NSMakeRect(100, 100, 10, 10));  // the clip view now shows (50, 60) up
    // The focus was locked before the scroll. With the old offset this square would fall at window
    // point (110, 110), outside the clip view. The checker colour here is (188, 244, 200), so
    // black can come only from this fill.
    View::fillRectWithColor(NSMakeRect(100, 100, 10, 10), Qt::black);
    f.document->unlockFocus();
    // Document point (105, 105) is at window point (10 + 55, 10 + 45).
    EXPECT_EQ(f.window->backingImage().pixelColor(65, 100 - 1 - 55), QColor(Qt::black));
}

TEST_F(ViewTest, CursorRectanglesFollowTheirViewAndItsVisiblePart)
{
    class BeamView : public CheckerView {
    public:
        using CheckerView::CheckerView;
        void resetCursorRects() override { addCursorRect(NSMakeRect(100, 100, 20, 20), Qt::IBeamCursor); }
    };
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, 120, 100));
    Ref<ClipView> clip = makeRef<ClipView>(NSMakeRect(10, 10, 60, 50));
    Ref<BeamView> document = makeRef<BeamView>(NSMakeRect(0, 0, 400, 300));
    window->contentView()->addSubview(clip);
    clip->setDocumentView(document);

    EXPECT_EQ(window->cursorAt({15, 15}), nullptr);  // (100, 100) of the document is out of sight
    // Brings the rectangle's corner to 100 - 95 + 10 = 15 in the window. Point (40, 40) is then
    // (125, 125) in the document, past the rectangle's end at 120.
    clip->scrollToPoint({95, 95});
    const QCursor* cursor = window->cursorAt({15, 15});
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->shape(), Qt::IBeamCursor);
    EXPECT_EQ(window->cursorAt({40, 40}), nullptr);
    document->setHidden(true);
    EXPECT_EQ(window->cursorAt({15, 15}), nullptr);
}

TEST_F(ViewTest, DisplayDrawsOnlyWhatNeedsIt)
{
    class CountingView : public View {
    public:
        using View::View;
        std::vector<NSRect> drawn;
        bool isOpaque() const override { return true; }
        void drawRect(NSRect rect) override { drawn.push_back(rect); }
    };
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, 100, 100));
    Ref<CountingView> view = makeRef<CountingView>(NSMakeRect(0, 0, 100, 100));
    window->contentView()->addSubview(view);
    window->displayIfNeeded();
    view->drawn.clear();

    view->setNeedsDisplayInRect(NSMakeRect(10, 10, 5, 5));
    view->setNeedsDisplayInRect(NSMakeRect(20, 20, 5, 5));
    window->displayIfNeeded();
    window->displayIfNeeded();
    ASSERT_EQ(view->drawn.size(), 1u);
    // The two marked squares are drawn as one enclosing rectangle, (10, 10) to (25, 25), and the
    // second displayIfNeeded finds nothing left to draw.
    EXPECT_EQ(view->drawn[0], NSMakeRect(10, 10, 15, 15));
}

}  // namespace
