/*
 * Carries out a document's page commands: turning, adding, duplicating, removing, copying and
 * pasting pages, and the slide show. The state lies in the document, in pageList_ and view_, and
 * the methods call one another through it. Commands that add or remove a page alter the list
 * between a change's startChange() and endChange() and give the change the page and its place.
 * List places count from 0 and page numbers from 1, so much of the arithmetic converts between
 * them.
 */
#include "app/pages/DocumentPages.h"
#include "app/pages/AddPageChange.h"
#include "app/AppGravix.h"
#include "app/documents/DocumentGravix.h"
#include "app/pages/DuplicatePageChange.h"
#include "app/pages/GoToPageChange.h"
#include "app/pages/PageOrder.h"
#include "app/pages/PastePageChange.h"
#include "app/pages/RemovePageChange.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "app/pages/ZoomMultiPageAccessory.h"
#include <algorithm>
#include "graphics/Graphic.h"
#include "graphics/HTMLRecord.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <QtDebug>

namespace {

// Presses and keys stop a slide show.
constexpr unsigned SlideShowStopMask = NSLeftMouseDownMask | NSKeyDownMask;

}

void DocumentPages::setPageList(const DocumentGravix::PageList& pages)
{
    // Links store page numbers, so the old order is kept until the new one is in; both are needed
    // to see where each page went.
    const DocumentGravix::PageList oldList = document_.pageList_;
    document_.pageList_ = pages;
    document_.updatePages();
    document_.updatePageNumTexts();
    document_.updateAnchorsFromOldPageList(oldList);
}

void DocumentPages::updatePages()
{
    // Without a scroll view, or with a zoom accessory of another class, there are no buttons to
    // bring up to date.
    if (TiledScrollView* scroll = document_.tiledScrollView())
        if (auto* accessory = dynamic_cast<ZoomMultiPageAccessory*>(scroll->zoomAccessory()))
            accessory->updateButtons();
}

void DocumentPages::setSelectedGraphicName(const QString& name)
{
    if (TiledScrollView* scroll = document_.tiledScrollView())
        if (auto* accessory = dynamic_cast<ZoomMultiPageAccessory*>(scroll->zoomAccessory()))
            accessory->setSelectedGraphicName(name);
}

void DocumentPages::fitWindowToPage(GraphicViewGravix* page)
{
    if (!document_.window_)
        return;
    const NSSize wanted = document_.getContentSize(page, document_.scrollView_.get());
    const NSRect screen = document_.mainScreenFrame();
    // An empty screen frame would cut the window to nothing, so the size is left alone.
    if (NSIsEmptyRect(screen))
        return;
    // Each side is cut separately: 700 by 1200 wanted on a screen of 1400 by 900 gives 700 by 900.
    document_.window_->setContentSize({std::min(wanted.width, screen.size.width), std::min(wanted.height, screen.size.height)});
}

void DocumentPages::goToPage(int n)
{
    // A number out of range, or the page already shown, ends here without redrawing or notifying.
    // That makes it harmless for nextPage() and previousPage() to ask for a page past either end.
    if (n < 1 || n > document_.numberPages() || document_.pageList_[n - 1].get() == document_.view_.get())
        return;
    // Taken from the old page before view_ is replaced, so that the new page opens at the same
    // zoom.
    const float zoom = document_.view_ ? document_.view_->zoom() : 1;
    TiledScrollView* scroll = document_.tiledScrollView();
    if (scroll)
        scroll->updateRulers(nullptr);
    document_.view_ = document_.pageList_[n - 1];
    // Holds back drawing until the new page is fully in place; the enableFlushWindow() below must
    // balance it.
    if (document_.window_)
        document_.window_->disableFlushWindow();
    {
        // Showing the page at the zoom of the page before is not an edit of its own.
        ChangeManager::DisabledScope noRecords(&document_);
        document_.view_->setZoom(zoom);
    }
    if (scroll)
        scroll->setDocumentView(Ref<View>(document_.view_.get()));
    document_.scrollToTop();
    document_.view_->cleanUpDirt();
    document_.view_->recacheSelection();
    document_.updatePages();
    if (document_.window_) {
        document_.window_->enableFlushWindow();
        document_.window_->flushWindow();
        document_.window_->makeFirstResponder(document_.view_.get());
    }
    document_.dirty();
    document_.updateInspector();
    // Sent last, so observers find the new page, its selection and the inspector already updated.
    NotificationCenter::defaultCenter().postNotificationName(DocumentGravix::PageChangedNotification, &document_);
}

// Unlike nextPage() and previousPage(), asking for the current page records nothing.
void DocumentPages::setCurrentPageNumber(int n)
{
    if (n != document_.currentPageNumber())
        setCurrentPageNumberRecorded(n);
}

void DocumentPages::nextPage()
{
    setCurrentPageNumberRecorded(document_.currentPageNumber() + 1);
}

void DocumentPages::previousPage()
{
    setCurrentPageNumberRecorded(document_.currentPageNumber() - 1);
}

// Next and previous record a change even at either end, where the page stays.
void DocumentPages::setCurrentPageNumberRecorded(int n)
{
    document_.clearEditor();
    // The change is given the page being left, so it has to be made before goToPage().
    Ref<GoToPageChange> change = makeRef<GoToPageChange>(&document_, document_.currentPageNumber());
    change->startChange();
    document_.goToPage(n);
    document_.dirty();
    change->endChange();
}

// Records no change of its own, as AddPageChange calls it to redo an insertion.
void DocumentPages::addView(GraphicViewGravix* page, int index)
{
    document_.pageList_.insert(std::clamp(index, 0, document_.numberPages()), Ref<GraphicViewGravix>(page));
    document_.updatePageNumTexts();
    document_.goToPage(index + 1);
}

void DocumentPages::removeView(GraphicViewGravix* page, int index)
{
    document_.pageList_.removeAll(Ref<GraphicViewGravix>(page));
    document_.updatePageNumTexts();
    // The removed page's place, read as a page number, is the page before it: place 3 shows page
    // 3. Place 0 has none before it, so the new first page is shown.
    document_.goToPage(index == 0 ? 1 : index);
}

void DocumentPages::tellPagesToDeselect()
{
    for (const Ref<GraphicViewGravix>& page : document_.pageList_)
        page->deselectAll();
}

// ---- Adding, duplicating and removing

void DocumentPages::addPage()
{
    const int n = document_.currentPageNumber();
    document_.clearEditor();
    // On the last page appending and inserting come to the same, so the user is not asked.
    if (n == document_.numberPages()) {
        document_.addAPage(-1);
        document_.goToPage(document_.numberPages());
    } else {
        const int answer = NSRunAlertPanel(localized("Quillo", "Add Page"), localized("Quillo", "Append a new page at the end of the document, or insert it after current page?"),
                                           localized("Quillo", "Append"), localized("Quillo", "Insert"), localized("vorlanLib", "Cancel"));
        if (answer == NSAlertDefaultReturn) {
            document_.addAPage(-1);
            document_.goToPage(document_.numberPages());
        } else if (answer == NSAlertAlternateReturn) {
            // The current page's number is also the list place right after it: on page 2 the new
            // page goes to place 2 and becomes page 3.
            document_.addAPage(n);
            document_.goToPage(n + 1);
        } else {
            return;
        }
    }
    document_.addMarkersToNewPages();
}

// Puts in one blank page and records it but does not turn to it; that is left to the caller.
void DocumentPages::addAPage(int index)
{
    if (document_.numberPages() >= DocumentGravix::MaxPages)
        return;
    Ref<AddPageChange> change = makeRef<AddPageChange>(&document_);
    change->startChange();
    GraphicViewGravix* current = document_.currentPage();
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(current ? current->bounds() : NSMakeRect(0, 0, 612, 792));
    // A negative place, or one past the end, appends: -1 in a document of 4 pages gives place 4.
    const int position = index < 0 || index > document_.numberPages() ? document_.numberPages() : index;
    document_.pageList_.insert(position, page);
    change->noteView(page.get(), position);
    change->endChange();
    document_.updatePages();
    document_.updatePageNumTexts();
}

void DocumentPages::addPages(int count)
{
    // Cut to the room left under MaxPages: with room for 2, a request for 5 adds 2.
    count = std::min(count, DocumentGravix::MaxPages - document_.numberPages());
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i)
        document_.addAPage(-1);
    // Shows the first of the new pages: 4 pages and 3 more make 7, and 7 - 3 + 1 is page 5.
    document_.goToPage(document_.numberPages() - count + 1);
    document_.addMarkersToNewPages();
}

void DocumentPages::duplicatePage()
{
    document_.duplicatePages(1);
}

void DocumentPages::duplicatePages(int count)
{
    count = std::min(count, DocumentGravix::MaxPages - document_.numberPages());
    if (count <= 0 || !document_.view_)
        return;
    // The page is archived once and decoded anew for each copy, so every copy is an object of its
    // own.
    const QByteArray archive = Archiver::archivedDataWithRootObject(document_.view_.get());
    const int n = document_.currentPageNumber();
    document_.clearEditor();
    // Two copies of page 2 go to places 2 and 3, becoming pages 3 and 4; the last of them, n +
    // count, is then shown.
    for (int i = 0; i < count; ++i)
        document_.duplicateAPage(archive, n + i);
    document_.goToPage(n + count);
}

void DocumentPages::duplicateAPage(const QByteArray& archive, int index)
{
    Ref<GraphicViewGravix> copy;
    // A failed decoding is logged and leaves copy null, so the method returns before a change is
    // started.
    try {
        Unarchiver coder(archive);
        copy = coder.decodeObjectOfClass<GraphicViewGravix>();
    } catch (const Exception& e) {
        qWarning().noquote() << "The page does not copy:" << e.reason();
    }
    if (!copy || document_.numberPages() >= DocumentGravix::MaxPages)
        return;
    Ref<DuplicatePageChange> change = makeRef<DuplicatePageChange>(&document_);
    // The title is settled while the list does not yet hold the copy, so the copy's own title is
    // not in the list that firstUnique() gets.
    document_.afterDuplication(copy.get(), index);
    change->startChange();
    const int position = std::clamp(index, 0, document_.numberPages());
    document_.pageList_.insert(position, copy);
    change->noteView(copy.get(), position);
    change->endChange();
    document_.updatePages();
    document_.updatePageNumTexts();
}

void DocumentPages::afterDuplication(GraphicViewGravix* page, int index)
{
    const QString title = page->pageTitle();
    if (title.isEmpty())
        return;
    const QString unique = document_.firstUnique(title, document_.pageList_, index);
    if (unique != title)
        page->setPageTitle(unique);
}

void DocumentPages::reorderPages()
{
    document_.clearEditor();
    if (PageOrder* panel = PageOrder::shared())
        panel->runModalForViewList(&document_);
}

void DocumentPages::removeCurrentPage()
{
    // A document keeps at least one page.
    if (document_.numberPages() < 2)
        return;
    const int i = document_.currentPageIndex();
    const QString message = localized("Quillo", "Really remove page %d? (Use Undo if you change your mind later)").replace(QLatin1String("%d"), QString::number(i + 1));
    if (NSRunAlertPanel(localized("Quillo", "Remove Page"), message, localized("vorlanLib", "OK"), localized("vorlanLib", "Cancel")) != NSAlertDefaultReturn)
        return;
    Ref<RemovePageChange> change = makeRef<RemovePageChange>(&document_);
    // The editor is cleared only after the user has agreed, so Cancel leaves the editing as it
    // was.
    document_.clearEditor();
    change->startChange();
    // A reference of its own, because removeAt() drops the one in the list.
    const Ref<GraphicViewGravix> page = document_.pageList_[i];
    change->noteView(page.get(), i);
    document_.pageList_.removeAt(i);
    document_.updatePageNumTexts();
    document_.goToPage(i == 0 ? 1 : i);
    change->endChange();
}

// ---- Copying and pasting whole pages

void DocumentPages::copyPage()
{
    document_.clearEditor();
    if (document_.view_)
        document_.view_->copyAll();
}

void DocumentPages::pastePage()
{
    document_.clearEditor();
    GraphicViewGravix* current = document_.currentPage();
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(current ? current->bounds() : NSMakeRect(0, 0, 612, 792));
    // The page is filled before it joins the list, so a paste that fails leaves neither a blank
    // page nor a change.
    if (!page->pasteAll())
        return;
    Ref<PastePageChange> change = makeRef<PastePageChange>(&document_);
    change->startChange();
    document_.pageList_.append(page);
    // The page has been appended by now, so its place is the new count less one.
    change->noteView(page.get(), document_.numberPages() - 1);
    document_.goToPage(document_.numberPages());
    change->endChange();
}

// ---- The slide show

void DocumentPages::animatePages()
{
    document_.clearEditor();
    document_.animatePagesWithTime(VDGetDefaultIntValue(QStringLiteral("DemoTimeInterval")));
}

// The wait between pages is a wait for the next press or key on the event queue's clock, so a click
// during the wait ends the show at once, and tests run it on fake time.
void DocumentPages::animatePagesWithTime(int seconds)
{
    const int start = document_.currentPageNumber();
    int p = start;
    const int count = document_.numberPages();
    // One change spans the whole show and holds the starting page, however many pages are shown.
    Ref<GoToPageChange> change = makeRef<GoToPageChange>(&document_, p);
    change->startChange();
    document_.tellPagesToDeselect();
    EventQueue& queue = EventQueue::shared();
    const QString mode = RunLoop::EventTrackingMode;
    // A negative time skips the loop, and the change is then disabled because the page has not
    // moved.
    while (seconds >= 0) {
        // Takes a waiting press or key off the queue without blocking; this is the loop's only way
        // out.
        if (queue.nextEvent(SlideShowStopMask, EventClock::shared().now(), mode, true))
            break;
        // Wraps round to the front: with 3 pages, starting on 2, the calls run 2, 3, 1, 2. The
        // first does nothing, as page 2 is already shown.
        if (p > count)
            p = 1;
        // The false leaves the event in the queue, so that the check at the top of the loop finds
        // it, removes it and ends the show.
        if (seconds > 0 && queue.nextEvent(SlideShowStopMask, EventClock::shared().now() + seconds, mode, false))
            continue;
        document_.goToPage(p);
        ++p;
    }
    // A show stopped on the page it started from changed nothing.
    if (document_.currentPageNumber() == start)
        change->disable();
    change->endChange();
}

// ---- Links into the document

void DocumentPages::updateAnchorsFromOldPageList(const DocumentGravix::PageList& oldList)
{
    // Moves one link along with its page: a link to page 3 looks up the third page of the old
    // list, and if that page is now at place 0 the link becomes 1. A number outside the old list,
    // or a page no longer in the document, leaves the link unchanged.
    auto follow = [&](HTMLRecord* record) {
        const int n = record->pageNumber();
        if (n < 1 || n > oldList.size())
            return;
        const int index = int(document_.pageList_.indexOf(oldList[n - 1]));
        if (index >= 0 && index != n - 1)
            record->setPageNumber(index + 1);
    };
    for (auto page = document_.pageList_.crbegin(); page != document_.pageList_.crend(); ++page) {
        const GraphicView::GraphicList& graphics = (*page)->glist();
        for (auto graphic = graphics.crbegin(); graphic != graphics.crend(); ++graphic) {
            const Ref<HTMLRecord> record = (*graphic)->htmlRecord();
            if (!record)
                continue;
            // In a text graphic the links followed are those of its chapters, not the record
            // itself, and it may have no chapter list.
            if (GraphicKinds::isKindNamed(graphic->get(), "TextGraphic")) {
                if (const QList<Ref<HTMLRecord>>* chapters = record->chapterList())
                    for (const Ref<HTMLRecord>& chapter : *chapters)
                        if (chapter->linksToThisDoc())
                            follow(chapter.get());
            } else if (record->linksToThisDoc()) {
                follow(record.get());
            }
        }
    }
}
