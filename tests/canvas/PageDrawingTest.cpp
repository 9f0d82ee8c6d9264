/*
 * Draws pages into windows, caches and recording contexts, then checks the pixels or the recorded
 * operations. Many tests compare two renderings that must agree, such as a page shown from its
 * cache and one drawn directly, or a page before and after one change. The usual path is to build
 * a page, put it in a window, zoom it, call cache() to draw, and read the cache image or the
 * window's backing image. Image rows count downward while page coordinates grow upward, so
 * expected pixel rows are often a height minus a page coordinate. The last tests lower the limit
 * of the shared CacheBudget and put the old one back at their end.
 */
#include "CanvasTestSupport.h"
#include "RulerVisibilityOverride.h"
#include "platform/appkit/images/CacheBudget.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/ApplicationServices.h"
#include "graphics/shapes/BoxGraphic.h"
#include "effects/shapes/MCircle.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "tests/graphics/ImageTestSupport.h"
#include "graphics/shapes/RoundBox.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/UserDefaults.h"
#include <QApplication>
#include "canvas/page/SelectionCache.h"
#include "tests/support/FakeServices.h"

namespace {

class PageDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvasTestApplication();
        services_ = std::make_unique<NeutralApplicationServices>();
        ApplicationServices::setShared(services_.get());
    }
    // The fixture owns the services and ApplicationServices gets only a raw pointer, so the shared
    // pointer is cleared here, before the member is destroyed with the fixture.
    void TearDown() override { ApplicationServices::setShared(nullptr); }

    // Builds a shape with a black border colour and a line width of 2. It is left deselected, so a
    // test that wants knobs has to select it. The tests that look for a painted interior pass a
    // fill of 2.
    template <class T>
    static Ref<Graphic> shape(NSRect box, int fill, bool framed, Ref<Color> color)
    {
        Ref<T> g = Graphic::make<T>();
        g->deselect();
        g->setBounds(box);
        const float width = 2;
        g->setLineWidth(&width);
        g->changeBorderColor(Color::black());
        g->changeColor(std::move(color));
        g->setFill(fill);
        g->setFramed(framed);
        return g;
    }

    // A page of overlapping shapes, the last one selected so that its knobs show.
    static Ref<GraphicViewVorlanDesign> mixedPage()
    {
        Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 120, 90));
        const QList<Ref<Graphic>> shapes = {
            shape<Rectangle>(NSMakeRect(5, 5, 50, 30), 2, true, Color::red()),
            shape<Circle>(NSMakeRect(30, 20, 45, 35), 2, false, Color::blue()),
            shape<RoundBox>(NSMakeRect(60, 40, 50, 40), 0, true, Color::green()),
            shape<BoxGraphic>(NSMakeRect(15, 50, 30, 30), 2, false, Color::lightGray()),
            shape<Rectangle>(NSMakeRect(80, 8, 25, 25), 0, true, Color::orange()),
        };
        for (const Ref<Graphic>& g : shapes)
            page->insertGraphic(g.get());
        // The last shape inserted is also the front one, so no other shape of the page covers its
        // knobs.
        page->selectGraphic(shapes.last().get());
        return page;
    }

    // Cuts the page's area out of the window's backing image. The bounds are converted to window
    // coordinates, mapped to device pixels and rounded outward to whole pixels. The result is a
    // deep copy, so later drawing in the window does not alter it.
    static QImage pageArea(const Window& window, const GraphicViewVorlanDesign& page)
    {
        NSRect frame = page.convertRectToView(page.bounds(), nullptr);
        QRect device = window.baseToDevice().mapRect(QRectF(frame.origin.x, frame.origin.y, frame.size.width,
                                                           frame.size.height)).toAlignedRect();
        return window.backingImage().copy(device);
    }

    // Whole pixel values are compared, alpha included, so a transparent pixel counts as different
    // from opaque white.
    static int pixelsNotOfColor(const QImage& image, QRgb color)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != color;
        return count;
    }

    std::unique_ptr<NeutralApplicationServices> services_;
};

TEST_F(PageDrawingTest, PageFromItsCacheEqualsPageDrawnDirectly)
{
    for (float zoom : {1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(zoom);
        Ref<Window> cachedWindow = makeRef<Window>(NSMakeRect(0, 0, 300, 220));
        Ref<Window> directWindow = makeRef<Window>(NSMakeRect(0, 0, 300, 220));
        Ref<GraphicViewVorlanDesign> cached = mixedPage();
        Ref<GraphicViewVorlanDesign> direct = mixedPage();
        // Both pages go through the same placing and zooming, so that the cache is the only
        // difference between the two windows.
        for (auto [window, page] : {std::pair{cachedWindow, cached}, std::pair{directWindow, direct}}) {
            page->setFrameOrigin(NSMakePoint(13, 7));
            window->contentView()->addSubview(page);
            page->setZoom(zoom, false, 100);
        }
        // Set after zooming because setZoom also decides this flag: another test here sees it on
        // at zoom 7 and off again at zoom 1.
        direct->setTooBigToCache(true);
        cached->cache(cached->bounds());
        direct->cache(direct->bounds());
        ASSERT_FALSE(cached->dontCache());
        ASSERT_TRUE(direct->dontCache());
        QImage fromCache = pageArea(*cachedWindow, *cached);
        QImage drawnDirectly = pageArea(*directWindow, *direct);
        // The page measures 120 by 90, so at zoom 1.5 the area is 180 by 135 pixels.
        ASSERT_EQ(fromCache.size(), QSize(int(120 * zoom), int(90 * zoom)));
        // Two blank images would also be equal, so this makes sure that shapes were drawn before
        // the comparison counts.
        EXPECT_GT(pixelsNotOfColor(fromCache, qRgb(255, 255, 255)), 1000);
        EXPECT_TRUE(fromCache == drawnDirectly);
    }
}

// A page larger than its window draws into its cache only the part shown, and the parts scrolled into
// view later, each as the page drawn directly shows it.
TEST_F(PageDrawingTest, TheCacheHoldsThePartsShownAndFillsInWhatComesIntoView)
{
    // Parts of the cache that have not been drawn yet have an alpha of 0, so this count tells how
    // much is still to be filled in.
    auto transparentPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) == 0;
        return count;
    };
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        // A window of three fifths of the page each way: its four corners show all of it.
        const float width = std::round(120 * zoom * 0.6f), height = std::round(90 * zoom * 0.6f);
        // For the page of 120 by 90 the window is 72 by 54 at zoom 1 and 144 by 108 at zoom 2.
        Ref<Window> cachedWindow = makeRef<Window>(NSMakeRect(0, 0, width, height));
        Ref<Window> directWindow = makeRef<Window>(NSMakeRect(0, 0, width, height));
        Ref<GraphicViewVorlanDesign> cached = mixedPage();
        Ref<GraphicViewVorlanDesign> direct = mixedPage();
        for (auto [window, page] : {std::pair{cachedWindow, cached}, std::pair{directWindow, direct}}) {
            window->contentView()->addSubview(page);
            page->setZoom(zoom, false, 100);
            // Without an image to start from, the cache() call below has to make a new one, and
            // nothing drawn during the set-up can count as already filled.
            page->dropCacheImage();
        }
        direct->setTooBigToCache(true);
        cached->cache(cached->bounds());
        direct->cache(direct->bounds());
        ASSERT_FALSE(cached->cacheImage().isNull());
        // Some pixels must still be transparent here. If the whole page were drawn at once, the
        // comparisons after scrolling would say nothing about filling in later.
        EXPECT_GT(transparentPixels(cached->cacheImage()), 0);
        EXPECT_TRUE(cachedWindow->backingImage() == directWindow->backingImage());
        // The far side, the far edge and the far corner of the page.
        const float farX = width - 120 * zoom, farY = height - 90 * zoom;
        // At zoom 1 the origins are (-48, 0), (0, -36) and (-48, -36). Together with the starting
        // position they show the four corners, and as the window is wider and taller than half the
        // page, these views overlap and leave no gap. That is why no transparent pixel may remain
        // after the loop.
        for (NSPoint origin : {NSMakePoint(farX, 0), NSMakePoint(0, farY), NSMakePoint(farX, farY)}) {
            cached->setFrameOrigin(origin);
            direct->setFrameOrigin(origin);
            cached->display();
            direct->display();
            EXPECT_TRUE(cachedWindow->backingImage() == directWindow->backingImage()) << origin.x << "," << origin.y;
        }
        EXPECT_EQ(transparentPixels(cached->cacheImage()), 0);
    }
}

// Each inserted graphic is drawn over the cache in front of the others: a page built one graphic at a
// time, the last one selected, shows what the page drawn whole shows.
TEST_F(PageDrawingTest, GraphicsInsertedOneByOneShowAsThePageDrawnWhole)
{
    Ref<Window> cachedWindow = makeRef<Window>(NSMakeRect(0, 0, 300, 220));
    Ref<Window> directWindow = makeRef<Window>(NSMakeRect(0, 0, 300, 220));
    Ref<GraphicViewVorlanDesign> cached = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 120, 90));
    Ref<GraphicViewVorlanDesign> direct = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 120, 90));
    for (auto [window, page] : {std::pair{cachedWindow, cached}, std::pair{directWindow, direct}}) {
        page->setFrameOrigin(NSMakePoint(13, 7));
        window->contentView()->addSubview(page);
    }
    direct->setTooBigToCache(true);
    // The cache is made while the page is still empty, so the shapes get into the picture only
    // through the insertions that follow. The direct page is drawn whole by its cache() call after
    // its last insertion.
    cached->cache(cached->bounds());
    ASSERT_FALSE(cached->cacheImage().isNull());
    const Ref<GraphicViewVorlanDesign> built = mixedPage();
    // glist holds the front graphic first and insertGraphic puts a new one in front, so walking
    // the list backwards repeats the order in which the page was built. A forward walk would turn
    // the stacking upside down.
    for (auto it = built->glist().crbegin(); it != built->glist().crend(); ++it)
        cached->insertGraphic(it->get());
    for (auto it = built->glist().crbegin(); it != built->glist().crend(); ++it)
        direct->insertGraphic(it->get());
    direct->cache(direct->bounds());
    ASSERT_EQ(cached->glist().size(), built->glist().size());
    // The graphics themselves are shared by the three pages, not copied, so comparing pointers is
    // enough to check the order.
    EXPECT_EQ(cached->glist().first(), built->glist().first());
    EXPECT_GT(pixelsNotOfColor(pageArea(*cachedWindow, *cached), qRgb(255, 255, 255)), 1000);
    EXPECT_TRUE(pageArea(*cachedWindow, *cached) == pageArea(*directWindow, *direct));
}

TEST_F(PageDrawingTest, CachingARectangleChangesOnlyThePixelsInsideIt)
{
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        Ref<GraphicViewVorlanDesign> page = mixedPage();
        page->setZoom(zoom);
        page->cache(page->bounds());
        // A deep copy, because the page goes on drawing into its own cache image.
        const QImage before = page->cacheImage().copy();
        // Change every shape without a redraw, then redraw one rectangle across several of them.
        for (const Ref<Graphic>& g : page->glist())
            g->changeColor(Color::magenta());
        const NSRect redrawn = NSMakeRect(20, 10, 40, 30);
        page->cache(redrawn);
        const QImage& after = page->cacheImage();
        ASSERT_EQ(after.size(), before.size());
        // The top row is the image height less the rectangle's upper edge. At zoom 1 that is 90 -
        // 40 = 50, with 40 by 30 pixels from column 20; at zoom 2 it is 180 - 80 = 100, with 80 by
        // 60 pixels from column 40.
        const QRect inside(int(20 * zoom), after.height() - int(40 * zoom), int(40 * zoom), int(30 * zoom));
        int changedInside = 0, changedOutside = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y))
                    ++(inside.contains(x, y) ? changedInside : changedOutside);
        // Shows that the redraw took place. An untouched cache would pass the check on the outside
        // pixels too.
        EXPECT_GT(changedInside, 100);
        EXPECT_EQ(changedOutside, 0);
    }
}

TEST_F(PageDrawingTest, AboveFastZoomThePageKeepsNoCacheButStillDraws)
{
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, 400, 300));
    Ref<GraphicViewVorlanDesign> page = mixedPage();
    window->contentView()->addSubview(page);
    ASSERT_FALSE(page->cacheImage().isNull());

    // At zoom 6 the cache is still kept, at the full scaled size: 120 * 6 by 90 * 6 pixels.
    page->setZoom(6);
    EXPECT_FALSE(page->dontCache());
    EXPECT_FALSE(page->cacheImage().isNull());
    EXPECT_EQ(page->cacheImage().size(), QSize(720, 540));

    page->setZoom(7);
    EXPECT_TRUE(page->tooBigToCache());
    EXPECT_TRUE(page->dontCache());
    EXPECT_TRUE(page->cacheImage().isNull());
    // The visible corner of the red rectangle (at 5, 5) shows on the screen all the same.
    page->cache(page->bounds());
    const QImage screen = window->backingImage().copy();
    // The page point (10, 10) lies in the rectangle, which spans 5 to 55 across and 5 to 35 up. At
    // zoom 7 it is 70 pixels from the left and 70 above the bottom, and the row is counted from
    // the top.
    EXPECT_EQ(screen.pixel(10 * 7, screen.height() - 10 * 7), qRgb(255, 0, 0));
    // Selecting shows the knobs of the visible part of the selection without a cache.
    page->selectGraphic(page->glist().last().get());
    EXPECT_FALSE(window->backingImage() == screen);

    page->setZoom(1);
    EXPECT_FALSE(page->tooBigToCache());
    EXPECT_EQ(page->cacheImage().size(), QSize(120, 90));

    // A new page size above the fast zoom makes no cache either.
    page->setZoom(7);
    // The frame is given in scaled units, so this is a page of 130 by 95 at zoom 7.
    page->setFrame(NSMakeRect(0, 0, 130 * 7, 95 * 7));
    EXPECT_TRUE(page->cacheImage().isNull());
}

// The knobs of a selected oval drawn dashed and smoothed are the solid, hard-edged frames any other
// shape shows: what selecting adds to the page is the plain oval's knobs, pixel for pixel.
TEST_F(PageDrawingTest, KnobsOfADashedSmoothedShapeAreSolidAndHardEdged)
{
    // Smoothing where a graphic asks for it.
    TestSettings settings;
    settings.set("EnableAntialias", "yes");
    Graphic::getScreenDepth();
    // Draws the oval unselected and then selected, and returns a white image holding only the
    // pixels that selecting changed. The oval's own outline is the same in both drawings and drops
    // out, which lets the plain and the dashed version be compared by their knobs alone.
    auto knobsAdded = [](bool dashedAndSmoothed) {
        Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, 200, 150));
        Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 120, 90));
        window->contentView()->addSubview(page);
        page->setZoom(1.5, false, 100);
        Ref<MCircle> oval = Graphic::make<MCircle>();
        oval->setDrawRect(NSMakeRect(20, 15, 80, 60));
        // Outlined in the page's white, so that what the knobs cover shows the knobs alone.
        oval->changeUseOutline(true);
        oval->changeBorderColor(Color::white());
        const float width = 3;
        oval->setLineWidth(&width);
        oval->setDash(dashedAndSmoothed ? 3 : 0);
        oval->changeOverSample(dashedAndSmoothed);
        oval->getReadyToDisplay();
        page->insertGraphic(oval.get());
        // Makes sure that the first picture has no knobs, whatever insertion did to the selection.
        page->deselectAll();
        page->cache(page->bounds());
        const QImage unselected = pageArea(*window, *page);
        page->selectGraphic(oval.get());
        page->cache(page->bounds());
        const QImage selected = pageArea(*window, *page);
        QImage added(selected.size(), QImage::Format_RGB32);
        added.fill(Qt::white);
        for (int y = 0; y < selected.height(); ++y)
            for (int x = 0; x < selected.width(); ++x)
                if (selected.pixel(x, y) != unselected.pixel(x, y))
                    added.setPixel(x, y, selected.pixel(x, y));
        return added;
    };
    const QImage plain = knobsAdded(false);
    // More than 96 changed pixels are required, since two empty differences would be equal as
    // well.
    ASSERT_GT(pixelsNotOfColor(plain, qRgb(255, 255, 255)), 8 * 12) << "the eight knobs and the centre mark";
    const QImage dashedAndSmoothed = knobsAdded(true);
    EXPECT_TRUE(dashedAndSmoothed == plain);
}

TEST_F(PageDrawingTest, GridShowsFromFourDevicePointsApart)
{
    // The lines are 10 units apart when no spacing is set, so zoom 0.4 puts them exactly 4 pixels
    // apart and they show, while 0.39 gives 3.9 and they do not.
    const struct {
        float zoom;
        bool drawn;
    } cases[] = {{0.4f, true}, {0.39f, false}, {1.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 200, 100));
        page->state().flags.showGrid = true;
        page->setGridColor(Color::black());
        page->setZoom(c.zoom);
        page->cache(page->bounds());
        // The page holds no graphics, so a pixel that is not white can only come from the grid.
        EXPECT_EQ(pixelsNotOfColor(page->cacheImage(), qRgb(255, 255, 255)) > 0, c.drawn);
    }
}

TEST_F(PageDrawingTest, TheGridDrawsInItsColour)
{
    Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 100, 50));
    page->state().flags.showGrid = true;
    page->setGridColor(Color::blue());
    page->cache(page->bounds());
    const QImage& image = page->cacheImage();
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The thresholds accept a line pixel that is not pure blue but reject white, black and
            // greys.
            blue += qBlue(pixel) > 200 && qRed(pixel) < 100 && qGreen(pixel) < 100;
        }
    // Nine vertical and four horizontal lines of one pixel.
    EXPECT_GT(blue, 9 * 50);
}

TEST_F(PageDrawingTest, PrintingDrawsOnlyTheGraphicsOfAWhitePage)
{
    Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 100, 100));
    page->state().flags.showGrid = true;
    page->insertGraphic(shape<Rectangle>(NSMakeRect(10, 10, 20, 20), 2, false, Color::red()).get());
    UserDefaults::Dictionary printBackground;
    // The value comes first and the key second. With this default registered, the yellow page is
    // expected to fill its background.
    printBackground.setObject(QStringLiteral("yes"), QStringLiteral("PrintBackground"));
    UserDefaults::standardUserDefaults().registerDefaults(printBackground);

    for (bool white : {true, false}) {
        SCOPED_TRACE(white);
        page->setBgColor(white ? Color::white() : Color::yellow());
        RecordingDrawContext printer(false);
        // While this object lives, drawing goes to the recording context, which keeps each
        // operation as a line of text that can be compared.
        DrawContext::Focus focus(printer);
        page->drawRect(page->bounds());
        const QStringList fills = printer.lines().filter(QStringLiteral("rectfill"));
        // The order matters: the background has to be filled before the graphic, or it would cover
        // it. A white page gets no background fill at all.
        const QStringList expected = white ? QStringList{"rectfill 10 10 20 20"}
                                           : QStringList{"rectfill 0 0 100 100", "rectfill 10 10 20 20"};
        EXPECT_EQ(fills, expected);
        // The grid is switched on for this page, yet no line may be recorded when it prints.
        EXPECT_TRUE(printer.lines().filter(QStringLiteral("lineto")).isEmpty());
    }
}

TEST_F(PageDrawingTest, RedrawsWaitWhileDisplayIsDisabled)
{
    Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 50, 50));
    const QImage empty = page->cacheImage().copy();
    page->setDisplayDisabled(true);
    page->insertGraphic(shape<Rectangle>(NSMakeRect(10, 10, 20, 20), 2, false, Color::red()).get());
    EXPECT_TRUE(page->cacheImage() == empty);
    page->setDisplayDisabled(false);
    // No cache() call comes before this, so enabling the display must itself do the redraw that
    // was held back. Column 20, row 30 lies about 20 units above the bottom of the page of 50, in
    // the middle of the square.
    EXPECT_EQ(page->cacheImage().pixel(20, 30), qRgb(255, 0, 0));
}

TEST_F(PageDrawingTest, GuidesDrawOnlyWhileARulerIsShown)
{
    Ref<View> scrollView = makeRef<View>(NSMakeRect(0, 0, 100, 100));
    Ref<ClipView> clip = makeRef<ClipView>(NSMakeRect(0, 0, 100, 100));
    Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 100, 100));
    // The page sits in the clip view and the clip view in the outer view. The ruler question is
    // expected for the outer view, and the override below answers yes for that view alone.
    scrollView->addSubview(clip);
    clip->setDocumentView(page);
    page->setGuideList({makeRef<Guide>(50, 100, true)});
    bool rulerShown = false;
    // The flag is captured by reference, so the loop can switch the ruler without installing a new
    // override.
    const RulerVisibilityOverride rulers([&](View* asked) { return asked == scrollView.get() && rulerShown; });
    for (bool shown : {false, true}) {
        rulerShown = shown;
        page->cache(page->bounds());
        // The page is otherwise empty, so the pixel at its centre is white unless the guide
        // through 50 is drawn.
        EXPECT_EQ(page->cacheImage().pixel(50, 50) == qRgb(255, 255, 255), !shown) << shown;
    }
}

TEST_F(PageDrawingTest, PrintedSheetCarriesTheFileNameAndDate)
{
    RecordingDrawContext printer(false);
    DrawContext::Focus focus(printer);
    GraphicViewVorlanDesign page(NSMakeRect(0, 0, 100, 100));
    // An empty file name prints nothing, not even the date.
    page.outputFileAndDate(QString());
    EXPECT_TRUE(printer.lines().isEmpty());
    page.outputFileAndDate(QStringLiteral("/home/ann/Poster.quillo"));
    const QStringList lines = printer.lines();
    // The five lines are the font, the move to the start, the name, a gap of 10 and the date.
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(1, 3), (QStringList{"moveto 20 28", "show (/home/ann/Poster.quillo)", "rmoveto 10 0"}));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Courier"))) << lines[0].toStdString();
    // Only the year at the start of the date is compared, not the rest of its format.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("show (") + QString::number(QDate::currentDate().year())));
}

// A page whose background image is a shape, shown.
class BackgroundPage : public GraphicViewVorlanDesign {
public:
    BackgroundPage(NSRect frame, Ref<Graphic> image) : GraphicViewVorlanDesign(frame), image_(std::move(image))
    {
        // Both flags are set because the image has to be present and also visible to be drawn.
        state_.hasImage = state_.imageVisible = true;
    }
    // Hands out a borrowed pointer; image_ keeps the graphic alive as long as the page.
    Graphic* backgroundImage() const override { return image_.get(); }

private:
    Ref<Graphic> image_;
};

TEST_F(PageDrawingTest, BackgroundImageTilesFromTheTopLeftAndSkipsTilesOutsideTheRectangle)
{
    BackgroundPage page(NSMakeRect(0, 0, 100, 100), shape<Rectangle>(NSMakeRect(0, 0, 30, 40), 2, false, Color::red()));
    // Tiles of 30 by 40 are laid from the top of the page, which is 100 high, so the rows start at
    // 60, 20 and -20 and the columns at 0, 30, 60 and 90. The last row and column hang over the
    // edge. For the lower left 50 by 50, the row at 60 and the columns at 60 and 90 lie outside,
    // which leaves four tiles.
    const struct {
        NSRect rect;
        QStringList tiles;
    } cases[] = {
        {NSMakeRect(0, 0, 100, 100),
         {"rectfill 0 60 30 40", "rectfill 30 60 30 40", "rectfill 60 60 30 40", "rectfill 90 60 30 40",
          "rectfill 0 20 30 40", "rectfill 30 20 30 40", "rectfill 60 20 30 40", "rectfill 90 20 30 40",
          "rectfill 0 -20 30 40", "rectfill 30 -20 30 40", "rectfill 60 -20 30 40", "rectfill 90 -20 30 40"}},
        {NSMakeRect(0, 0, 50, 50),
         {"rectfill 0 20 30 40", "rectfill 30 20 30 40", "rectfill 0 -20 30 40", "rectfill 30 -20 30 40"}},
    };
    for (const auto& c : cases) {
        RecordingDrawContext printer(false);
        DrawContext::Focus focus(printer);
        page.drawBackgroundGraphics(c.rect, true);
        EXPECT_EQ(printer.lines().filter(QStringLiteral("rectfill")), c.tiles);
    }
}

}

namespace {

// The selection cache holds the selection's box, never the page, within a page cache's pixel limit;
// above the fast zoom it still shows the whole selection while it moves.
TEST_F(PageDrawingTest, SelectionCacheHoldsTheWholeSelectionWithinThePixelLimit)
{
    // The limit is 64 * 1024 * 1024, about 67 million pixels. The huge page would exceed it at 900
    // million, so the first row passes only if the cache is sized by the selection. The second
    // selection exceeds it by itself with 400 million and has to be held smaller.
    const struct {
        const char* what;
        NSSize page;
        NSRect box;
        float zoom;
    } cases[] = {
        {"a small selection on a huge page", NSMakeSize(30000, 30000), NSMakeRect(100, 100, 50, 40), 1},
        {"a selection larger than the pixel limit", NSMakeSize(30000, 30000), NSMakeRect(0, 0, 20000, 20000), 1},
        {"a selection above the fast zoom", NSMakeSize(200, 150), NSMakeRect(20, 20, 40, 30), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, 800, 600));
        Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, c.page.width, c.page.height));
        window->contentView()->addSubview(page);
        Ref<Graphic> selected = shape<Rectangle>(c.box, 2, false, Color::red());
        page->insertGraphic(selected.get());
        page->setZoom(c.zoom, false, 100);
        page->selectGraphic(selected.get());
        page->cacheSelection();
        // The image is shared and not tied to a page, so it is read right after cacheSelection has
        // filled it.
        const QImage& image = SelectionCache::sharedImage();
        // The area is taken from the selection list and not from the row's box, because the box
        // drawn for a selected graphic may be larger than its bounds.
        const NSRect area = GraphicView::getBBoxOfArray(page->slist());
        EXPECT_LE(double(image.width()) * image.height(), 64.0 * 1024 * 1024);
        EXPECT_LE(image.width(), int(std::ceil(area.size.width * c.zoom)));
        // A square of 8192 by 8192 uses the limit exactly, so the large selection must still get
        // at least that width. The smaller ones must get their full scaled width.
        EXPECT_GE(image.width(), std::min(int(area.size.width * c.zoom), 8192));
        if (c.zoom > GraphicViewVorlanDesign::fastZoomAbove()) {
            // Shown at the page's origin, the top right of the selection appears too.
            page->moveDrawing(NSMakeRect(0, 0, area.size.width, area.size.height));
            const QImage screen = window->backingImage();
            // A point 4 units in from the top right corner, which is 32 pixels at zoom 8. A cache
            // holding only the lower left part of the selection would leave it without red.
            const int x = int((area.size.width - 4) * c.zoom), y = screen.height() - int((area.size.height - 4) * c.zoom);
            ASSERT_TRUE(screen.rect().contains(x, y)) << screen.width() << "x" << screen.height() << " " << x << "," << y;
            EXPECT_EQ(screen.pixel(x, y), qRgb(255, 0, 0));
        }
    }
}

}

namespace {

// All page caches share one budget: the page shown least recently gives its cache up, and draws its
// whole page into a new one when it is drawn again.
TEST_F(PageDrawingTest, PageCachesStayWithinOneBudgetDroppingTheLeastRecentlyShown)
{
    CacheBudget& budget = CacheBudget::shared();
    const qint64 saved = budget.limit();
    const qint64 pageBytes = 100 * 100 * 4;
    // A page cache takes 40,000 bytes at four bytes a pixel. What is already in use is added, so
    // there is room for two more such caches and the third has to push one out.
    budget.setLimit(budget.used() + 2 * pageBytes);
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, 300, 300));
    QList<Ref<GraphicViewVorlanDesign>> pages;
    for (int i = 0; i < 3; ++i) {
        Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 100, 100));
        page->insertGraphic(shape<Rectangle>(NSMakeRect(10, 10, 20, 20), 2, false, Color::red()).get());
        window->contentView()->addSubview(page);
        // Each page is drawn in turn, which makes the first one the least recently shown by the
        // end of the loop.
        page->cache(page->bounds());
        pages.append(page);
    }
    EXPECT_LE(budget.used(), budget.limit());
    EXPECT_TRUE(pages[0]->cacheImage().isNull()) << "the least recently shown";
    EXPECT_FALSE(pages[2]->cacheImage().isNull());

    // Only a small corner is asked for, well away from the square at 10 to 30. Its red pixel, in
    // row 80 and so 20 units above the bottom, can be there only if the new cache was drawn whole.
    pages[0]->cache(NSMakeRect(80, 80, 5, 5));
    ASSERT_FALSE(pages[0]->cacheImage().isNull());
    EXPECT_EQ(pages[0]->cacheImage().pixel(20, 80), qRgb(255, 0, 0)) << "the whole page is in the new cache";
    EXPECT_LE(budget.used(), budget.limit());
    budget.setLimit(saved);
}

}

namespace {

// Drawing a page draws its pictures, and each picture makes room in the budget for its decoded pixels
// and its rendered cache. With room for the page's cache or the picture's but not both, the page's
// cache, being drawn into, stays; the picture draws without a cache of its own.
TEST_F(PageDrawingTest, APictureDrawnIntoThePageCacheNeverDropsThatCache)
{
    CacheBudget& budget = CacheBudget::shared();
    const qint64 saved = budget.limit();
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, 300, 300));
    Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 100, 100));
    window->contentView()->addSubview(page);
    Ref<Image> picture = pngImage(60, 60);
    ASSERT_TRUE(picture);
    picture->setBounds(NSMakeRect(20, 20, 60, 60));
    page->insertGraphic(picture.get());
    // The page needs 40,000 bytes and the picture 14,400. The limit of 47,200 holds either one but
    // not the 54,400 of both.
    const qint64 pageBytes = 100 * 100 * 4, pictureBytes = 60 * 60 * 4;
    budget.setLimit(pageBytes + pictureBytes / 2);

    page->cache(page->bounds());
    ASSERT_FALSE(page->cacheImage().isNull()) << "the page's cache was dropped while it was drawn into";
    // The picture spans 20 to 80 on the page, so column 30 falls in its left half and column 70 in
    // its right.
    EXPECT_EQ(page->cacheImage().pixel(30, 50), qRgb(255, 0, 0)) << "the picture's left half";
    EXPECT_EQ(page->cacheImage().pixel(70, 50), qRgb(0, 0, 255)) << "the picture's right half";
    EXPECT_LE(budget.used(), budget.limit());
    budget.setLimit(saved);
}

// A pinned cache is passed over when room is made; what cannot fit beside the pinned ones is refused
// and drops nothing, and a limit lowered meanwhile is met when the last pin goes.
TEST_F(PageDrawingTest, ThePinnedCachesStayWhileRoomIsMadeForOthers)
{
    CacheBudget& budget = CacheBudget::shared();
    const qint64 saved = budget.limit();
    // A limit of zero first clears out the caches left from earlier drawing, so the 300 set next
    // is free for the three owners below.
    budget.setLimit(0);
    budget.setLimit(300);
    // Only the addresses matter: they serve as the owners' keys in the budget.
    int first = 0, second = 0, third = 0;
    std::vector<const int*> dropped;
    // Each callback notes its owner when the budget drops it, so the list shows which caches went
    // and in what order.
    auto dropOf = [&](const int* owner) { return [&dropped, owner] { dropped.push_back(owner); }; };
    ASSERT_TRUE(budget.admit(&first, 100, dropOf(&first)));
    ASSERT_TRUE(budget.admit(&second, 100, dropOf(&second)));
    {
        // The pin lasts until the closing brace, and leaving the block is what lets the budget
        // drop this cache.
        CacheBudget::Pin pinned(&first);
        // 100 + 100 + 150 would be 350. The first owner is older but pinned, so the second goes
        // and 250 of 300 are in use.
        EXPECT_TRUE(budget.admit(&third, 150, dropOf(&third)));
        EXPECT_EQ(dropped, std::vector<const int*>{&second}) << "the oldest, pinned, stays";
        // The pinned 100 and the new 250 cannot fit in 300 even with the third dropped, so the
        // request is refused before anything is given up.
        EXPECT_FALSE(budget.admit(&second, 250, dropOf(&second))) << "no room beside the pinned cache";
        EXPECT_TRUE(budget.holds(&third)) << "a refused cache drops nothing";
        // The pinned 100 alone is above the new limit, so the budget stays over it until the block
        // ends.
        budget.setLimit(50);
        EXPECT_TRUE(budget.holds(&first));
    }
    EXPECT_FALSE(budget.holds(&first)) << "the lowered limit is met once the pin goes";
    EXPECT_LE(budget.used(), 50);
    // The callbacks point at local variables of this test, so these owners must not stay in the
    // shared budget after it returns.
    budget.release(&first);
    budget.release(&third);
    budget.setLimit(saved);
}

}
