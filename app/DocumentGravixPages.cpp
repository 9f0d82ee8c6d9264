/*
 * Keeps the list of pages and the page on screen in step: it moves between pages, adds, copies,
 * removes and reorders them, and runs the slide show. Adding, duplicating, pasting and removing
 * alter pageList_ between startChange and endChange of a change object, which is told the page and
 * its index. Showing a page goes through goToPage, which replaces view_ and the scroll view's
 * contents. Page numbers start at 1 and list indexes at 0, so a page number used as an index means
 * the place just after that page.
 */
#include "app/AddPageChange.h"
#include "app/AppGravix.h"
#include "app/DocumentGravix.h"
#include "app/DuplicatePageChange.h"
#include "app/GoToPageChange.h"
#include "app/PageOrder.h"
#include "app/PastePageChange.h"
#include "app/RemovePageChange.h"
#include "canvas/GraphicKinds.h"
#include "canvas/TiledScrollView.h"
#include "app/ZoomMultiPageAccessory.h"
#include <algorithm>
#include "platform/appkit/Panel.h"
#include "graphics/HTMLRecord.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/EventQueue.h"
#include "platform/appkit/Presenter.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <QtDebug>

namespace {

// Presses and keys stop a slide show.
constexpr unsigned SlideShowStopMask = NSLeftMouseDownMask | NSKeyDownMask;

}

void DocumentGravix::registerPageCommands()
{
    // The names are the strings that menu items carry as their action. The lambdas capture this,
    // so they must not outlive the document.
    addAction(QStringLiteral("nextPage"), [this](Object* s) { nextPage(s); });
    addAction(QStringLiteral("previousPage"), [this](Object* s) { previousPage(s); });
    addAction(QStringLiteral("addPage"), [this](Object* s) { addPage(s); });
    addAction(QStringLiteral("duplicatePage"), [this](Object* s) { duplicatePage(s); });
    addAction(QStringLiteral("removeCurrentPage"), [this](Object* s) { removeCurrentPage(s); });
    addAction(QStringLiteral("reorderPages"), [this](Object* s) { reorderPages(s); });
    addAction(QStringLiteral("animatePages"), [this](Object* s) { animatePages(s); });
    addAction(QStringLiteral("insertPageNum"), [this](Object* s) { insertPageNum(s); });
    addAction(QStringLiteral("copyPage"), [this](Object* s) { copyPage(s); });
    addAction(QStringLiteral("pastePage"), [this](Object* s) { pastePage(s); });
}

// ---- The page list and the page shown

int DocumentGravix::currentPageNumber() const
{
    // During an HTML export the number comes from currentHTMLPage_, which need not be the page
    // held in view_.
    if (auto* app = dynamic_cast<AppGravix*>(NSApp); app && app->isExportingHTML())
        return currentHTMLPage_;
    return currentPageIndex() + 1;
}

void DocumentGravix::setPageList(const PageList& pages)
{
    // The old list is copied before it is replaced, because links hold page numbers and only the
    // old order tells which page a number meant.
    const PageList oldList = pageList_;
    pageList_ = pages;
    updatePages();
    updatePageNumTexts();
    updateAnchorsFromOldPageList(oldList);
}

void DocumentGravix::updatePages()
{
    if (TiledScrollView* scroll = tiledScrollView())
        if (auto* accessory = dynamic_cast<ZoomMultiPageAccessory*>(scroll->zoomAccessory()))
            accessory->updateButtons();
}

void DocumentGravix::setSelectedGraphicName(const QString& name)
{
    if (TiledScrollView* scroll = tiledScrollView())
        if (auto* accessory = dynamic_cast<ZoomMultiPageAccessory*>(scroll->zoomAccessory()))
            accessory->setSelectedGraphicName(name);
}

void DocumentGravix::fitWindowToPage(GraphicViewGravix* page)
{
    if (!window_)
        return;
    // The wanted size is cut to the screen in each direction separately, so a tall narrow page
    // keeps its width and loses only height.
    const NSSize wanted = getContentSize(page, scrollView_.get());
    const NSRect screen = mainScreenFrame();
    if (NSIsEmptyRect(screen))
        return;
    window_->setContentSize({std::min(wanted.width, screen.size.width), std::min(wanted.height, screen.size.height)});
}

void DocumentGravix::goToPage(int n)
{
    // A number outside 1 to numberPages() and the page already shown are both ignored. nextPage
    // and previousPage rely on this at the ends of the document. The test compares pages, not
    // numbers, so after a removal the page that took over the same number is still shown.
    if (n < 1 || n > numberPages() || pageList_[n - 1].get() == view_.get())
        return;
    // Read before view_ is replaced, so that the new page opens at the zoom of the page being
    // left.
    const float zoom = view_ ? view_->zoom() : 1;
    TiledScrollView* scroll = tiledScrollView();
    if (scroll)
        scroll->updateRulers(nullptr);
    view_ = pageList_[n - 1];
    // Drawing to the screen is held back until the new page is in place, scrolled and clean. The
    // enableFlushWindow below must balance this call, so no return may come between them.
    if (window_)
        window_->disableFlushWindow();
    {
        // Showing the page at the zoom of the page before is not an edit of its own.
        ChangeManager::DisabledScope noRecords(this);
        view_->setZoom(zoom);
    }
    if (scroll)
        scroll->setDocumentView(Ref<View>(view_.get()));
    scrollToTop();
    view_->cleanUpDirt();
    view_->recacheSelection();
    updatePages();
    if (window_) {
        window_->enableFlushWindow();
        window_->flushWindow();
        window_->makeFirstResponder(view_.get());
    }
    dirty();
    updateInspector();
    NotificationCenter::defaultCenter().postNotificationName(PageChangedNotification, this);
}

void DocumentGravix::setCurrentPageNumber(int n)
{
    // Unlike nextPage and previousPage, this records nothing when the number is already the
    // current one.
    if (n != currentPageNumber())
        setCurrentPageNumberRecorded(n);
}

void DocumentGravix::nextPage(Object*)
{
    setCurrentPageNumberRecorded(currentPageNumber() + 1);
}

void DocumentGravix::previousPage(Object*)
{
    setCurrentPageNumberRecorded(currentPageNumber() - 1);
}

// Next and previous record a change even at either end, where the page stays.
void DocumentGravix::setCurrentPageNumberRecorded(int n)
{
    // Editing ends before the change starts, so that what the editor leaves behind is not mixed
    // into the page switch. The change is given the number of the page being left, which is gone
    // once goToPage has run.
    clearEditor();
    Ref<GoToPageChange> change = makeRef<GoToPageChange>(this, currentPageNumber());
    change->startChange();
    goToPage(n);
    dirty();
    change->endChange();
}

// Inserts and shows a page without starting a change object, unlike addAPage.
void DocumentGravix::addView(GraphicViewGravix* page, int index)
{
    pageList_.insert(std::clamp(index, 0, numberPages()), Ref<GraphicViewGravix>(page));
    updatePageNumTexts();
    goToPage(index + 1);
}

// Drops a page and shows the one before it, again without a change object. The page before index 2
// has number 2, so the index serves directly as the number; index 0 has no page before it and page
// 1 is shown.
void DocumentGravix::removeView(GraphicViewGravix* page, int index)
{
    pageList_.removeAll(Ref<GraphicViewGravix>(page));
    updatePageNumTexts();
    goToPage(index == 0 ? 1 : index);
}

void DocumentGravix::tellPagesToDeselect()
{
    for (const Ref<GraphicViewGravix>& page : pageList_)
        page->deselectAll();
}

// ---- Titles

QString DocumentGravix::titleForPage(int index) const
{
    if (index < 0 || index >= numberPages() || pageList_[index]->pageTitle().isEmpty())
        return QString();
    // Only pages before this one are compared, so the first page with a title keeps it plain and
    // later ones get a suffix.
    return firstUnique(pageList_[index]->pageTitle(), pageList_, index);
}

QString DocumentGravix::stringForHits(const QString& title, int hits)
{
    // The first hit gives the suffix 2, as the page that already has the title counts as the
    // first: "Plan" with one hit becomes "Plan-2".
    return QStringLiteral("%1-%2").arg(title).arg(hits + 1);
}

// Walks once through the first n pages and raises the suffix whenever a page has the current
// candidate as its title. With pages "Plan" and "Plan-2", title "Plan" and n 2, the candidate goes
// from "Plan" to "Plan-2" to "Plan-3", which is returned.
QString DocumentGravix::firstUnique(const QString& title, const PageList& pages, int n)
{
    if (n <= 0 || pages.isEmpty())
        return title;
    QString candidate = title;
    int hits = 0;
    const int last = std::min(n, int(pages.size()));
    for (int i = 0; i < last; ++i)
        if (pages[i]->pageTitle() == candidate)
            candidate = stringForHits(title, ++hits);
    return hits == 0 ? title : stringForHits(title, hits);
}

// ---- Adding, duplicating and removing

void DocumentGravix::addPage(Object*)
{
    const int n = currentPageNumber();
    clearEditor();
    // On the last page appending and inserting come to the same thing, so no question is asked.
    if (n == numberPages()) {
        addAPage(-1);
        goToPage(numberPages());
    } else {
        const int answer = NSRunAlertPanel(localized("Quillo", "Add Page"), localized("Quillo", "Append a new page at the end of the document, or insert it after current page?"),
                                           localized("Quillo", "Append"), localized("Quillo", "Insert"), localized("vorlanLib", "Cancel"));
        if (answer == NSAlertDefaultReturn) {
            addAPage(-1);
            goToPage(numberPages());
        } else if (answer == NSAlertAlternateReturn) {
            // The current page's number is the index just after it: from page 2 the new page goes
            // in at index 2 and is shown as page 3.
            addAPage(n);
            goToPage(n + 1);
        } else {
            return;
        }
    }
    addMarkersToNewPages();
}

// Adds one blank page, sized like the current one, without showing it; the callers do that. A
// negative index or one past the end appends. At MaxPages nothing is added and no change is
// recorded.
void DocumentGravix::addAPage(int index)
{
    if (numberPages() >= MaxPages)
        return;
    Ref<AddPageChange> change = makeRef<AddPageChange>(this);
    change->startChange();
    GraphicViewGravix* current = currentPage();
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(current ? current->bounds() : NSMakeRect(0, 0, 612, 792));
    const int position = index < 0 || index > numberPages() ? numberPages() : index;
    pageList_.insert(position, page);
    change->noteView(page.get(), position);
    change->endChange();
    updatePages();
    updatePageNumTexts();
}

void DocumentGravix::addPages(int count)
{
    // The count is cut to the room left under MaxPages before the loop, so the number computed
    // below is that of the first new page: 3 pages and 2 more make 5, and 5 - 2 + 1 shows page 4.
    count = std::min(count, MaxPages - numberPages());
    if (count <= 0)
        return;
    for (int i = 0; i < count; ++i)
        addAPage(-1);
    goToPage(numberPages() - count + 1);
    addMarkersToNewPages();
}

void DocumentGravix::duplicatePage(Object*)
{
    duplicatePages(1);
}

void DocumentGravix::duplicatePages(int count)
{
    count = std::min(count, MaxPages - numberPages());
    if (count <= 0 || !view_)
        return;
    // The page is archived once and each copy is decoded from the same bytes, so the copies share
    // no graphics with the original or with each other.
    const QByteArray archive = Archiver::archivedDataWithRootObject(view_.get());
    const int n = currentPageNumber();
    clearEditor();
    // Copies go in one after another behind the original. From page 2, three copies take indexes
    // 2, 3 and 4, and the last is shown as page 5.
    for (int i = 0; i < count; ++i)
        duplicateAPage(archive, n + i);
    goToPage(n + count);
}

void DocumentGravix::duplicateAPage(const QByteArray& archive, int index)
{
    Ref<GraphicViewGravix> copy;
    // A page that does not decode is reported in the log and leaves copy empty, so the function
    // returns before any change is started.
    try {
        Unarchiver coder(archive);
        copy = coder.decodeObjectOfClass<GraphicViewGravix>();
    } catch (const Exception& e) {
        qWarning().noquote() << "The page does not copy:" << e.reason();
    }
    if (!copy || numberPages() >= MaxPages)
        return;
    Ref<DuplicatePageChange> change = makeRef<DuplicatePageChange>(this);
    // The copy gets its title before it enters the list, so it is not compared with itself. The
    // original stands before index, so a titled copy gets a suffix, and a second copy also counts
    // past the first.
    afterDuplication(copy.get(), index);
    change->startChange();
    const int position = std::clamp(index, 0, numberPages());
    pageList_.insert(position, copy);
    change->noteView(copy.get(), position);
    change->endChange();
    updatePages();
    updatePageNumTexts();
}

void DocumentGravix::afterDuplication(GraphicViewGravix* page, int index)
{
    const QString title = page->pageTitle();
    if (title.isEmpty())
        return;
    const QString unique = firstUnique(title, pageList_, index);
    if (unique != title)
        page->setPageTitle(unique);
}

void DocumentGravix::reorderPages(Object*)
{
    clearEditor();
    if (PageOrder* panel = PageOrder::shared())
        panel->runModalForViewList(this);
}

void DocumentGravix::removeCurrentPage(Object*)
{
    // The last remaining page cannot be removed, so goToPage below still finds a page to show.
    if (numberPages() < 2)
        return;
    const int i = currentPageIndex();
    const QString message = localized("Quillo", "Really remove page %d? (Use Undo if you change your mind later)").replace(QLatin1String("%d"), QString::number(i + 1));
    if (NSRunAlertPanel(localized("Quillo", "Remove Page"), message, localized("vorlanLib", "OK"), localized("vorlanLib", "Cancel")) != NSAlertDefaultReturn)
        return;
    Ref<RemovePageChange> change = makeRef<RemovePageChange>(this);
    clearEditor();
    change->startChange();
    // This reference keeps the page alive after the list lets go of it.
    const Ref<GraphicViewGravix> page = pageList_[i];
    change->noteView(page.get(), i);
    pageList_.removeAt(i);
    updatePageNumTexts();
    goToPage(i == 0 ? 1 : i);
    change->endChange();
}

// ---- Copying and pasting whole pages

void DocumentGravix::copyPage(Object*)
{
    clearEditor();
    if (view_)
        view_->copyAll();
}

void DocumentGravix::pastePage(Object*)
{
    clearEditor();
    GraphicViewGravix* current = currentPage();
    Ref<GraphicViewGravix> page = makeRef<GraphicViewGravix>(current ? current->bounds() : NSMakeRect(0, 0, 612, 792));
    // The paste fills a page that is not yet in the list. If it brings nothing, the page is
    // dropped and neither list nor undo is touched.
    if (!page->pasteAll())
        return;
    Ref<PastePageChange> change = makeRef<PastePageChange>(this);
    change->startChange();
    pageList_.append(page);
    change->noteView(page.get(), numberPages() - 1);
    goToPage(numberPages());
    change->endChange();
}

// ---- The slide show

void DocumentGravix::animatePages(Object*)
{
    clearEditor();
    animatePagesWithTime(VDGetDefaultIntValue(QStringLiteral("DemoTimeInterval")));
}

// The wait between pages is a wait for the next press or key on the event queue's clock, so a click
// during the wait ends the show at once, and tests run it on fake time.
void DocumentGravix::animatePagesWithTime(int seconds)
{
    // The show starts on the current page, so the first round switches nothing and later rounds
    // move on, going back to page 1 after the last. A negative time skips the loop; zero turns
    // pages without waiting.
    int p = currentPageNumber();
    const int count = numberPages();
    Ref<GoToPageChange> change = makeRef<GoToPageChange>(this, p);
    change->startChange();
    tellPagesToDeselect();
    EventQueue& queue = EventQueue::shared();
    const QString mode = RunLoop::EventTrackingMode;
    while (seconds >= 0) {
        if (queue.nextEvent(SlideShowStopMask, EventClock::shared().now(), mode, true))
            break;
        if (p > count)
            p = 1;
        // This wait leaves the event in the queue. The continue goes back to the poll at the top,
        // which removes the event and ends the show, so the press that stops it does nothing else.
        if (seconds > 0 && queue.nextEvent(SlideShowStopMask, EventClock::shared().now() + seconds, mode, false))
            continue;
        goToPage(p);
        ++p;
    }
    change->endChange();
}

// ---- Links into the document

void DocumentGravix::updateAnchorsFromOldPageList(const PageList& oldList)
{
    // Points a link at its page's new place. If pages A, B, C become C, A, B, a link to page 1
    // meant A, now at index 1, and becomes 2. Numbers outside the old list and links to pages no
    // longer present are left alone.
    auto follow = [&](HTMLRecord* record) {
        const int n = record->pageNumber();
        if (n < 1 || n > oldList.size())
            return;
        const int index = int(pageList_.indexOf(oldList[n - 1]));
        if (index >= 0 && index != n - 1)
            record->setPageNumber(index + 1);
    };
    for (auto page = pageList_.crbegin(); page != pageList_.crend(); ++page) {
        const GraphicView::GraphicList& graphics = (*page)->glist();
        for (auto graphic = graphics.crbegin(); graphic != graphics.crend(); ++graphic) {
            const Ref<HTMLRecord> record = (*graphic)->htmlRecord();
            if (!record)
                continue;
            // For a text graphic the links are in the records of its chapters, so those are
            // followed instead of the graphic's own record.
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
