/*
 * Drives a document window of several pages through its own operations, its menu and its page
 * controls, and checks the pages left, the page shown, the undo steps and the page changes
 * announced. The fixture counts announcements through an observer, and usePages gives a test known
 * pages with an empty undo history and a zero count. Alerts are answered by a scripted presenter,
 * so a test sets the answer before the call that asks. Page numbers count from 1, while indexes
 * into the page list count from 0.
 */
#include "DocumentTestSupport.h"
#include "MainMenuFixture.h"
#include "app/pages/ZoomMultiPageAccessory.h"
#include "platform/appkit/views/WidgetView.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "graphics/HTMLRecord.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "tests/support/ScriptedEvents.h"
#include <QLabel>
#include <QLayout>

namespace {

// A document window of several pages, each titled, with the page changes it announces counted.
class DocumentPages : public MainMenuFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the page and the observer below are taken from the
        // document it provides.
        MainMenuFixture::SetUp();
        // The reference keeps this page alive whatever a test does to the document's page list.
        first = Ref<GraphicViewGravix>(document->currentPage());
        observer = NotificationCenter::defaultCenter().addObserver(DocumentGravix::PageChangedNotification, document.get(),
                                                                   [this](const Notification&) { ++pageChanges; });
    }
    void TearDown() override
    {
        // The callback writes to a member of this fixture, so it is removed before the base takes
        // down the document.
        NotificationCenter::defaultCenter().removeObserver(observer);
        MainMenuFixture::TearDown();
    }

    // The document holds pages with these titles and shows page `current` (1-based).
    void usePages(const QStringList& titles, int current)
    {
        // The page the window shows stays the first one.
        DocumentGravix::PageList pages;
        for (const QString& title : titles) {
            // The first title goes to the existing page; each further one gets a new page of the
            // same bounds.
            Ref<GraphicViewGravix> page = pages.isEmpty() ? Ref<GraphicViewGravix>(first) : makeRef<GraphicViewGravix>(first->bounds());
            page->setPageTitle(title);
            pages.append(page);
        }
        // Shows the first page before the lists are exchanged, so the window's page is also in the
        // new list. indexOf counts from 0 and goToPage from 1, hence the added 1.
        document->goToPage(document->pageList().indexOf(first) + 1);
        document->setPageList(pages, 0);
        document->goToPage(current);
        // Comes after the page moves so that they leave nothing to undo. Tests rely on this when
        // they expect canUndo to be false or exactly one done change.
        document->reset();
        // Cleared last, because the moves above may have been announced and counted.
        pageChanges = 0;
    }
    QStringList titles() const
    {
        QStringList list;
        for (const Ref<GraphicViewGravix>& page : document->pageList())
            list.append(page->pageTitle());
        return list;
    }
    QString shownTitle() const { return document->currentPage()->pageTitle(); }
    ZoomMultiPageAccessory* accessory() const
    {
        // Answers null when the scroll view or its accessory is of another class.
        auto* scroll = dynamic_cast<TiledScrollView*>(document->scrollView());
        return scroll ? dynamic_cast<ZoomMultiPageAccessory*>(scroll->zoomAccessory()) : nullptr;
    }
    // Needs at least one question to have been asked, as back() of an empty list is undefined.
    const ScriptedPresenter::Question& lastQuestion() const { return presenter.questions().back(); }

    Ref<GraphicViewGravix> first;
    int observer = 0;
    int pageChanges = 0;
};

TEST_F(DocumentPages, DuplicatingGivesTheCopyAUniqueTitleAfterTheCurrentPageAndUndoRemovesIt)
{
    // The current page is the second "Intro", so the copy goes to place 3. "Intro" is taken by the
    // pages before it, which makes the title "Intro-2".
    usePages({"Intro", "Intro", "End"}, 2);
    document->duplicatePage();
    EXPECT_EQ(titles(), QStringList({"Intro", "Intro", "Intro-2", "End"}));
    EXPECT_EQ(document->currentPageNumber(), 3);
    // The scroll view must hold the new page as well; a changed page number alone would not show
    // that.
    EXPECT_EQ(document->view(), document->scrollView() ? dynamic_cast<TiledScrollView*>(document->scrollView())->documentView() : nullptr);
    EXPECT_EQ(pageChanges, 1);

    document->undoChange();
    EXPECT_EQ(titles(), QStringList({"Intro", "Intro", "End"}));
    // Undo removes the copy and also goes back to the page that was shown before it.
    EXPECT_EQ(document->currentPageNumber(), 2);
    document->redoChange();
    EXPECT_EQ(titles(), QStringList({"Intro", "Intro", "Intro-2", "End"}));
    EXPECT_EQ(shownTitle(), "Intro-2");
}

// The page controls name the selection that Delete's undo and redo, and Paste, leave behind.
TEST_F(DocumentPages, ThePageControlsNameTheSelectionAfterUndoRedoAndPaste)
{
    Ref<Graphic> shape = addRectangle(100);
    ASSERT_TRUE(page->tryToPerform(QStringLiteral("delete"), nullptr));
    EXPECT_EQ(accessory()->graphicName(), QStringLiteral("Nothing Selected"));
    document->undoChange();
    // The same graphic object must return, selected, and not an equal copy of it.
    ASSERT_EQ(page->selectionPointers(), QList<Graphic*>{shape.get()});
    EXPECT_EQ(accessory()->graphicName(), shape->graphicName()) << "undone";
    document->redoChange();
    EXPECT_EQ(accessory()->graphicName(), QStringLiteral("Nothing Selected")) << "redone";

    Ref<Graphic> other = addRectangle(300);
    page->copy();
    // Clears the selection and refreshes the controls, so that a name seen after the paste can
    // only come from the paste.
    page->deselectAll();
    page->updateInspector();
    ASSERT_EQ(accessory()->graphicName(), QStringLiteral("Nothing Selected"));
    page->paste();
    ASSERT_EQ(page->selectionPointers().size(), 1);
    EXPECT_EQ(accessory()->graphicName(), page->selectionPointers().first()->graphicName()) << "pasted";
}

TEST_F(DocumentPages, UniqueTitlesCountTheEarlierPagesThatTakeEachCandidate)
{
    // The results fit one walk through the earlier pages in which each match raises the number.
    // For "A", the titles "A", "A-2" give "A-3": the first makes the candidate "A-2" and the
    // second takes that too. In the order "A-2", "A" the candidate becomes "A-2" at the last page
    // and stays so.
    struct Case {
        QStringList earlier;
        QString title;
        QString unique;
    } cases[] = {
        {{"Intro", "Intro"}, "Intro", "Intro-2"},
        {{"A", "A-2"}, "A", "A-3"},
        {{"A-2", "A"}, "A", "A-2"},
        {{"B"}, "A", "A"},
        {{}, "A", "A"},
    };
    for (const Case& c : cases) {
        DocumentGravix::PageList pages;
        for (const QString& title : c.earlier) {
            pages.append(makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 10, 10)));
            pages.back()->setPageTitle(title);
        }
        EXPECT_EQ(DocumentGravix::firstUnique(c.title, pages, int(pages.size())), c.unique) << c.earlier.join(',').toStdString();
    }
}

TEST_F(DocumentPages, RemovingAPageShowsTheOneBeforeAndUndoPutsItBackAndShowsIt)
{
    // Removing page 3 of three shows page 2. Page 1 has none before it, so the number stays 1 and
    // the next page, "B", is shown.
    struct Case {
        int current;
        int shownAfter;
        QStringList left;
    } cases[] = {{1, 1, {"B", "C"}}, {3, 2, {"A", "B"}}, {2, 1, {"A", "C"}}};
    for (const Case& c : cases) {
        usePages({"A", "B", "C"}, c.current);
        const QString removed = shownTitle();
        // The answer is set before the call, because removeCurrentPage asks its question while it
        // runs.
        presenter.answerAlert(NSAlertDefaultReturn);
        document->removeCurrentPage();
        EXPECT_EQ(lastQuestion().title, "Remove Page");
        EXPECT_EQ(lastQuestion().message, QStringLiteral("Really remove page %1? (Use Undo if you change your mind later)").arg(c.current));
        EXPECT_EQ(titles(), c.left);
        EXPECT_EQ(document->currentPageNumber(), c.shownAfter);
        // One announcement is expected for page 1 too: its number does not change, but another
        // page is shown.
        EXPECT_EQ(pageChanges, 1);

        document->undoChange();
        EXPECT_EQ(titles(), QStringList({"A", "B", "C"}));
        EXPECT_EQ(shownTitle(), removed);
    }
    // With the alternate answer the page stays, and no change may be recorded that undo would then
    // offer.
    usePages({"A", "B"}, 1);
    presenter.answerAlert(NSAlertAlternateReturn);
    document->removeCurrentPage();
    EXPECT_EQ(titles(), QStringList({"A", "B"}));
    EXPECT_FALSE(document->canUndo());
}

TEST_F(DocumentPages, AddPageAppendsOnTheLastPageAndElsewhereAsksWhereToPutIt)
{
    // Page 2 is the last page, so the new one is appended without a question and has no title.
    usePages({"A", "B"}, 2);
    document->addPage();
    EXPECT_TRUE(presenter.questions().empty());
    EXPECT_EQ(titles(), QStringList({"A", "B", ""}));
    EXPECT_EQ(document->currentPageNumber(), 3);

    document->goToPage(1);
    // The default, alternate and other answers match the buttons Append, Insert and Cancel in that
    // order. Insert on page 1 puts the new page at place 2 and shows it.
    presenter.answerAlert(NSAlertAlternateReturn);
    document->addPage();
    EXPECT_EQ(lastQuestion().title, "Add Page");
    EXPECT_EQ(lastQuestion().buttons, QStringList({"Append", "Insert", "Cancel"}));
    EXPECT_EQ(titles(), QStringList({"A", "", "B", ""}));
    EXPECT_EQ(document->currentPageNumber(), 2);

    // Cancel leaves the four pages as they are.
    presenter.answerAlert(NSAlertOtherReturn);
    document->addPage();
    EXPECT_EQ(document->numberPages(), 4);

    presenter.answerAlert(NSAlertDefaultReturn);
    document->addPage();
    EXPECT_EQ(document->numberPages(), 5);
    EXPECT_EQ(document->currentPageNumber(), 5);
    document->undoChange();
    EXPECT_EQ(document->numberPages(), 4);
}

TEST_F(DocumentPages, PageChangesAreAnnouncedOnlyWhenAnotherPageIsShown)
{
    usePages({"A", "B", "C"}, 1);
    // Page 1 is already shown, and 0 and 4 lie outside the three pages, so none of these calls
    // counts.
    document->goToPage(1);
    document->goToPage(0);
    document->goToPage(4);
    EXPECT_EQ(pageChanges, 0);
    document->goToPage(3);
    // The first call moves from page 3 to 2 and the second asks for the page already shown. With
    // the move to page 3 before them that makes two announcements.
    document->setCurrentPageNumber(2);
    document->setCurrentPageNumber(2);
    EXPECT_EQ(pageChanges, 2);
    EXPECT_TRUE(document->isDirty());
}

TEST_F(DocumentPages, NextAndPreviousRecordAChangeEvenAtEitherEnd)
{
    usePages({"A", "B"}, 2);
    // There is no page after 2, so the number stays, yet the step is recorded as a done change.
    document->nextPage();
    EXPECT_EQ(document->currentPageNumber(), 2);
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
    document->previousPage();
    EXPECT_EQ(document->currentPageNumber(), 1);
    // Undoes the step back alone, so page 2 is shown again and the earlier change at the end stays
    // done.
    document->undoChange();
    EXPECT_EQ(document->currentPageNumber(), 2);
    document->redoChange();
    EXPECT_EQ(document->currentPageNumber(), 1);
}

TEST_F(DocumentPages, LinksIntoTheDocumentFollowTheirPageToItsNewPlace)
{
    usePages({"A", "B", "C", "D"}, 1);
    // Keeps the first order, so that the pages can still be named by their old places after the
    // list is rearranged.
    const DocumentGravix::PageList old = document->pageList();
    // Puts a shape on page "A" whose link names a page number. The flag local tells whether that
    // number means a page of this document.
    auto linkTo = [&](int pageNumber, bool local) {
        Ref<Graphic> shape = doctest::rectangle(10, 10, 20, 20);
        shape->setHtmlRecord(makeRef<HTMLRecord>(QString(), QString(), local, pageNumber, QString(), QString()));
        old[0]->insertGraphic(shape.get());
        return shape->htmlRecord();
    };
    const Ref<HTMLRecord> toB = linkTo(2, true);
    const Ref<HTMLRecord> toA = linkTo(1, true);
    const Ref<HTMLRecord> outside = linkTo(9, true);
    const Ref<HTMLRecord> elsewhere = linkTo(2, false);
    // The new order is A, C, D, B. The link to "B" must follow it from 2 to 4 and the link to "A"
    // stays at 1. There is no page 9 to follow, and the link that is not local keeps its 2
    // although page 2 has moved.
    document->setPageList({old[0], old[2], old[3], old[1]});
    EXPECT_EQ(toB->pageNumber(), 4);
    EXPECT_EQ(toA->pageNumber(), 1);
    EXPECT_EQ(outside->pageNumber(), 9);
    EXPECT_EQ(elsewhere->pageNumber(), 2);
}

TEST_F(DocumentPages, TheSlideShowRunsUntilAKeyAndOneUndoReturnsToItsFirstPage)
{
    usePages({"A", "B", "C", "D"}, 3);
    QStringList shown;
    // The show runs inside animatePagesWithTime, so the test can act only from this observer. At
    // the sixth page it posts a key event, which ends the show.
    const int watcher = NotificationCenter::defaultCenter().addObserver(DocumentGravix::PageChangedNotification, document.get(), [&](const Notification&) {
        shown.append(shownTitle());
        if (shown.size() == 6)
            app->postEvent(Event::keyEventWithType(NSKeyDown, {}, 0, EventClock::shared().now(), document->window()->windowNumber(), "x", "x"), false);
    });
    document->animatePagesWithTime(0);
    // The observer refers to the local list, so it must be gone before the test returns.
    NotificationCenter::defaultCenter().removeObserver(watcher);
    // From page 3 the show goes on to "D" and then starts over at "A". After six changes a single
    // change is recorded, and undoing it returns to "C".
    EXPECT_EQ(shown, QStringList({"D", "A", "B", "C", "D", "A"}));
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
    document->undoChange();
    EXPECT_EQ(shownTitle(), "C");
}

TEST_F(DocumentPages, TheSlideShowShowsEachPageForTheIntervalOnTheEventClock)
{
    usePages({"A", "B", "C", "D"}, 3);
    ScriptedEvents events(ScriptedEvents::KeepClockAndQueue);
    const double start = EventClock::shared().now();
    // The click is stamped 9 seconds after the start, between the change to "B" at 8 and the next
    // one, which would come at 10.
    events.script.mouse(NSLeftMouseDown, document->window()->windowNumber(), NSMakePoint(5, 5), start + 9);
    QList<QPair<QString, double>> shown;
    const int watcher = NotificationCenter::defaultCenter().addObserver(DocumentGravix::PageChangedNotification, document.get(),
                                                                        [&](const Notification&) { shown.append({shownTitle(), EventClock::shared().now() - start}); });
    // Sets the interval to 2 seconds, which is the distance between the times expected below.
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("2"), QStringLiteral("DemoTimeInterval"));
    document->animatePages();
    NotificationCenter::defaultCenter().removeObserver(watcher);
    // Page 3 stays for the first two seconds; the click during the fifth wait ends the show.
    const QList<QPair<QString, double>> expected = {{"D", 4}, {"A", 6}, {"B", 8}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shownTitle(), "B");
}

TEST_F(DocumentPages, ThePageMenuStepsThroughPagesByKeyAndFollowsTheDocument)
{
    usePages({"A", "B", "C"}, 1);
    EXPECT_FALSE(enabled("previousPage"));
    EXPECT_TRUE(enabled("nextPage"));
    EXPECT_TRUE(enabled("removeCurrentPage"));
    EXPECT_TRUE(enabled("animatePages"));
    // Page Down is a function key, so its event carries the function key flag beside Command. Two
    // presses lead from page 1 to 3, where the item for the next page goes off.
    press(QString(QChar(NSPageDownFunctionKey)), NSCommandKeyMask | NSFunctionKeyMask);
    press(QString(QChar(NSPageDownFunctionKey)), NSCommandKeyMask | NSFunctionKeyMask);
    EXPECT_EQ(document->currentPageNumber(), 3);
    EXPECT_FALSE(enabled("nextPage"));
    press(QString(QChar(NSPageUpFunctionKey)), NSCommandKeyMask | NSFunctionKeyMask);
    EXPECT_EQ(document->currentPageNumber(), 2);

    // With a single page there is nothing to step to, remove down to or animate, but adding and
    // duplicating remain possible.
    usePages({"A"}, 1);
    for (const char* action : {"previousPage", "nextPage", "removeCurrentPage", "animatePages"})
        EXPECT_FALSE(enabled(action)) << action;
    EXPECT_TRUE(enabled("addPage"));
    EXPECT_TRUE(enabled("duplicatePage"));
}

TEST_F(DocumentPages, ThePageControlsShowThePageAndOfferToAddPagesPastTheLast)
{
    ZoomMultiPageAccessory* controls = accessory();
    ASSERT_TRUE(controls);
    usePages({"A", "B", "C", "D", "E"}, 1);
    EXPECT_EQ(controls->pageNumberText(), "1");
    EXPECT_EQ(controls->totalPagesText(), "5");
    EXPECT_FALSE(controls->previousEnabled());
    EXPECT_TRUE(controls->nextEnabled());

    controls->incrementPage();
    EXPECT_EQ(document->currentPageNumber(), 2);
    EXPECT_TRUE(controls->previousEnabled());
    // The typed number is applied when editing ends with Return, which moves the document to page
    // 5.
    controls->setPageNumberText("5");
    controls->pageFieldDidEndEditing(ZoomScrollerAccessory::TextMovementReturn);
    EXPECT_EQ(document->currentPageNumber(), 5);
    EXPECT_FALSE(controls->nextEnabled());

    // Page 7 is two past the last of five, so two pages are offered. The default answer adds empty
    // ones and shows the first of them, page 6.
    controls->setPageNumberText("7");
    presenter.answerAlert(NSAlertDefaultReturn);
    controls->goDirectlyToPage();
    EXPECT_EQ(lastQuestion().title, "Page Range");
    EXPECT_EQ(lastQuestion().message, "There is no page 7 - add or duplicate 2 extra pages?");
    EXPECT_EQ(lastQuestion().buttons, QStringList({"Add", "Duplicate", "Cancel"}));
    EXPECT_EQ(titles(), QStringList({"A", "B", "C", "D", "E", "", ""}));
    EXPECT_EQ(document->currentPageNumber(), 6);
    EXPECT_EQ(controls->totalPagesText(), "7");

    // The alternate answer duplicates instead: seven pages become nine, and page 8, the first
    // copy, is shown.
    controls->setPageNumberText("9");
    presenter.answerAlert(NSAlertAlternateReturn);
    controls->goDirectlyToPage();
    EXPECT_EQ(document->numberPages(), 9);
    EXPECT_EQ(document->currentPageNumber(), 8);

    // After Cancel the field returns to the number of the page shown, so the refused 20 does not
    // stay in it.
    controls->setPageNumberText("20");
    presenter.answerAlert(NSAlertOtherReturn);
    controls->goDirectlyToPage();
    EXPECT_EQ(document->numberPages(), 9);
    EXPECT_EQ(controls->pageNumberText(), "8");
    // A number outside the document is brought to the nearest page: with nine pages 12 becomes 9
    // and -3 becomes 1.
    EXPECT_EQ(controls->validatedPageNumber(12), 9);
    EXPECT_EQ(controls->validatedPageNumber(-3), 1);
}

TEST_F(DocumentPages, APageNumberPastTheDocumentsLimitIsRefusedWithAnAlert)
{
    ZoomMultiPageAccessory* controls = accessory();
    ASSERT_TRUE(controls);
    usePages({"A", "B", "C"}, 2);
    // The count before the loop lets the test show that each refused number raises one alert, and
    // no offer to add pages beside it.
    const int asked = int(presenter.questions().size());
    // One number lies far past the limit and the other just one past it, so the exact boundary is
    // tested too.
    for (const char* typed : {"2000000000", "10001"}) {
        controls->setPageNumberText(QLatin1String(typed));
        presenter.answerAlert(NSAlertDefaultReturn);
        controls->goDirectlyToPage();
        EXPECT_EQ(lastQuestion().title, "Page Range") << typed;
        EXPECT_EQ(lastQuestion().message, "A document holds at most 10000 pages.");
        EXPECT_EQ(lastQuestion().buttons.first(), "OK");
        EXPECT_EQ(document->numberPages(), 3) << typed;
        EXPECT_EQ(controls->pageNumberText(), "2");
    }
    EXPECT_EQ(int(presenter.questions().size()), asked + 2);

    DocumentGravix::PageList pages = document->pageList();
    // Small pages, so that the many pages cost little.
    while (pages.size() < DocumentGravix::MaxPages - 2)
        pages.append(makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 1, 1)));
    // Leaves room for two more pages. The request for two billion must fill those two and stop,
    // and duplicating at the limit must add none.
    document->setPageList(pages, 0);
    document->addPages(2000000000);
    EXPECT_EQ(document->numberPages(), DocumentGravix::MaxPages) << "adding stops at the limit";
    document->duplicatePages(5);
    EXPECT_EQ(document->numberPages(), DocumentGravix::MaxPages);
}


}

namespace {

// The page controls are as wide as the longest names of a selection and the largest page count, in
// their own font: no label is cut ("Nothing Selec").
TEST_F(DocumentPages, ThePageControlsShowTheSelectionsNameWhole)
{
    ZoomMultiPageAccessory* controls = accessory();
    ASSERT_TRUE(controls);
    QWidget* widgets = nullptr; // the page controls' row, beside the zoom pop-up
    // Looks for the one host whose widget has a layout, which tells the row of controls from the
    // other subviews.
    for (const Ref<View>& view : controls->accessoryView()->subviews())
        if (auto* host = dynamic_cast<WidgetView*>(view.get()); host && host->widget() && host->widget()->layout())
            widgets = host->widget();
    ASSERT_TRUE(widgets);
    // Has the layout place the labels now, since the widths read below would otherwise not be up
    // to date.
    widgets->layout()->activate();
    for (const char* name : {"Nothing Selected", "Multiple Selection"}) {
        // The name is set after the layout has run and no new layout is asked for, so the label
        // must already have been wide enough for it.
        controls->setSelectedGraphicName(QLatin1String(name));
        QLabel* shown = nullptr;
        for (QLabel* label : widgets->findChildren<QLabel*>())
            if (label->text() == QLatin1String(name))
                shown = label;
        ASSERT_TRUE(shown) << name;
        EXPECT_GE(shown->width(), shown->fontMetrics().horizontalAdvance(shown->text())) << name;
    }
}

TEST_F(DocumentPages, AnchorsForPageAnswerThePagesAnchorsFromOneAndNoneOutOfRange)
{
    usePages({"A", "B"}, 1);
    Ref<Graphic> shape = Graphic::make<Rectangle>();
    shape->setBounds(NSMakeRect(10, 10, 20, 20));
    Ref<HTMLRecord> record = makeRef<HTMLRecord>();
    record->setSourceAnchor(QStringLiteral("top"));
    shape->setHtmlRecord(record);
    // Index 1 is page 2, the page for which the anchor is expected; page 1 has none.
    document->pageList()[1]->insertGraphic(shape.get());
    EXPECT_EQ(document->anchorsForPage(2), QStringList{QStringLiteral("top")});
    EXPECT_TRUE(document->anchorsForPage(1).isEmpty());
    // 0 lies just before the first page and 3 just after the last; both, and a negative number,
    // must give an empty list.
    for (int n : {0, 3, -1})
        EXPECT_TRUE(document->anchorsForPage(n).isEmpty()) << n;
}

// The page controls' select buttons and the Tab keys step the current page's selection; the page keeps
// the keyboard.
TEST_F(DocumentPages, TheSelectButtonsAndTabStepTheCurrentPagesSelection)
{
    ZoomMultiPageAccessory* controls = accessory();
    ASSERT_TRUE(controls);
    const Ref<Graphic> behind = addRectangle(100), inFront = addRectangle(300);
    page->deselectAll(nullptr);
    // Takes the keyboard away from the page, so that the check after selectNext proves that the
    // button gives it back.
    document->window()->makeFirstResponder(nullptr);
    controls->selectNext();
    EXPECT_EQ(page->selectedGraphic(), inFront.get()) << "nothing selected: from the front";
    EXPECT_EQ(document->window()->firstResponder(), page);
    controls->selectNext();
    EXPECT_EQ(page->selectedGraphic(), behind.get());
    // The two steps are opposites: next went from the front shape to the one behind, and previous
    // returns to the front.
    controls->selectPrev();
    EXPECT_EQ(page->selectedGraphic(), inFront.get());

    // Tab acts like the next button. It reaches the page because the page has the keyboard again
    // after the buttons were used.
    press(QStringLiteral("\t"), 0);
    EXPECT_EQ(page->selectedGraphic(), behind.get());
    // Tab with Shift arrives as a back-tab character of its own, so sending "\t" with the Shift
    // flag would not be the same key.
    press(QString(QChar(NSBackTabCharacter)), NSShiftKeyMask);
    EXPECT_EQ(page->selectedGraphic(), inFront.get());
}

// A new page takes no image until it is shown: of a hundred blank pages added, only the one gone to
// holds a cache, and a page gone to later makes its own, drawn whole.
TEST_F(DocumentPages, BlankPagesMakeNoImageUntilTheyAreShown)
{
    const qsizetype before = document->numberPages();
    document->addPages(100);
    ASSERT_EQ(document->numberPages(), before + 100);
    int cached = 0;
    // Counts the added pages that hold an image; mid(before) leaves out the pages that were there
    // already.
    for (const Ref<GraphicViewGravix>& added : document->pageList().mid(before))
        cached += added->cacheImage().isNull() ? 0 : 1;
    EXPECT_LE(cached, 1) << "at most the page shown";
    GraphicViewGravix* later = document->pageList()[before + 50].get();
    // Makes sure the page has no image yet. Without this the check after goToPage could pass on an
    // image made earlier.
    ASSERT_TRUE(later->cacheImage().isNull());
    // The page at index before + 50 has the number before + 51, as page numbers start at 1.
    document->goToPage(int(before) + 51);
    ASSERT_FALSE(later->cacheImage().isNull());
    EXPECT_EQ(later->cacheImage().size(), QSize(int(later->bounds().size.width), int(later->bounds().size.height)));
    // The middle of a blank page has no graphic on it, so a fully opaque pixel there must come
    // from the page colour.
    EXPECT_EQ(qAlpha(later->cacheImage().pixel(later->cacheImage().width() / 2, later->cacheImage().height() / 2)), 255)
        << "the page colour is drawn over the whole cache";
}

TEST_F(DocumentPages, CopyPageAndPastePageMakeANewLastPageOfTheCopiedGraphicsAsOneChange)
{
    usePages({"A", "B"}, 1);
    // Declaring another type replaces what the pasteboard held, so graphics copied by an earlier
    // test cannot enable the item.
    Pasteboard::general()->declareTypes({QStringLiteral("NSStringPboardType")}, nullptr);
    EXPECT_FALSE(enabled("pastePage")) << "nothing of the graphic-list type is on the pasteboard";
    // Called directly, past the disabled menu item, the method must still add no page and record
    // no change.
    document->pastePage();
    EXPECT_EQ(document->numberPages(), 2);
    EXPECT_FALSE(document->canUndo());

    first->insertGraphic(doctest::rectangle(10, 10, 40, 30).get());
    first->insertGraphic(doctest::oval(100, 100, 20, 20).get());
    ASSERT_TRUE(enabled("copyPage"));
    Menu::performActionForItem(item("copyPage"));
    ASSERT_TRUE(enabled("pastePage"));
    Menu::performActionForItem(item("pastePage"));
    ASSERT_EQ(document->numberPages(), 3);
    EXPECT_EQ(document->currentPageNumber(), 3);
    EXPECT_EQ(document->currentPage()->glist().size(), 2u);
    EXPECT_EQ(document->currentPage()->bounds(), first->bounds());
    // The title of the undo item is brought up to date when the item is validated, so that is done
    // before the title is read.
    Menu::validateItem(item("undoChange"));
    EXPECT_EQ(item("undoChange")->title(), "Undo Paste Page");
    document->undoChange();
    EXPECT_EQ(document->numberPages(), 2);
    // One undo takes away the page and its graphics together. Page 2, the last one left, is then
    // shown, and not page 1 from which the copy was made.
    EXPECT_EQ(document->currentPageNumber(), 2);
}

// Grid changes of one page merge into one undo step, but a grid change of another page is a step of
// its own: undo gives each page its own grid back.
TEST_F(DocumentPages, GridChangesOfDifferentPagesAreUndoneOneByOne)
{
    usePages({"One", "Two"}, 1);
    GraphicViewGravix* one = document->currentPage();
    const float spacing = one->gridSpacingRegardless();
    // Two changes to the same page in a row merge, so undo must later go straight from spacing +
    // 20 to spacing without stopping at spacing + 10.
    one->setGridSpacing(spacing + 10);
    one->setGridSpacing(spacing + 20);
    document->goToPage(2);
    GraphicViewGravix* two = document->currentPage();
    ASSERT_NE(two, one);
    two->setGridSpacing(spacing + 30);
    // The merged change of page one and the change of page two make 2; going to the other page in
    // between is not counted as a change.
    EXPECT_EQ(document->numberOfDoneChanges(), 2);

    document->undoChange();
    EXPECT_EQ(two->gridSpacingRegardless(), spacing) << "the other page's change is undone first";
    EXPECT_EQ(one->gridSpacingRegardless(), spacing + 20);
    document->undoChange();
    EXPECT_EQ(one->gridSpacingRegardless(), spacing) << "the first page's merged changes in one step";
}

}
