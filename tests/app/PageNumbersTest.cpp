/*
 * Numbers the pages of a three-page document and checks where the markers stand and which number
 * each shows through dragging, undo, printing, archiving and page changes. Drawing a marker is
 * what refreshes its text, so most checks draw it into a recording context first and read the
 * string afterwards. Drags are scripted mouse events in window coordinates, run by the application
 * itself.
 */
#include "DocumentTestSupport.h"
#include "MainMenuFixture.h"
#include "app/pages/PageNumText.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/printing/PrintOperation.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/ScriptedEvents.h"
#include <cmath>

namespace {

// A document window of three pages, the second shown, numbered with Insert Page Number.
class PageNumbers : public MainMenuFixture {
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        GraphicViewGravix* first = document->currentPage();
        // Keeps the page the document opened with as page 1; the two added pages copy its bounds.
        DocumentGravix::PageList pages = {Ref<GraphicViewGravix>(first)};
        for (int i = 0; i < 2; ++i)
            pages.append(makeRef<GraphicViewGravix>(first->bounds()));
        for (const Ref<GraphicViewGravix>& page : pages) {
            // A spacing of 7 makes the grid move the marker's computed origin, which the insertion
            // test relies on.
            page->setGridSpacing(7);
            page->setGridEnabled(true);
        }
        document->setPageList(pages, 0);
        // Page numbers count from 1, so this shows the middle page.
        document->goToPage(2);
        document->reset();
    }
    // Takes a page number from 1, while the list counts from 0: marker(2) reads entry 1.
    PageNumText* marker(int pageNumber) const { return document->pageMarkerFor(document->pageList()[pageNumber - 1].get()); }
    // What the marker shows when drawn now.
    QString drawn(PageNumText* text) const
    {
        RecordingDrawContext context;
        // The current context is global, so the earlier one is put back after drawing; otherwise
        // later drawing would go to a context that no longer exists.
        DrawContext* previous = DrawContext::current();
        DrawContext::setCurrent(&context);
        text->draw();
        DrawContext::setCurrent(previous);
        return text->stringValue().trimmed();
    }
    // Plays a press, a drag to the halfway point, a drag to the end and a release. The points are
    // given in page coordinates and converted for the window.
    void drag(NSPoint from, NSPoint to, unsigned flags)
    {
        ScriptedEvents events(ScriptedEvents::KeepClockAndQueue);
        const int window = document->window()->windowNumber();
        auto at = [&](NSPoint p) { return document->view()->convertPointToView(p, nullptr); };
        // Event times start one second after the clock's present time and rise by a tenth of a
        // second, so the events stay in order.
        const double t = EventClock::shared().now() + 1;
        events.script.mouse(NSLeftMouseDown, window, at(from), t, flags);
        events.script.mouse(NSLeftMouseDragged, window, at(NSMakePoint((from.x + to.x) / 2, (from.y + to.y) / 2)), t + 0.1, flags);
        events.script.mouse(NSLeftMouseDragged, window, at(to), t + 0.2, flags);
        events.script.mouse(NSLeftMouseUp, window, at(to), t + 0.3, flags);
        NSApp->runScriptedEvents();
    }
    void dragMarkerBy(float dx, float dy, unsigned flags = 0)
    {
        const NSRect b = marker(2)->bounds();
        // The marker is brought into view with 40 units to spare on each side before its points
        // are converted, because scrolling changes where they fall in the window.
        document->view()->scrollRectToVisible(NSInsetRect(b, -40, -40));
        const NSPoint from = NSMakePoint(NSMidX(b), NSMidY(b));
        drag(from, NSMakePoint(from.x + dx, from.y + dy), flags);
    }
};

TEST_F(PageNumbers, InsertPageNumberPutsOneMarkerOnEachPageAtTheGridSnappedCentre)
{
    ASSERT_TRUE(enabled("insertPageNum"));
    Menu::performActionForItem(item("insertPageNum"));
    // Inserting once fills every page, so the command turns itself off.
    EXPECT_FALSE(enabled("insertPageNum"));
    const Ref<Font> font = TextGraphic::selectedFont();
    const float width = std::ceil(2 * font->widthOfString(QStringLiteral("##")));
    // Centres the marker across the page and sets it at 24 before snapping to the grid. For a page
    // 600 wide and a marker 41 wide, the left edge before snapping is floor(279.5) = 279.
    const NSPoint origin = document->view()->grid(NSMakePoint(std::floor((document->view()->bounds().size.width - width) / 2), 24));
    // Makes sure snapping changes the origin, as the bounds check below would otherwise pass
    // without any grid.
    ASSERT_FALSE(origin.x == std::floor((document->view()->bounds().size.width - width) / 2) && origin.y == 24) << "the grid moves it";
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(marker(n)) << n;
        EXPECT_EQ(marker(n)->bounds(), NSMakeRect(origin.x, origin.y, width, std::ceil(1.5f * font->pointSize())));
        EXPECT_EQ(marker(n)->textAlignment(), 2);
    }
    // Pages not shown draw their markers too (into their caches): each still shows its own number.
    for (int n : {3, 1, 2}) {
        document->goToPage(n);
        document->updatePageNumTexts();
        EXPECT_EQ(drawn(marker(n)), QString::number(n));
        // Also draws a marker of a page not shown: page 1's when page 3 is up, and page 3's in the
        // other two rounds.
        EXPECT_EQ(drawn(marker(n == 3 ? 1 : 3)), QString::number(n == 3 ? 1 : 3));
    }
    EXPECT_FALSE(marker(2)->canBeEditedBy(&TextGraphic::staticClass()));
}

TEST_F(PageNumbers, DraggingOneMarkerMovesAllUnlessControlIsHeldAndUndoRestoresOnlyTheOneDragged)
{
    document->insertPageNum();
    // The grid is turned off on all pages so that the drag of (10, -5) lands exactly instead of
    // being snapped.
    for (const Ref<GraphicViewGravix>& page : document->pageList())
        page->setGridEnabled(false);
    const NSRect start = marker(1)->bounds();
    document->view()->selectGraphic(marker(2));
    dragMarkerBy(10, -5);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(marker(n)->bounds().origin, NSMakePoint(start.origin.x + 10, start.origin.y - 5)) << n;

    // Undo takes back only the dragged marker. The markers on the other pages keep the offset, so
    // from here they differ.
    document->undoChange();
    EXPECT_EQ(marker(2)->bounds().origin, start.origin);
    EXPECT_EQ(marker(1)->bounds().origin, NSMakePoint(start.origin.x + 10, start.origin.y - 5));

    // Marker 2 is back at its start, so it ends 20 to the right of it, while marker 3 keeps the
    // offset of the first drag.
    dragMarkerBy(20, 0, NSControlKeyMask);
    EXPECT_EQ(marker(2)->bounds().origin, NSMakePoint(start.origin.x + 20, start.origin.y));
    EXPECT_EQ(marker(3)->bounds().origin, NSMakePoint(start.origin.x + 10, start.origin.y - 5));
}

TEST_F(PageNumbers, APageAddedLaterGetsAMarkerLikeTheFirstPages)
{
    document->insertPageNum();
    // Page 1's marker is changed in alignment and place, so that the new page can be seen to copy
    // it as it is now and not as first inserted.
    marker(1)->setTextAlignment(0);
    NSPoint delta = NSMakePoint(-30, 12);
    marker(1)->moveBy(&delta);
    // From page 3 the new page comes last, as page 4.
    document->goToPage(3);
    document->addPage();
    ASSERT_EQ(document->numberPages(), 4);
    ASSERT_TRUE(marker(4));
    EXPECT_EQ(marker(4)->bounds(), marker(1)->bounds());
    EXPECT_EQ(marker(4)->textAlignment(), 0);
    EXPECT_TRUE(marker(4)->font()->isEqual(marker(1)->font().get()));
}

TEST_F(PageNumbers, UnderAPrintJobAMarkerShowsTheSheetBeingPrinted)
{
    document->insertPageNum();
    Ref<PrintOperation> job = makeRef<PrintOperation>();
    job->beginOperation();
    for (int sheet : {1, 2, 3}) {
        // The marker belongs to page 3, yet it must show 1, 2 and 3 in turn as the job's current
        // page changes.
        job->setCurrentPage(sheet);
        EXPECT_EQ(drawn(marker(3)), QString::number(sheet));
    }
    job->endOperation();
    EXPECT_TRUE(marker(3)->returnToMarker()) << "the screen shows its page again";
    EXPECT_EQ(drawn(marker(3)), "3");
}

}

namespace {

TEST_F(PageNumbers, AMarkerReadBackFromAnArchiveIsAMarkerThatReadsItsNumberAgain)
{
    document->insertPageNum();
    // Gives the marker a fixed number, after which returnToMarker answers false. The copy read
    // below must answer true, so that state is not carried along.
    marker(2)->resetPageNumber(7);
    ASSERT_FALSE(marker(2)->returnToMarker());
    const QByteArray bytes = Archiver::archivedDataWithRootObject(document->pageList()[1].get());
    Unarchiver coder(bytes);
    Ref<GraphicViewGravix> copy = coder.decodeObjectOfClass<GraphicViewGravix>();
    ASSERT_TRUE(copy);
    // The document finds the marker on a page that is not in its own page list.
    PageNumText* read = document->pageMarkerFor(copy.get());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->returnToMarker());
    EXPECT_EQ(read->bounds(), marker(2)->bounds());
}

}

namespace {

// Markers hold the number they last showed; the pages behind a removed or added page show theirs anew.
TEST_F(PageNumbers, MarkersShowTheirNewNumbersAfterAPageIsRemovedOrAddedBeforeThem)
{
    document->insertPageNum();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(drawn(marker(n)), QString::number(n));
    document->goToPage(1);
    presenter.answerAlert(NSAlertDefaultReturn);
    // Page 1 goes, so the two pages behind it become 1 and 2, and undo then makes the last one 3
    // again.
    document->removeCurrentPage();
    EXPECT_EQ(drawn(marker(1)), "1");
    EXPECT_EQ(drawn(marker(2)), "2");
    document->undoChange();
    EXPECT_EQ(drawn(marker(3)), "3");
    presenter.answerAlert(NSAlertAlternateReturn);
    // The new page goes in behind page 1, which pushes the old pages 2 and 3 to 3 and 4.
    document->addPage();
    EXPECT_EQ(drawn(marker(4)), "4");
    EXPECT_EQ(drawn(marker(2)), "2") << "the new page 2 has a marker of its own";
}

// After Page Order the page in front shows its new number at once, not only once another page was shown.
TEST_F(PageNumbers, AfterPageOrderTheShownPageShowsItsNewNumber)
{
    document->insertPageNum();
    document->goToPage(2);
    GraphicViewGravix* shown = document->currentPage();
    // Drawing the page into its cache makes the marker hold "2" before the order changes.
    document->view()->cache(document->view()->bounds());
    ASSERT_EQ(document->pageMarkerFor(shown)->stringValue().trimmed(), "2");
    DocumentGravix::PageList reordered = document->pageList();
    // Moves entry 1 to the front, so pages 1, 2, 3 become 2, 1, 3 and the shown page is first.
    reordered.move(1, 0);
    document->setPageList(reordered);
    ASSERT_EQ(document->currentPage(), shown);
    // Read without calling drawn(), so the new number must come from setPageList itself and not
    // from a redraw by the test.
    EXPECT_EQ(document->pageMarkerFor(shown)->stringValue().trimmed(), "1") << "the shown page is page 1 now";
}

}
