/*
 * Launches the application with real document windows and judges the result by the pixels that the
 * window's host shows. Each test starts the launch through the delegate, finds the document as the
 * delegate of the front window, and then changes or reads its page. Points on the page are
 * converted to window coordinates and flipped to image rows before a pixel is looked up. The last
 * test goes through scripted mouse events, from the tool strip to the page, so the tool, the drag
 * and the zoom are tested together.
 */
#include "AppTestSupport.h"
#include "app/AppDelegateQuillo.h"
#include "app/documents/DocumentGravix.h"
#include "app/tools/ToolBar.h"
#include "app/tools/ToolMatrix.h"
#include "canvas/scrolling/RulerView.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "canvas/scrolling/ZoomScrollerAccessory.h"
#include "effects/shapes/MCircle.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowHost.h"
#include "tests/support/ScriptedEvents.h"
#include <QImage>

namespace {

class LaunchedWindow : public DocumentsAppTest {
protected:
    // The share of the image's pixels that have the colour.
    static double shareOf(const QImage& image, QRgb colour)
    {
        // The mask drops the alpha byte, so two colours match on red, green and blue alone. A
        // 64-bit count holds the sum for large images.
        qint64 matching = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) matching += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
        // A null image gives 0 here instead of a division by zero.
        return image.isNull() ? 0 : double(matching) / (double(image.width()) * image.height());
    }
    // Whether a dark pixel lies within two pixels of the point.
    static bool darkNear(const QImage& image, QPoint point)
    {
        // Looks at a square of 5 by 5 pixels, which allows for rounding and for a line that falls
        // between pixels. Points outside the image are skipped, so a probe beyond its edge gives
        // false. The limit of 100 lies far from the page colour used below: qGray of (255, 255,
        // 204) is 247.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                QPoint p = point + QPoint(dx, dy);
                if (image.rect().contains(p) && qGray(image.pixel(p)) < 100) return true;
            }
        return false;
    }
};

TEST_F(LaunchedWindow, TheLaunchShowsAnUntitledDocumentWhoseWindowShowsItsPage)
{
    app->quilloDelegate()->applicationDidFinishLaunching(app.get());

    ASSERT_EQ(app->layoutCount(), 1);
    Window* window = app->documentWindows().front();
    auto* document = dynamic_cast<DocumentGravix*>(window->delegate());
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->name().startsWith("Untitled_"));
    EXPECT_EQ(app->mainWindow(), window);
    ASSERT_TRUE(window->host());

    // A page colour of its own and a rectangle, so that what the window shows is the page.
    GraphicViewVorlanDesign* page = document->view();
    // The blue part 0.8 becomes 0.8 * 255 = 204, the value looked for in the picture below.
    page->setBgColor(Color::calibratedRGB(1, 1, 0.8f));
    Ref<Graphic> box = Graphic::make<Rectangle>();
    box->setBounds(NSMakeRect(100, 200, 200, 150));
    page->insertIntoGlist(box.get(), 0);
    // The page was changed directly, so its cache is remade over the whole bounds and the window
    // displayed again before the picture is taken.
    page->cache(page->bounds());
    window->display();

    QImage shown = window->host()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(shareOf(shown, qRgb(255, 255, 204)), 0.3) << "the page in its colour fills much of the window";
    // The rectangle spans 200 to 350 in y, so 275 is the middle of its left edge, well away from
    // the corners. Converting to a null view gives window coordinates, whose y runs upward while
    // image rows run downward. In a picture 600 high, y 0 becomes row 600 - 0 - 1 = 599, the last
    // one.
    NSRect edge = page->convertRectToView(NSMakeRect(100, 275, 1, 1), nullptr);
    QPoint leftEdge(int(edge.origin.x), shown.height() - int(edge.origin.y) - 1);
    EXPECT_TRUE(darkNear(shown, leftEdge)) << "the rectangle's left edge at " << leftEdge.x() << "," << leftEdge.y();
    // The box is 200 wide, so 50 to the right is inside it and clear of both side edges.
    EXPECT_FALSE(darkNear(shown, leftEdge + QPoint(50, 0))) << "inside the rectangle the page shows";
}

TEST_F(LaunchedWindow, ADocumentGivenAtLaunchIsTheOnlyWindow)
{
    {
        // The inner block lets go of this reference before closed documents are released, so the
        // document used for saving is not kept alive into the launch that opens the file again.
        Ref<DocumentGravix> saved = DocumentGravix::newDocument();
        saved->setName(path("Poster.quillo"));
        ASSERT_TRUE(saved->saveDocument());
        saved->close();
    }
    DocumentVorlanDesign::releaseClosedDocuments();
    app->quilloDelegate()->setLaunchFiles({path("Poster.quillo")});
    app->quilloDelegate()->applicationDidFinishLaunching(app.get());

    // One window means that the file replaced the untitled document instead of joining it.
    ASSERT_EQ(app->layoutCount(), 1);
    auto* document = dynamic_cast<DocumentGravix*>(app->documentWindows().front()->delegate());
    ASSERT_TRUE(document);
    // The name was set as a full path, but the opened document answers the file name alone.
    EXPECT_EQ(document->name(), "Poster.quillo");
    EXPECT_EQ(app->mainWindow(), document->window());
}


// What a person does: the oval tool from the strip, an oval dragged out on the page, a zoom to 200 % from the
// pop-up and back; the window shows the oval inside the rulers throughout.
TEST_F(LaunchedWindow, AnOvalDrawnWithTheStripsToolShowsInsideTheRulersAcrossAZoom)
{
    app->quilloDelegate()->applicationDidFinishLaunching(app.get());
    ASSERT_EQ(app->layoutCount(), 1);
    Window* window = app->documentWindows().front();
    auto* document = dynamic_cast<DocumentGravix*>(window->delegate());
    ASSERT_TRUE(document);
    auto* scrollView = dynamic_cast<TiledScrollView*>(document->scrollView());
    ASSERT_TRUE(scrollView);
    // Called just when the vertical ruler is missing or hidden, where it has to bring the rulers
    // up; the next line checks that both are there.
    if (!scrollView->verticalRuler() || scrollView->verticalRuler()->isHidden()) document->hideRuler(document);
    ASSERT_TRUE(scrollView->verticalRuler() && scrollView->horizontalRuler());
    GraphicViewVorlanDesign* page = document->view();

    ScriptedEvents events(ScriptedEvents::KeepClockAndQueue);
    auto clickAt = [&](NSPoint at, double time) {
        events.script.mouse(NSLeftMouseDown, window->windowNumber(), at, time);
        events.script.mouse(NSLeftMouseUp, window->windowNumber(), at, time + 0.05);
    };
    ToolMatrix* matrix = document->tools()->tools();
    // The tool is found by its image name, so the test does not depend on its place in the strip.
    // The value -1 means not found and is caught by the assertion before it can be used as a
    // column.
    int ovalColumn = -1;
    for (int column = 0; column < matrix->numberOfColumns(); ++column)
        if (const ToolCell* cell = matrix->cellAt(0, column); cell && cell->imageName == QLatin1String("MCircle"))
            ovalColumn = column;
    ASSERT_GE(ovalColumn, 0) << "the strip has an oval tool";
    const NSRect cell = matrix->convertRectToView(matrix->cellFrameAt(0, ovalColumn), nullptr);
    clickAt(NSMakePoint(NSMidX(cell), NSMidY(cell)), 1);

    const NSRect visible = page->visibleRect();
    // The start is taken from the visible part of the page, so the press lands on the page
    // wherever it is scrolled.
    const NSPoint from = NSMakePoint(NSMinX(visible) + 60, NSMaxY(visible) - 200);
    const NSPoint to = NSMakePoint(from.x + 160, from.y + 100);
    const int window_ = window->windowNumber();
    events.script.mouse(NSLeftMouseDown, window_, page->convertPointToView(from, nullptr), 2);
    // Four even steps of 40 by 25, so the last drag already reaches the end point. The times run
    // from 2.1 to 2.4, after the click on the strip at 1 and before the release at 2.6.
    for (int step = 1; step <= 4; ++step) {
        const NSPoint p = NSMakePoint(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
        events.script.mouse(NSLeftMouseDragged, window_, page->convertPointToView(p, nullptr), 2 + 0.1 * step);
    }
    events.script.mouse(NSLeftMouseUp, window_, page->convertPointToView(to, nullptr), 2.6);
    // The click on the strip was scripted before the drag, so the tool is chosen by the time the
    // page gets its press.
    NSApp->runScriptedEvents();

    ASSERT_EQ(page->glist().size(), 1);
    Graphic* oval = page->glist().front().get();
    EXPECT_TRUE(oval->isKindOfClass(&MCircle::staticClass()));
    EXPECT_EQ(page->currentGraphic(), &MCircle::staticClass()) << "the page draws with the document's tool";

    // The oval's leftmost point lies on the line through its middle; the rulers lie above and to the left.
    auto ovalLeftShown = [&]() {
        page->cache(page->bounds());
        window->display();
        const QImage shown = window->host()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const NSRect bounds = oval->bounds();
        const NSPoint left = page->convertPointToView(NSMakePoint(NSMinX(bounds), NSMidY(bounds)), nullptr);
        // The rulers' bounds are converted to window coordinates like the oval's point, so the
        // three can be compared. The y axis points up there, which is why below the horizontal
        // ruler means a smaller y.
        const NSRect vertical = scrollView->verticalRuler()->convertRectToView(scrollView->verticalRuler()->bounds(), nullptr);
        const NSRect horizontal = scrollView->horizontalRuler()->convertRectToView(scrollView->horizontalRuler()->bounds(), nullptr);
        EXPECT_GT(left.x, NSMaxX(vertical)) << "right of the vertical ruler";
        EXPECT_LT(left.y, NSMinY(horizontal)) << "below the horizontal ruler";
        return darkNear(shown, QPoint(int(left.x), shown.height() - int(left.y) - 1));
    };
    EXPECT_TRUE(ovalLeftShown()) << "at 100 %";

    ZoomScrollerAccessory* zoom = scrollView->zoomAccessory();
    ASSERT_TRUE(zoom);
    zoom->chooseItemAtIndex(zoom->indexOfItemWithTitle(ZoomScrollerAccessory::titleForPercentage(200)));
    EXPECT_FLOAT_EQ(page->zoom(), 2);
    // Doubling the zoom can push the oval's left edge out of view, where no pixel could show it,
    // so the page is scrolled to that point first.
    page->scrollPointToVisible(NSMakePoint(NSMinX(oval->bounds()), NSMidY(oval->bounds())));
    EXPECT_TRUE(ovalLeftShown()) << "at 200 %";
    zoom->chooseItemAtIndex(zoom->indexOfItemWithTitle(ZoomScrollerAccessory::titleForPercentage(100)));
    EXPECT_FLOAT_EQ(page->zoom(), 1);
    EXPECT_TRUE(ovalLeftShown()) << "back at 100 %";
}

}
