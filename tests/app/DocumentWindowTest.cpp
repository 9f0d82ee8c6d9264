/*
 * Checks how a document window gets its size, its place on the screen and its contents, and how
 * commands change them afterwards. The tests mostly open a real document with newDocument, drive
 * it through its window, scroll view or tool strip, and compare the frames that result. Expected
 * sizes are built from the page frame, the ruler width and the strip size, and expected places
 * from the screen frame, so they hold on screens of different sizes. Placement depends on the
 * saved frame and on the document windows already open, so a stored frame is written before the
 * document is made, and windows are closed or ordered out where a test needs a fresh start.
 */
#include "AppTestSupport.h"
#include "app/controls/QLDataWell.h"
#include "app/documents/DocumentGravix.h"
#include "app/tools/ToolBar.h"
#include "app/tools/ToolMatrix.h"
#include "canvas/scrolling/RulerView.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "platform/appkit/controls/PopUpButton.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowHost.h"

namespace {

class DocumentWindow : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the screen is measured in the environment it prepares.
        DocumentsAppTest::SetUp();
        screen = DocumentVorlanDesign::mainScreenFrame();
        // A fatal failure here keeps the test body from running, where an empty screen would make
        // every expected place meaningless.
        ASSERT_FALSE(NSIsEmptyRect(screen));
    }


    // Gives null when the document's scroll view is of another class.
    static TiledScrollView* scrollOf(const DocumentVorlanDesign& document)
    {
        return dynamic_cast<TiledScrollView*>(document.scrollView());
    }

    // Read again for each test, because each test runs on a fixture of its own.
    NSRect screen;
};

// The parts add up differently: the strip adds its height, but for the width it competes with the
// page and the vertical ruler, and the larger of the two counts. A horizontal ruler adds to the
// height only, a vertical one to the width only.
TEST_F(DocumentWindow, TheContentSizeGrowsByEachVisibleRulerAndTheToolBar)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    TiledScrollView* scroll = scrollOf(*document);
    ASSERT_TRUE(scroll);
    GraphicViewVorlanDesign* page = document->view();
    // The size of the page with both scrollers and no border, before rulers and strip are counted.
    const NSSize bare = ScrollView::frameSizeForContentSize(page->frame().size, true, true, NSNoBorder);
    const float ruler = RulerView::width(), strip = ToolBar::height();
    EXPECT_GT(strip, 0);
    // The strip is wider than the page's own window here; it sets the width until the rulers outgrow it.
    const auto wide = [](float pageWidth) { return std::max(pageWidth, ToolBar::width()); };
    // Makes sure the strip really decides the width in the next check. With no scroll view passed,
    // no ruler is counted.
    EXPECT_GT(ToolBar::width(), bare.width);
    EXPECT_EQ(document->getContentSize(page, nullptr), NSMakeSize(wide(bare.width), bare.height + strip));

    struct Case {
        bool horizontal, vertical;
        float extraWidth, extraHeight;
    } cases[] = {
        {false, false, 0, 0},
        {true, false, 0, ruler},
        {false, true, ruler, 0},
        {true, true, ruler, ruler},
    };
    // Each round sets both rulers, so no case depends on the one before. The last round leaves
    // both visible, and the checks after the loop count on that.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << c.vertical);
        scroll->showHorizontalRuler(c.horizontal);
        scroll->showVerticalRuler(c.vertical);
        EXPECT_EQ(document->getContentSize(page, scroll),
                  NSMakeSize(wide(bare.width + c.extraWidth), bare.height + c.extraHeight + strip));
    }
    document->showTheTools(false);
    EXPECT_EQ(document->getContentSize(page, scroll), NSMakeSize(wide(bare.width + ruler), bare.height + ruler))
        << "hidden tools take no height in this window, and keep their width for when they show again";
    // Here the ruler is added to the page's width without taking the maximum, since 2000 is meant
    // to outgrow the strip.
    page->setFrameSize(NSMakeSize(2000, 100));
    EXPECT_EQ(document->getContentSize(page, scroll).width,
              ScrollView::frameSizeForContentSize(NSMakeSize(2000, 100), true, true, NSNoBorder).width + ruler)
        << "a page wider than the strip sets the width";
}

// Every tool cell (the bundles' too), the data well and its type pop-up lie inside the window as it
// first shows, with or without the rulers, and without them the whole page still shows at its own size.
TEST_F(DocumentWindow, ANewWindowShowsTheWholeStripAndTheWholePage)
{
    // The rectangle is in the view's own coordinates and is converted to the content view's first.
    // Touching the edge is allowed, sticking out by any amount is not.
    const auto expectInside = [](const View* view, NSRect rect, const View* content, const QString& what) {
        EXPECT_TRUE(NSContainsRect(content->bounds(), view->convertRectToView(rect, content)))
            << what.toStdString() << " lies outside the window's content";
    };
    for (bool rulers : {false, true}) {
        SCOPED_TRACE(rulers ? "with rulers" : "without rulers");
        Ref<DocumentGravix> document = DocumentGravix::newDocument();
        // The command is a toggle and a new window starts without rulers, so one call shows them.
        if (rulers)
            document->hideRuler(document.get());
        Window* window = document->window();
        const View* content = window->contentView();
        ToolMatrix* matrix = document->tools()->tools();
        QStringList shown;
        for (int row = 0; row < matrix->numberOfRows(); ++row)
            for (int column = 0; column < matrix->numberOfColumns(); ++column)
                if (const ToolCell* cell = matrix->cellAt(row, column); !cell->isEmpty()) {
                    shown << cell->imageName;
                    expectInside(matrix, matrix->cellFrameAt(row, column), content, cell->imageName);
                }
        // Also keeps the loop above from passing on a strip with no filled cells.
        EXPECT_TRUE(shown.contains("Star")) << "the build's tool bundle is in the strip";
        QLDataWell* well = document->tools()->dataWell();
        expectInside(well, well->bounds(), content, "the data well");
        expectInside(well->popupList(), well->popupList()->bounds(), content, "the well's type pop-up");
        // Asked only without rulers, because a vertical ruler takes width from the page. Only the
        // width is compared, not the height.
        if (!rulers) {
            EXPECT_EQ(document->view()->visibleRect().size.width, document->view()->frame().size.width)
                << "the page's whole width shows";
        }
        // Closed before the next round, so that the second window is not stepped away from an open
        // first one.
        document->close(nullptr);
    }
}

// One command does both jobs, and validateMenuItem sets the title to what the next call would do.
// The two ruler checks are the strict ones: both must be visible after showing, and neither after
// hiding.
TEST_F(DocumentWindow, TheRulerCommandShowsAndHidesBothRulers)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    TiledScrollView* scroll = scrollOf(*document);
    ChangeManager::MenuItem item{QStringLiteral("hideRuler"), {}};
    document->hideRuler(document.get());
    EXPECT_TRUE(scroll->bothRulersAreVisible());
    EXPECT_TRUE(document->window()->acceptsMouseMovedEvents());
    document->validateMenuItem(item);
    EXPECT_EQ(item.title, "Hide Ruler");
    document->hideRuler(document.get());
    EXPECT_FALSE(scroll->eitherRulerIsVisible());
    document->validateMenuItem(item);
    EXPECT_EQ(item.title, "Show Ruler");
}

// A frame is first cut to the usable size and then moved, so its size changes only when it cannot
// fit. On a screen 1000 wide the right limit is 932: a frame 200 wide at 900 moves to 732, while
// one 980 wide at -40 becomes 932 wide at 0. Vertically the full height is usable: on a screen 800
// high, a frame 100 high at 750 moves down to 700.
TEST_F(DocumentWindow, FramesAreKeptOnTheScreenWithABandFreeAtTheRight)
{
    const float W = screen.size.width, H = screen.size.height, usable = W - 68;
    struct Case {
        const char* label;
        NSRect frame, expected;
    } cases[] = {
        {"inside", NSMakeRect(10, 10, 200, 100), NSMakeRect(10, 10, 200, 100)},
        {"above the top", NSMakeRect(10, H - 50, 200, 100), NSMakeRect(10, H - 100, 200, 100)},
        {"taller than the screen", NSMakeRect(10, 40, 200, H + 300), NSMakeRect(10, 0, 200, H)},
        {"below the bottom", NSMakeRect(10, -30, 200, 100), NSMakeRect(10, 0, 200, 100)},
        {"beyond the right", NSMakeRect(W - 100, 10, 200, 100), NSMakeRect(W - 68 - 200, 10, 200, 100)},
        {"wider than the screen", NSMakeRect(50, 10, W + 10, 100), NSMakeRect(0, 10, usable, 100)},
        {"left of the screen", NSMakeRect(-40, 10, 200, 100), NSMakeRect(0, 10, 200, 100)},
        {"left and too wide", NSMakeRect(-40, 10, W - 20, 100), NSMakeRect(0, 10, usable, 100)},
    };
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, 100, 100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // validateRect changes the rectangle in place, so it works on a copy.
        NSRect frame = c.frame;
        DocumentVorlanDesign::validateRect(&frame, window.get());
        EXPECT_EQ(frame, c.expected);
    }
}

TEST_F(DocumentWindow, AnOversizePageWindowIsClampedToTheScreen)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    // The page is enlarged as well, so that the screen and not the size of the whole page is the
    // limit that decides.
    document->view()->setFrameSize(NSMakeSize(3 * screen.size.width, 3 * screen.size.height));
    document->sizeWindow(document->window(), 3 * screen.size.width, 3 * screen.size.height);
    const NSRect frame = document->window()->frame();
    EXPECT_EQ(frame.size.height, screen.size.height);
    EXPECT_EQ(frame.size.width, screen.size.width - 68);
    EXPECT_EQ(frame.origin, NSMakePoint(0, 0));
}

// Each step moves the window 20 to the left and 3 down from the top right corner, where 22 is left
// free above it. On a screen of 1000 by 800 the first window stands at (800, 678), the fifth at
// (720, 666), and the sixth is back at (800, 678).
TEST_F(DocumentWindow, WindowsWithoutASavedRectangleCascadeFiveStepsAndStartAgain)
{
    std::vector<Ref<DocumentVorlanDesign>> documents;
    const NSSize size{200, 100};
    // The window is shown and its document kept in the list, so that it still counts as open when
    // the next one is placed.
    auto place = [&] {
        Ref<DocumentVorlanDesign> document = makeRef<DocumentVorlanDesign>();
        Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, size.width, size.height));
        Window* window = document->createWindowForView(page.get(), nullptr);
        window->orderFront();
        documents.push_back(document);
        return window->frame().origin;
    };
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        const int expected = step % 5;
        EXPECT_EQ(place(), NSMakePoint(screen.size.width - size.width - 20 * expected,
                                       std::floor(screen.size.height - size.height - 22) - 3 * expected));
    }
    // The sixth window took step 0, so a cascade that merely went on would put the next one at
    // step 1. Step 0 again shows that it restarted.
    for (const Ref<DocumentVorlanDesign>& document : documents) document->window()->orderOut();
    EXPECT_EQ(place(), NSMakePoint(screen.size.width - size.width, std::floor(screen.size.height - size.height - 22)))
        << "with no document window the cascade starts again";
    documents.back()->window()->orderOut();
}

TEST_F(DocumentWindow, NewDocumentsStepFromTheSavedFrameUntilAllHaveClosed)
{
    Ref<Window> saved = makeRef<Window>(NSMakeRect(100, 300, 400, 250));
    // Must be stored before the first document is made, since newDocument reads the frame under
    // this name.
    saved->saveFrameUsingName(QStringLiteral("Document"));
    Ref<DocumentGravix> first = DocumentGravix::newDocument();
    Ref<DocumentGravix> second = DocumentGravix::newDocument();
    Ref<DocumentGravix> third = DocumentGravix::newDocument();
    EXPECT_EQ(first->window()->frame(), NSMakeRect(100, 300, 400, 250));
    // Steps from a saved frame are 20 right and 20 down, unlike the steps of the cascade without
    // one.
    EXPECT_EQ(second->window()->frame().origin, NSMakePoint(120, 280));
    EXPECT_EQ(third->window()->frame().origin, NSMakePoint(140, 260));
    for (auto* document : {first.get(), second.get(), third.get()}) document->close(nullptr);
    Ref<DocumentGravix> again = DocumentGravix::newDocument();
    // The start is the saved (100, 300) again, not the third window's (140, 260).
    EXPECT_EQ(again->window()->frame().origin, NSMakePoint(100, 300));
}

// Width and height are limited separately: 500 by 60 keeps its width and has only its height
// raised to 98. The upper limit is the content size with the whole page showing.
TEST_F(DocumentWindow, ResizingStaysBetweenTheMinimumAndTheWholePage)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    const NSSize whole = document->getContentSize(document->view(), document->scrollView());
    struct Case {
        NSSize proposed, expected;
    } cases[] = {
        {{100, 50}, {278, 98}},
        {{500, 60}, {500, 98}},
        {{whole.width + 300, whole.height + 300}, whole},
        {{300, 200}, {300, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.proposed.width << "x" << c.proposed.height);
        EXPECT_EQ(document->windowWillResizeToSize(document->window(), c.proposed), c.expected);
    }
    // A page smaller than the minimum: the minimum wins in height, the tool strip in width.
    document->view()->setFrameSize(NSMakeSize(50, 20));
    EXPECT_EQ(document->windowWillResizeToSize(document->window(), NSMakeSize(1000, 1000)), NSMakeSize(ToolBar::width(), 98));
    // The strip's width is only the upper limit here. A proposal below the minimum is raised to
    // 278, not to the width of the strip.
    EXPECT_EQ(document->windowWillResizeToSize(document->window(), NSMakeSize(100, 50)), NSMakeSize(278, 98));
}

TEST_F(DocumentWindow, TheWindowManagerIsToldTheLimitsAndASizeOutsideThemIsTakenBack)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    Window* window = document->window();
    ASSERT_TRUE(window->host());
    const NSSize whole = document->getContentSize(document->view(), document->scrollView());
    EXPECT_EQ(window->host()->minimumSize(), QSize(278, 98));
    // The upper limit is not passed to the host. It is applied only when the program sets the
    // frame, as the end of this test shows.
    EXPECT_EQ(window->host()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) << "a person may maximise it";

    window->setFrame(NSMakeRect(100, 100, 400, 300), false);
    const float top = NSMaxY(window->frame());
    const QRect corner = window->host()->geometry();
    // Stands for a change that comes from the host, as opposed to setFrame, which is the program's
    // own.
    window->hostMovedOrResized(QRect(corner.topLeft(), QSize(205, 73)));  // a corner dragged past the minimum
    EXPECT_EQ(window->frame().size, NSMakeSize(278, 98));
    // Frames count y from the bottom, so growing back to the minimum has to lower the origin to
    // hold the top edge still: with the top at 400 and a height of 98, the bottom goes to 302.
    EXPECT_EQ(NSMaxY(window->frame()), top);
    // The host is corrected too, so that it and the window agree on the size.
    EXPECT_EQ(window->host()->geometry().size(), QSize(278, 98));

    // Larger than the page by a person's hand, kept; by the program's, taken back to the page.
    const QSize larger(int(whole.width) + 200, int(whole.height) + 100);
    window->hostMovedOrResized(QRect(corner.topLeft(), larger));
    // Compared with the whole numbers given to the host, because the page's size may have a
    // fraction that was cut off.
    EXPECT_EQ(window->frame().size, NSMakeSize(float(larger.width()), float(larger.height())));
    window->setFrame(NSMakeRect(100, 100, whole.width + 300, whole.height + 300), false);
    EXPECT_EQ(window->frame().size, whole);
}

TEST_F(DocumentWindow, ASavedFrameOffOrLargerThanTheScreenIsBroughtBackOntoIt)
{
    const float W = screen.size.width, H = screen.size.height;
    struct Case {
        const char* name;
        QString saved;
        NSRect within;
    };
    // A frame that went past the right edge ends before the band there; one cut to the screen at its left
    // edge may reach into the band (on a screen narrower than the tool strip and the band together).
    const Case cases[] = {
        {"right of and below the screen", QStringLiteral("%1 -900 400 250 0 0 %2 %3").arg(W + 500).arg(W).arg(H),
         NSMakeRect(0, 0, W - 68, H)},
        {"far larger than the screen (a damaged string)", QStringLiteral("0 0 30000 30000 0 0 %1 %2").arg(W).arg(H),
         NSMakeRect(0, 0, W, H)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The string holds x, y, width and height of the frame, then the same four of the screen
        // it was saved on. It is written straight to the defaults so that newDocument meets the
        // raw values.
        UserDefaults::standardUserDefaults().setObject(c.saved, QStringLiteral("NSWindow Frame Document"));
        Ref<DocumentGravix> document = DocumentGravix::newDocument();
        Window* window = document->window();
        EXPECT_TRUE(NSContainsRect(c.within, window->frame()));
        // The drawing buffer must follow the corrected frame. Made from the damaged one, it would
        // be 30000 on a side.
        EXPECT_LE(window->backingImage().width(), int(W));
        EXPECT_LE(window->backingImage().height(), int(H));
        // With this window still open, the next one would step away from its saved frame.
        document->close(nullptr);
    }
}

TEST_F(DocumentWindow, HidingTheToolsOfAWindowShowingTheWholePageShrinksIt)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    document->view()->setFrameSize(NSMakeSize(300, 200));
    // Fits the window to the page just made smaller. The next check confirms that the whole page
    // shows, which is the state this test is about.
    document->resetScrollers();
    const NSSize whole = document->window()->contentSize();
    EXPECT_EQ(whole, document->getContentSize(document->view(), document->scrollView()));
    const View* strip = document->tools()->toolsContainer();
    EXPECT_EQ(strip->window(), document->window());

    document->showOrHideTools(nullptr);
    EXPECT_TRUE(document->toolsHidden());
    // Hiding takes the strip out of the window but does not destroy it, so the same view can be
    // checked again once it is back.
    EXPECT_EQ(strip->window(), nullptr);
    // Only the height shrinks, since a hidden strip still counts for the width.
    EXPECT_EQ(document->window()->contentSize(), NSMakeSize(whole.width, whole.height - ToolBar::height()));

    document->showOrHideTools(nullptr);
    EXPECT_FALSE(document->toolsHidden());
    EXPECT_EQ(strip->window(), document->window());
    // With y counted upwards, this says that the strip's top edge meets the top of the content.
    EXPECT_EQ(strip->frame().origin.y + strip->frame().size.height, document->window()->contentSize().height);
}

// The selected cell's image name is looked up as a class. When it names none, or one that does not
// draw, the current graphic becomes null and the selection jumps to the arrow in column 0.
TEST_F(DocumentWindow, AToolCellNamingNoDrawingClassSelectsTheArrow)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    ToolMatrix* matrix = document->tools()->tools();
    ASSERT_TRUE(matrix);
    // The test needs a cell beside the arrow, so that a fall back to column 0 can be told from a
    // selection that stayed.
    if (matrix->numberOfColumns() < 2) matrix->renewRows(std::max(1, matrix->numberOfRows()), 2);
    ToolCell* cell = matrix->cellAt(0, 1);
    ASSERT_TRUE(cell);
    struct Case {
        const char* image;
        const Class* tool;
    } cases[] = {
        {"Rectangle", &Rectangle::staticClass()},
        {"NoSuchDrawingTool", nullptr},
        {"pointer", nullptr},
        {"Window", nullptr},  // a class, but not one that draws
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        cell->imageName = QLatin1String(c.image);
        // Selected anew each round, because a name that was refused has moved the selection to the
        // arrow.
        ASSERT_TRUE(matrix->selectCellAt(0, 1));
        document->setCurrentGraphic(matrix);
        EXPECT_EQ(document->currentGraphic(), c.tool);
        EXPECT_EQ(matrix->selectedColumn(), c.tool ? 1 : 0);
        EXPECT_EQ(matrix->selectedRow(), 0);
    }
    document->setCurrentGraphic(matrix);
    document->selectArrowTool();
    EXPECT_EQ(document->currentGraphic(), nullptr);
    EXPECT_EQ(matrix->selectedColumn(), 0);
    // Choosing the arrow also leaves the keyboard with the page, not with the tool matrix.
    EXPECT_EQ(document->window()->firstResponder(), document->view());
}

TEST_F(DocumentWindow, ThePageIsTheScrollViewsDocumentAndTheWindowsFirstResponder)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    TiledScrollView* scroll = scrollOf(*document);
    EXPECT_EQ(scroll->documentView(), document->view());
    EXPECT_EQ(document->window()->delegate(), document.get());
    EXPECT_EQ(document->window()->firstResponder(), document->view());
    EXPECT_EQ(scroll->rulerOrigin(), TiledScrollView::VerticalRulerFlipped);
    EXPECT_TRUE(scroll->hasHorizontalScroller());
    EXPECT_TRUE(document->window()->isVisible());
    // The miniature's title is the document's name without its last seven characters.
    EXPECT_EQ(document->miniwindowTitle(), document->name().chopped(7));
}

TEST_F(DocumentWindow, ANewLengthUnitReachesEveryPageAndMarksTheDocumentChangedOnlyWhenItDiffers)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    Ref<GraphicViewGravix> back = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 612, 792));
    // The current page goes back in at index 0 with a second page behind it. The Ref holds it
    // while the list is replaced.
    document->setPageList({Ref<GraphicViewGravix>(document->currentPage()), back}, 0);
    const int units = document->view()->units();
    document->updateUnits(units);
    // Neither replacing the page list nor setting the same unit again may count as a change.
    EXPECT_FALSE(document->isDirty());
    // Stays within 0 to 3 and differs from the current unit: 0 gives 1, and 3 wraps to 0.
    const int other = (units + 1) % 4;
    document->updateUnits(other);
    EXPECT_TRUE(document->isDirty());
    // This page is not the current one, so it shows that the unit went beyond the page on view.
    EXPECT_EQ(back->units(), other);
    EXPECT_EQ(document->view()->units(), other);
}

}
