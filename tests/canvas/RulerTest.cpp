/*
 * Tests rulers in two ways. Without a window, drawingOf() records a ruler's drawing and turns it
 * into ticks and labels that are compared with expected spacings. With a window, the tests compare
 * pixels of the backing image or drag guides out of the rulers of a whole scroll view. The drags
 * run inside mouseDown(), so their later events have to be scripted before that call.
 */
#include "ScrollTestSupport.h"
#include "canvas/scrolling/RulerGuideTarget.h"
#include "platform/dps/RecordingDrawContext.h"
#include <cmath>

namespace {

struct Tick {
    double x1, y1, x2, y2;
};
struct Label {
    double x, y;
    QString text;
};
struct Drawing {
    QList<Tick> ticks;
    QList<Label> labels;
};

// The ticks (a moveto followed by a lineto) and the labels (a moveto followed by a show) of a drawing.
Drawing drawingOf(RulerView& ruler)
{
    RecordingDrawContext context;
    {
        // The inner block ends the focus on the recording context before its lines are read.
        DrawContext::Focus focus(context);
        ruler.drawRect(ruler.bounds());
    }
    Drawing d;
    // Splits a recorded line at the spaces and drops the operator, so "moveto 9 17" gives 9 and
    // 17.
    auto numbers = [](const QString& line) {
        QList<double> values;
        for (const QString& part : line.split(' ').mid(1)) values.append(part.toDouble());
        return values;
    };
    const QStringList& lines = context.lines();
    // Looks at each line together with its successor, so the loop stops one short of the end. A
    // moveto followed by anything but lineto or show is passed over.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith(QLatin1String("moveto "))) continue;
        QList<double> at = numbers(lines[i]);
        if (lines[i + 1].startsWith(QLatin1String("lineto "))) {
            QList<double> to = numbers(lines[i + 1]);
            d.ticks.append({at[0], at[1], to[0], to[1]});
        } else if (lines[i + 1].startsWith(QLatin1String("show ("))) {
            // Six characters cover "show (" and the chop takes the closing bracket, so "show (10)"
            // leaves "10".
            QString text = lines[i + 1].mid(6);
            text.chop(1);
            d.labels.append({at[0], at[1], text});
        }
    }
    return d;
}

// Clear means that each pixel has an alpha of zero, whatever its colour; an image without pixels
// counts as clear too.
bool isClear(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

class RulerTest : public ScrollWindowFixture {};

TEST_F(RulerTest, TicksAndLabelsFollowTheMetricAndTheZoom)
{
    struct Case {
        int metric;
        float zoom;
        double tickStep;
        QList<double> lengths;  // from a labelled tick on
        double labelStep;
        QStringList firstLabels;
    };
    // In each row the number of lengths times the tick step is the label step, as in 8 * 9 = 72 or
    // 6 * 4 = 24, so the pattern restarts at a labelled tick. Zoom 2 doubles both steps but leaves
    // the tick lengths alone.
    const QList<Case> cases = {
        {0, 1, 9, {12, 3, 6, 3, 9, 3, 6, 3}, 72, {"0", "1", "2"}},
        {0, 2, 18, {12, 3, 6, 3, 9, 3, 6, 3}, 144, {"0", "1", "2"}},
        {1, 1, 2.8346457, {12, 3, 3, 3, 3, 9, 3, 3, 3, 3}, 28.346457, {"0", "1", "2"}},
        {1, 2, 5.6692914, {12, 3, 3, 3, 3, 9, 3, 3, 3, 3}, 56.692914, {"0", "1", "2"}},
        {2, 1, 4, {12, 3, 3, 9, 3, 3}, 24, {"0", "2", "4"}},
        {2, 2, 8, {12, 3, 3, 9, 3, 3}, 48, {"0", "2", "4"}},
        {3, 1, 5, {12, 3, 6, 3, 6, 3, 6, 3, 6, 3}, 50, {"0", "5", "10"}},
        {3, 2, 10, {12, 3, 6, 3, 6, 3, 6, 3, 6, 3}, 100, {"0", "5", "10"}},
        {7, 1, 9, {12, 3, 6, 3, 9, 3, 6, 3}, 72, {"0", "1", "2"}},  // unknown codes draw as inches
    };
    const float pageLength = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "metric " << c.metric << " zoom " << c.zoom);
        for (bool vertical : {false, true}) {
            SCOPED_TRACE(vertical ? "vertical" : "horizontal");
            const float length = pageLength * c.zoom;
            RulerView ruler;
            // The horizontal frame is 19 longer than the zoomed page, because that ruler's
            // positions are shifted by startX(); the vertical ruler has no such shift.
            ruler.initFrame(vertical ? NSMakeRect(0, 0, 19, length) : NSMakeRect(0, 0, 19 + length, 19), c.zoom, c.metric);
            Drawing d = drawingOf(ruler);
            ASSERT_GE(d.ticks.size(), c.lengths.size());
            // For metric 0 at zoom 1 this is floor(300 / 9) + 1 = 34. The tolerance of 1 allows
            // for a tick more or less at the far end.
            EXPECT_NEAR(d.ticks.size(), std::floor(length / c.tickStep) + 1, 1);
            for (int k = 0; k < d.ticks.size(); ++k) {
                const Tick& t = d.ticks[k];
                const double at = k * c.tickStep;
                // The pattern wraps around: with eight lengths, tick 8 is as long as tick 0, which
                // is 12.
                const double tickLength = c.lengths[k % c.lengths.size()];
                if (vertical) {
                    EXPECT_NEAR(t.y1, at, 1e-3);
                    EXPECT_EQ(t.x1, 2);
                    EXPECT_NEAR(t.x2 - t.x1, tickLength, 1e-4);
                } else {
                    EXPECT_NEAR(t.x1, at + ruler.startX(), 1e-3);
                    // Horizontal ticks start at 17 and run towards smaller y, hence y1 - y2 for
                    // the length, while vertical ones start at 2 and run towards larger x.
                    EXPECT_EQ(t.y1, 17);
                    EXPECT_NEAR(t.y1 - t.y2, tickLength, 1e-4);
                }
            }
            ASSERT_GE(d.labels.size(), c.firstLabels.size());
            for (int k = 0; k < c.firstLabels.size(); ++k) {
                EXPECT_EQ(d.labels[k].text, c.firstLabels[k]);
                if (vertical) {
                    EXPECT_EQ(d.labels[k].x, 9);
                    // A label sits just past its tick: at metric 0 and zoom 1 label "1" belongs to
                    // the tick at 72 and is drawn at 74.
                    EXPECT_NEAR(d.labels[k].y, k * c.labelStep + 2, 1e-3);
                } else {
                    EXPECT_NEAR(d.labels[k].x, k * c.labelStep + ruler.startX() + 3, 1e-3);
                    EXPECT_NEAR(d.labels[k].y, ruler.descender() + 3, 1e-4);
                }
            }
        }
    }
}

TEST_F(RulerTest, ARulerCountingFromTheTopLabelsWholeStepsDownFromTheTopEdge)
{
    // Heights whose tick step divides them and heights it does not (an A4 page is 842 points high).
    for (float height : {792.0f, 842.0f, 845.5f}) {
        for (float zoom : {1.0f, 2.0f}) {
            SCOPED_TRACE(testing::Message() << "height " << height << " zoom " << zoom);
            RulerView ruler;
            ruler.initFrame(NSMakeRect(0, 0, 19, height * zoom), zoom, 0);
            ruler.setCountsFromFarEdge(true);
            Drawing d = drawingOf(ruler);
            const double top = height * zoom;
            ASSERT_FALSE(d.ticks.isEmpty());
            for (const Tick& t : d.ticks) {
                // The distance from the top edge in tick steps has to be whole. With height 842 a
                // tick at 833 gives 9 / 9 = 1; since 842 is no multiple of 9, ticks counted from
                // the bottom would fail here.
                double fromTop = (top - t.y1) / (9 * zoom);
                EXPECT_NEAR(fromTop, std::round(fromTop), 1e-3) << "tick at " << t.y1;
            }
            ASSERT_FALSE(d.labels.isEmpty());
            for (const Label& l : d.labels) {
                // Counting from the top, a label is drawn 10 below its tick. At height 792 and
                // zoom 1, label "1" is at 710 for the tick at 720, which is 72 below the top.
                double tickY = l.y + 10;
                EXPECT_NEAR(top - tickY, l.text.toInt() * 72 * zoom, 1e-3) << "label " << l.text.toStdString();
            }
            // Labels are recorded from the bottom up, so the zero at the top edge comes last.
            EXPECT_EQ(d.labels.last().text, QStringLiteral("0"));
        }
    }
}

// Counts its drawing, to see when it redraws.
class CountingRuler : public RulerView {
public:
    void drawRect(NSRect rect) override
    {
        ++draws;
        RulerView::drawRect(rect);
    }
    int draws = 0;
};

TEST_F(RulerTest, SwitchingTheMetricRedrawsAtOnceWithTheNewTable)
{
    window = makeRef<Window>(NSMakeRect(0, 0, 300, 100));
    auto ruler = makeRef<CountingRuler>();
    ruler->initFrame(NSMakeRect(0, 0, 250, 19), 1, 0);
    window->contentView()->addSubview(ruler);
    // Taken after the ruler is in the window, so that any drawing until then does not count.
    int before = ruler->draws;
    ruler->setMetric(2);
    EXPECT_EQ(ruler->draws, before + 1);
    // This call changes the metric without drawing, unlike setMetric(), which draws once before it
    // returns.
    ruler->reallySetMetric(1);
    EXPECT_EQ(ruler->draws, before + 1);
    // Metric 2 would give "2" as the second label and metric 1 gives "1". drawingOf() calls
    // drawRect() itself and raises the counter, so it comes after the count checks.
    EXPECT_EQ(drawingOf(*ruler).labels[1].text, QStringLiteral("1"));
}

TEST_F(RulerTest, MarkersInvertThePixelsAndDrawingThemAgainErasesThem)
{
    window = makeRef<Window>(NSMakeRect(0, 0, 300, 100));
    auto ruler = makeRef<RulerView>();
    ruler->initFrame(NSMakeRect(0, 0, 250, 19), 2, 0);
    window->contentView()->addSubview(ruler);
    ruler->display();
    // The copy is needed because later drawing changes the window's own image.
    const QImage clean = window->backingImage().copy();

    ruler->showPosition(10, 40);
    EXPECT_TRUE(ruler->markersShown());
    // Markers take page positions and scale them by the zoom of 2: 10 becomes 20 and 40 becomes
    // 80, each before the startX() shift.
    EXPECT_EQ(ruler->lastLowMarker(), 20 + ruler->startX());
    EXPECT_EQ(ruler->lastHighMarker(), 80 + ruler->startX());
    const QImage marked = window->backingImage().copy();
    EXPECT_NE(marked, clean);

    ruler->showPosition(10, 40);  // the old marks go, the same new ones come
    EXPECT_EQ(window->backingImage(), marked);
    // Low and high fall on one place here, 60 + startX(), and hiding still has to bring the clean
    // pixels back.
    ruler->showPosition(30, 30);
    ruler->hidePosition();
    EXPECT_FALSE(ruler->markersShown());
    EXPECT_EQ(window->backingImage(), clean);
}

// A page that takes the guides it is given.
class GuidePage : public GraphicView, public RulerGuideTarget {
public:
    explicit GuidePage(NSRect frame) : GraphicView(frame) {}
    void cache(const NSRect&, bool) override {}
    void drawRect(NSRect) override {}
    void guideInsertedAt(float location, bool isVertical) override { guides.append({location, isVertical}); }
    QList<std::pair<float, bool>> guides;
};

TEST_F(RulerTest, AGuideDraggedOutOfARulerLandsOnThePageOnlyWhenReleasedInsideIt)
{
    struct Case {
        const char* name;
        bool fromVerticalRuler;
        NSPoint release;  // page coordinates
        bool lands;
    };
    // The page is 200 by 300 and only the coordinate across the ruler decides. From the top ruler
    // that is y, so x = 260 still lands while y = 320 does not; from the side ruler it is x, so
    // 230 and -3 miss.
    const Case cases[] = {
        {"down from the top ruler", false, {50, 120}, true},
        {"above the page top", false, {50, 320}, false},
        {"below the page bottom", false, {50, -5}, false},
        {"sideways past the page edge", false, {260, 120}, true},
        {"out of the side ruler", true, {70, 100}, true},
        {"past the right edge", true, {230, 100}, false},
        {"left of the page", true, {-3, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto guidePage = makeRef<GuidePage>(NSMakeRect(0, 0, 200, 300));
        open(NSMakeSize(500, 500), guidePage);
        scrollView->showHideRulers();
        RulerView* ruler = c.fromVerticalRuler ? scrollView->verticalRuler() : scrollView->horizontalRuler();
        ASSERT_TRUE(ruler);
        NSPoint press = ruler->convertPointToView(NSMakePoint(30, 10), nullptr);
        if (c.fromVerticalRuler) press = ruler->convertPointToView(NSMakePoint(10, 150), nullptr);
        // Scripted before the press, with times that rise from it, because mouseDown() takes these
        // events itself and returns after the release.
        events->script.add(mouse(NSLeftMouseDragged, inWindow({40, 150}), 0.1));
        events->script.add(mouse(NSLeftMouseDragged, inWindow({45, 160}), 0.2));
        events->script.add(mouse(NSLeftMouseUp, inWindow(c.release), 0.3));
        ruler->mouseDown(mouse(NSLeftMouseDown, press, 0).get());
        if (c.lands) {
            ASSERT_EQ(guidePage->guides.size(), 1);
            EXPECT_EQ(guidePage->guides[0].first, c.fromVerticalRuler ? c.release.x : c.release.y);
            EXPECT_EQ(guidePage->guides[0].second, c.fromVerticalRuler);
        } else {
            EXPECT_TRUE(guidePage->guides.isEmpty());
        }
        // The drag shows the pointer on the rulers and leaves no line behind.
        EXPECT_TRUE(scrollView->horizontalRuler()->markersShown());
        EXPECT_TRUE(isClear(window->overlayImage()));
        // The next case opens a window of its own, so this one is closed and leftover events are
        // dropped before they could reach that drag.
        window->orderOut();
        events->script.clear();
    }
}

TEST_F(RulerTest, AGuideDraggedOntoADrawingPageSnapsPointsWhileARulerShows)
{
    open(NSMakeSize(500, 500), NSMakeSize(200, 300));
    scrollView->showHideRulers();
    RulerView* ruler = scrollView->verticalRuler();
    events->script.add(mouse(NSLeftMouseDragged, inWindow({60, 150}), 0.1));
    events->script.add(mouse(NSLeftMouseUp, inWindow({70.5f, 150}), 0.2));
    ruler->mouseDown(mouse(NSLeftMouseDown, ruler->convertPointToView(NSMakePoint(10, 150), nullptr), 0).get());
    ASSERT_EQ(drawingPage()->guideList().size(), 1);
    EXPECT_EQ(drawingPage()->guideList()[0]->location(), 70.5f);

    // The point is 1.5 from the guide at 70.5 and snaps to it in x only, since a vertical guide
    // leaves y at 201.
    EXPECT_EQ(drawingPage()->gridOrGuide(NSMakePoint(72, 201)), NSMakePoint(70.5f, 201));
    // This second toggle hides the rulers; the guide then no longer pulls, and x comes out as the
    // grid alone gives it.
    scrollView->showHideRulers();
    EXPECT_EQ(drawingPage()->gridOrGuide(NSMakePoint(72, 201)).x, drawingPage()->grid(NSMakePoint(72, 201)).x);
}

} // namespace
