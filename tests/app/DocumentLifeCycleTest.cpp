/*
 * Takes documents through creation, editing, saving, reverting, copying and closing, and checks
 * the names, windows, zones, files and questions that result. A test queues the presenter's
 * answers before the call that asks, then reads the recorded questions to see what was asked. The
 * fixture's helpers build the starting states: an untitled document with a graphic, and a document
 * whose file is one graphic behind its view. Saved results are judged by the bytes at the archive
 * path or by reading the file into a second document. Untitled numbers and free zones are counted
 * by static functions, so tests measure them against a value taken at their start.
 */
#include "AppTestSupport.h"
#include "app/documents/DocumentFile.h"
#include "app/documents/DocumentGravix.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Window.h"
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

// A file that can't be opened gives an empty array, which a caller can't tell from a file with no
// content.
QByteArray readFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites an existing file in place, so other hard links to it see the new bytes. A failed open
// or a short write gives false. The QFile closes on return, so the bytes are flushed before the
// next read.
bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Compares addresses only. The caller must still hold a reference, or the address could by then
// belong to another document.
bool isOpen(const DocumentVorlanDesign* document)
{
    for (const Ref<DocumentVorlanDesign>& open : DocumentVorlanDesign::openDocuments())
        if (open.get() == document) return true;
    return false;
}

// The caller must keep the returned Ref alive through the insertion, because insertIntoGlist is
// handed a bare pointer.
Ref<Graphic> box(float x, float y)
{
    Ref<Graphic> graphic = Graphic::make<Rectangle>();
    graphic->setBounds(NSMakeRect(x, y, 40, 30));
    return graphic;
}

// Google Test builds a fresh fixture object for each test, but the counts behind the static
// document and zone functions outlive it.
class DocumentLifeCycle : public DocumentsAppTest {
protected:
    // A new untitled document whose current page holds a graphic and whose undo list has changes.
    Ref<DocumentGravix> editedDocument()
    {
        // This graphic sits at x = 10 and savedThenEdited() adds another at x = 200, so a test can
        // tell from the origin which one a revert brought back.
        Ref<DocumentGravix> document = DocumentGravix::newDocument();
        addGraphic(*document, 10);
        return document;
    }

    // The graphic goes straight into the view's list, so the change is reported by hand with
    // dirty(); the tests of closing and reverting depend on that mark.
    static void addGraphic(DocumentGravix& document, float x)
    {
        Ref<Graphic> graphic = box(x, 20);
        document.view()->insertIntoGlist(graphic.get(), 0);
        document.dirty();
    }

    // A document saved at the path, then edited.
    Ref<DocumentGravix> savedThenEdited(const QString& where)
    {
        Ref<DocumentGravix> document = editedDocument();
        // Setting the name first lets saveDocument() write without a save panel, so no answer has
        // to be queued. On return the file holds one graphic and the view holds two.
        document->setName(where);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(document->saveDocument());
        document->clean();
        addGraphic(*document, 200);
        return document;
    }

    // At least one question must have been asked, since back() on an empty list is undefined.
    const ScriptedPresenter::Question& lastQuestion() const { return presenter.questions().back(); }
};

TEST_F(DocumentLifeCycle, NewDocumentsAreNumberedAndAClosedDocumentsZoneServesTheNext)
{
    // Earlier tests in the same run may have used up numbers, so names are worked out from the
    // current count: with 4 before, the three documents are Untitled_5, Untitled_6 and Untitled_7.
    const int before = DocumentVorlanDesign::untitledCount();
    auto untitled = [before](int n) { return QStringLiteral("Untitled_%1.quillo").arg(before + n); };
    Ref<DocumentGravix> first = DocumentGravix::newDocument();
    Ref<DocumentGravix> second = DocumentGravix::newDocument();
    Ref<DocumentGravix> third = DocumentGravix::newDocument();
    EXPECT_EQ(first->name(), untitled(1));
    EXPECT_EQ(second->name(), untitled(2));
    EXPECT_EQ(third->name(), untitled(3));
    EXPECT_EQ(third->window()->representedFilename(), third->filename());
    EXPECT_EQ(third->directory(), path("data/Quillo")) << "new documents start in the library";
    EXPECT_FALSE(third->haveSavedDocument());
    EXPECT_FALSE(third->isDirty());

    second->close(nullptr);
    EXPECT_FALSE(second->window()->isVisible()) << "a clean document closes without asking";
    EXPECT_FALSE(isOpen(second.get()));
    // Second is let go before third, so third's zone is the last one freed and the one the fourth
    // document should get.
    second = nullptr;

    // Taken while third is still alive; later it serves only as an address to compare.
    DocumentZone* freed = third->zone();
    third->close(nullptr);
    third = nullptr;
    // releaseClosedDocuments() is not called here, so the zone check below also needs third's zone
    // to be back on the free list by the time this call picks one.
    Ref<DocumentGravix> fourth = DocumentGravix::newDocument();
    EXPECT_EQ(fourth->name(), untitled(4)) << "closing does not give the number back";
    EXPECT_EQ(fourth->zone(), freed) << "the last zone freed serves the next document";
    EXPECT_EQ(fourth->zone()->name(), fourth->filename()) << "the reused zone is named after the document";
    EXPECT_TRUE(presenter.questions().empty());
}

TEST_F(DocumentLifeCycle, AWindowClosingTheOnlyReferenceToItsDocumentOutlivesTheClose)
{
    // The temporary Ref is gone at the end of this statement, so the test itself keeps neither the
    // document nor the window alive.
    Window* window = DocumentGravix::newDocument()->window();
    // The number is read before the close, so that the window can be looked up afterwards without
    // touching a pointer that may have gone stale.
    const int number = window->windowNumber();
    window->performClose();
    ASSERT_EQ(Window::windowWithNumber(number), window) << "kept until the event that closed it is over";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->delegate(), nullptr);
    // Running the events ends the one that closed the window. From here on the window pointer must
    // not be dereferenced.
    app->runScriptedEvents();
    EXPECT_EQ(Window::windowWithNumber(number), nullptr);
}

TEST_F(DocumentLifeCycle, FreedDocumentsPutTheirZonesOnTheFreeList)
{
    const int free = DocumentZone::freeZoneCount();
    Ref<DocumentGravix> first = DocumentGravix::newDocument();
    Ref<DocumentGravix> second = DocumentGravix::newDocument();
    DocumentZone* firstZone = first->zone();
    DocumentZone* secondZone = second->zone();
    // The two documents may reuse free zones or get new ones, so the number taken from the list is
    // measured. With one zone free at the start, taken is 1: the count stays at 0 after both
    // closes, reaches 2 after the release, and the zones become Doc_Unused_1 and Doc_Unused_2.
    const int taken = free - DocumentZone::freeZoneCount();
    first->close();
    first = nullptr;
    second->close();
    second = nullptr;
    EXPECT_EQ(DocumentZone::freeZoneCount(), free - taken) << "closed documents live until released";
    // Dropping the test's own references was not enough; this call is what frees the documents and
    // returns their zones, in the order they were closed.
    DocumentVorlanDesign::releaseClosedDocuments();
    EXPECT_EQ(DocumentZone::freeZoneCount(), free - taken + 2);
    // The zone pointers are still good after their documents are gone, because the free list keeps
    // the zones.
    EXPECT_EQ(firstZone->name(), QStringLiteral("Doc_Unused_%1").arg(free - taken + 1));
    EXPECT_EQ(secondZone->name(), QStringLiteral("Doc_Unused_%1").arg(free - taken + 2));
    // The list works last in, first out, so the second zone comes back first. It is called Reused
    // here because no document has taken it and given it a file name.
    Ref<DocumentZone> reused = DocumentZone::newZone();
    EXPECT_EQ(reused.get(), secondZone);
    EXPECT_EQ(reused->name(), "Reused");
}

TEST_F(DocumentLifeCycle, SaveOfAnUntitledDocumentAsksForANameAndCancelWritesNothing)
{
    Ref<DocumentGravix> document = editedDocument();
    presenter.cancelPanel(ScriptedPresenter::Kind::SavePanel);
    EXPECT_FALSE(document->save(nullptr));
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(lastQuestion().kind, ScriptedPresenter::Kind::SavePanel);
    // The panel proposes the document's current untitled name.
    EXPECT_EQ(lastQuestion().file, document->name());
    EXPECT_TRUE(document->isDirty());
    EXPECT_FALSE(document->haveSavedDocument());

    const QString where = path("Poster.quillo");
    presenter.answerSavePanel(where);
    EXPECT_TRUE(document->save(nullptr));
    EXPECT_EQ(document->name(), "Poster.quillo");
    EXPECT_EQ(document->filename(), where);
    EXPECT_TRUE(document->haveSavedDocument());
    EXPECT_FALSE(document->isDirty());
    EXPECT_FALSE(document->window()->isDocumentEdited());
    // The bytes are looked for at the archive path derived from the chosen name, not at the chosen
    // name itself.
    EXPECT_TRUE(QFileInfo::exists(DocumentFile::archivePathOf(where)));
}

TEST_F(DocumentLifeCycle, AFailedSaveAsKeepsThePreviousName)
{
    Ref<DocumentGravix> document = editedDocument();
    const QString name = document->name();
    // The folder doesn't exist, so the write fails after the panel has already supplied a new
    // name. The old name has to survive that.
    presenter.answerSavePanel(path("missing/folder/Poster.quillo"));
    presenter.answerAlert(NSAlertDefaultReturn);  // the save failure
    EXPECT_FALSE(document->saveAs(nullptr));
    EXPECT_EQ(document->name(), name);
    EXPECT_TRUE(document->isDirty());
}

TEST_F(DocumentLifeCycle, CloseOfAnEditedDocumentFollowsTheAnswer)
{
    struct Case {
        const char* label;
        int answer;
        bool closes;
        bool written;
    } cases[] = {
        {"Save", NSAlertDefaultReturn, true, true},
        {"Don't Save", NSAlertAlternateReturn, true, false},
        {"Cancel", NSAlertOtherReturn, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the questions of the previous case, so that the count of one below applies to
        // this case alone.
        presenter.reset();
        // Gives each case its own file: AppKit's return values 1, 0 and -1 turn into 3.quillo,
        // 2.quillo and 1.quillo.
        const QString where = path(QStringLiteral("%1.quillo").arg(c.answer + 2));
        Ref<DocumentGravix> document = savedThenEdited(where);
        // Read after the edit but before the close, so it is the one-graphic version. Only the
        // Save answer writes the second graphic and changes these bytes.
        const QByteArray before = readFileBytes(DocumentFile::archivePathOf(where));
        presenter.answerAlert(c.answer);

        document->close(nullptr);

        ASSERT_EQ(presenter.questions().size(), 1u);
        EXPECT_EQ(lastQuestion().title, "Close");
        EXPECT_EQ(lastQuestion().message, QStringLiteral("%1 has changes. Save them?").arg(document->name()));
        EXPECT_EQ(lastQuestion().buttons, QStringList({"Save", "Don't Save", "Cancel"}));
        EXPECT_EQ(document->window()->isVisible(), !c.closes);
        EXPECT_EQ(isOpen(document.get()), !c.closes);
        EXPECT_EQ(readFileBytes(DocumentFile::archivePathOf(where)) != before, c.written);
    }
}

TEST_F(DocumentLifeCycle, AnUntitledDocumentAsksWhenAnyPageHoldsGraphics)
{
    // The graphics are on a page that is not the current one.
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    Ref<GraphicViewGravix> back = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 612, 792));
    back->insertIntoGlist(box(5, 5).get(), 0);
    // The empty page stays current at index 0 and the page with the graphic comes second, so a
    // test that looked only at the current view would find nothing to save.
    document->setPageList({Ref<GraphicViewGravix>(document->currentPage()), back}, 0);
    document->dirty();
    EXPECT_TRUE(document->view()->isEmpty());
    EXPECT_TRUE(document->needsSaveQuestion());

    presenter.answerAlert(NSAlertOtherReturn);
    document->close(nullptr);
    EXPECT_TRUE(document->window()->isVisible());
    ASSERT_EQ(presenter.questions().size(), 1u);

    ChangeManager::MenuItem saveAs{QStringLiteral("saveAs"), {}};
    EXPECT_TRUE(document->validateMenuItem(saveAs)) << "Save As follows the same test";

    // Marked as changed but without graphics on its page. No answer is queued, and the question
    // count stays at 1, left over from the first document.
    Ref<DocumentGravix> empty = DocumentGravix::newDocument();
    empty->dirty();
    empty->close(nullptr);
    EXPECT_FALSE(empty->window()->isVisible()) << "nothing to lose: no question";
    EXPECT_EQ(presenter.questions().size(), 1u);
}

TEST_F(DocumentLifeCycle, ChoosingSaveForAnUntitledDocumentAndCancellingTheNameKeepsTheWindow)
{
    Ref<DocumentGravix> document = editedDocument();
    // Answers are queued in the order they will be needed: the close alert first, then the save
    // panel that choosing Save brings up. Cancelling the second must also call off the close.
    presenter.answerAlert(NSAlertDefaultReturn);
    presenter.cancelPanel(ScriptedPresenter::Kind::SavePanel);
    document->close(nullptr);
    ASSERT_EQ(presenter.questions().size(), 2u);
    EXPECT_EQ(lastQuestion().kind, ScriptedPresenter::Kind::SavePanel);
    EXPECT_TRUE(document->window()->isVisible());
    EXPECT_TRUE(isOpen(document.get()));
}

TEST_F(DocumentLifeCycle, RevertRestoresTheSavedDocumentAndAFailedReadChangesNothing)
{
    const QString where = path("Revert.quillo");
    Ref<DocumentGravix> document = savedThenEdited(where);
    ASSERT_EQ(document->view()->glist().size(), 2);

    // The file no longer reads: the document keeps its edits and its undo list.
    const QString archive = DocumentFile::archivePathOf(where);
    const QByteArray good = readFileBytes(archive);
    // Half an archive can still be opened but not read as a document, so the failure comes after
    // the user has agreed to revert. Nothing may be replaced until the read has succeeded.
    ASSERT_TRUE(writeFileBytes(archive, good.left(good.size() / 2)));
    presenter.answerAlert(NSAlertDefaultReturn);
    document->revertToSaved(nullptr);
    EXPECT_EQ(presenter.questions().back().title, "Revert");
    EXPECT_EQ(presenter.questions().back().buttons.first(), "Revert");
    EXPECT_EQ(document->view()->glist().size(), 2);
    EXPECT_TRUE(document->isDirty());
    EXPECT_TRUE(document->window()->isDocumentEdited());

    // With the full bytes back, the same call must now succeed, which shows that the failed
    // attempt left the document able to revert.
    ASSERT_TRUE(writeFileBytes(archive, good));
    presenter.answerAlert(NSAlertDefaultReturn);
    document->revertToSaved(nullptr);
    ASSERT_EQ(document->view()->glist().size(), 1);
    // The graphic from before the save, at x = 10, is the one left; the later one at x = 200 is
    // gone.
    EXPECT_EQ(document->view()->glist().front()->bounds().origin.x, 10);
    EXPECT_FALSE(document->isDirty());
    EXPECT_FALSE(document->canUndo());
    EXPECT_FALSE(document->window()->isDocumentEdited());
    EXPECT_EQ(document->pageList().size(), 1);
    // The view shown must be the very object in the page list, or edits would go to a page that is
    // not saved.
    EXPECT_EQ(document->pageList().front().get(), document->view());
    EXPECT_EQ(document->view()->window(), document->window()) << "the page read is the one shown";
}

TEST_F(DocumentLifeCycle, RevertAsksOnlyForASavedDocumentWithChangesAndCancelKeepsTheEdits)
{
    Ref<DocumentGravix> untitled = editedDocument();
    // No answer is queued, because a document without a file has nothing to go back to and must
    // not ask.
    untitled->revertToSaved(nullptr);
    EXPECT_TRUE(presenter.questions().empty());

    Ref<DocumentGravix> document = savedThenEdited(path("Kept.quillo"));
    // In this alert the first button is Revert, so the alternate return is the one that cancels.
    presenter.answerAlert(NSAlertAlternateReturn);
    document->revertToSaved(nullptr);
    EXPECT_EQ(document->view()->glist().size(), 2);
    EXPECT_TRUE(document->isDirty());
}

TEST_F(DocumentLifeCycle, SaveToACopyLeavesTheDocumentsNameFolderAndStateAlone)
{
    const QString where = path("Own.quillo");
    Ref<DocumentGravix> document = savedThenEdited(where);
    const QString title = document->window()->title();
    // Saving into a folder that doesn't exist fails, so the folder is made first.
    ASSERT_TRUE(QDir(root.path()).mkdir("copies"));
    const QString copy = path("copies/Copy.quillo");
    presenter.answerSavePanel(copy);
    document->saveTo(nullptr);
    // The panel proposes the document's name without its extension.
    EXPECT_EQ(lastQuestion().file, "Own");
    EXPECT_EQ(document->filename(), where);
    EXPECT_EQ(document->window()->title(), title);
    EXPECT_TRUE(document->isDirty());
    // Reading the copy back gives two graphics, so the unsaved edit went into it, while the
    // document still counts as changed against its own file.
    Ref<DocumentGravix> reopened = DocumentGravix::newFromFile(copy);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->view()->glist().size(), 2);

    // Had the copy changed the document's file name, this save would go to the copy and the own
    // file would still hold one graphic.
    EXPECT_TRUE(document->save(nullptr));
    EXPECT_EQ(DocumentGravix::newFromFile(where)->view()->glist().size(), 2) << "Save writes to the own file";
}

TEST_F(DocumentLifeCycle, SaveToAnotherFormatReplacesTheFileWholeOrSaysItCouldNot)
{
    Ref<DocumentGravix> document = editedDocument();
    const QString eps = path("Page.eps");
    ASSERT_TRUE(writeFileBytes(eps, "old"));
    // A hard link gives the old file a second name. Writing in place would change what both names
    // show; putting a new file under the first name leaves "old" readable through the second. The
    // link must be made after the old bytes are written and before the save.
    ASSERT_EQ(::link(QFile::encodeName(eps).constData(), QFile::encodeName(path("Same file.eps")).constData()), 0);
    // The callback supplies the bytes to be written. This one ignores the view and the graphics,
    // so the result can be compared exactly.
    const DocumentVorlanDesign::PageData data = [](GraphicView*, const GraphicView::GraphicList&) { return QByteArray("%!PS-Adobe-3.0 EPSF-3.0\n"); };

    EXPECT_TRUE(document->saveToUsing(eps, data));
    EXPECT_EQ(readFileBytes(eps), "%!PS-Adobe-3.0 EPSF-3.0\n");
    EXPECT_EQ(readFileBytes(path("Same file.eps")), "old") << "a new file took the name; the old one was not written over";
    EXPECT_TRUE(presenter.questions().empty());

    // A callback that returns no bytes counts as a failed save, not as a request for an empty
    // file.
    const DocumentVorlanDesign::PageData none = [](GraphicView*, const GraphicView::GraphicList&) { return QByteArray(); };
    // One case has good data but no folder, the other a good path but no data. Both must end in
    // the same alert.
    for (const auto& [where, pageData] : {std::pair{path("no such folder/Page.eps"), data}, std::pair{eps, none}}) {
        presenter.answerAlert(NSAlertDefaultReturn);
        EXPECT_FALSE(document->saveToUsing(where, pageData));
        EXPECT_EQ(lastQuestion().title, "Save To");
        EXPECT_EQ(lastQuestion().message, "Can't save file.");
        EXPECT_EQ(lastQuestion().buttons.first(), "OK");
    }
    // The failure with no data was aimed at this file, so its earlier content shows that it was
    // not truncated first.
    EXPECT_EQ(readFileBytes(eps), "%!PS-Adobe-3.0 EPSF-3.0\n");
}

TEST_F(DocumentLifeCycle, OpeningAFileNamesTheDocumentAndShowsItsWindow)
{
    const QString where = path("Opened.quillo");
    Ref<DocumentGravix> saved = editedDocument();
    saved->setName(where);
    ASSERT_TRUE(saved->saveDocument());
    saved->close();

    Ref<DocumentGravix> document = DocumentGravix::newFromFile(where);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->name(), "Opened.quillo");
    EXPECT_TRUE(document->haveSavedDocument());
    EXPECT_FALSE(document->isDirty());
    EXPECT_TRUE(document->window()->isVisible());
    EXPECT_EQ(document->window()->delegate(), document.get());
    EXPECT_EQ(document->view()->window(), document->window());
    EXPECT_TRUE(document->isSameAs(where));

    presenter.answerAlert(NSAlertDefaultReturn);
    // Bytes that are not a document give a null Ref and an alert, so callers have to test the
    // result.
    EXPECT_FALSE(DocumentGravix::newFromStream(QByteArray("not a document")));
    EXPECT_EQ(lastQuestion().title, "Open");
    EXPECT_EQ(lastQuestion().message, "Can't open file.");
}

TEST_F(DocumentLifeCycle, TheEditedMarkFollowsTheUndoList)
{
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    // The document has no graphics, so the mark follows the reported change and not the content of
    // the page.
    document->dirty();
    EXPECT_TRUE(document->window()->isDocumentEdited());
    document->clean();
    EXPECT_FALSE(document->window()->isDocumentEdited());
}

TEST_F(DocumentLifeCycle, MenuValidationFollowsTheDocumentsState)
{
    Ref<DocumentGravix> clean = DocumentGravix::newDocument();
    Ref<DocumentGravix> edited = editedDocument();
    Ref<DocumentGravix> saved = savedThenEdited(path("Menu.quillo"));
    // The three flags are the expected results for a new document, an edited untitled one and a
    // saved one with later edits.
    struct Case {
        const char* action;
        bool clean, edited, saved;
    } cases[] = {
        {"save", true, true, true},  // the product always offers Save
        {"revertToSaved", false, false, true},
        {"saveAs", false, true, true},
        {"saveTo", false, true, true},
        {"close", true, true, true},
        {"saveLink", false, false, false},
        {"nextPage", false, false, false},
        {"removeCurrentPage", false, false, false},
        {"undoChange", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        // Pairs each document with its column. For revertToSaved that gives false, false, true:
        // only the third has a file to go back to.
        for (auto [document, expected] : {std::pair{clean.get(), c.clean}, {edited.get(), c.edited}, {saved.get(), c.saved}}) {
            // Built anew for each check because validation can rewrite the item's title, as the
            // ruler check below shows.
            ChangeManager::MenuItem item{QLatin1String(c.action), {}};
            EXPECT_EQ(document->validateMenuItem(item), expected) << document->name().toStdString();
        }
    }
    Pasteboard* pasteboard = Pasteboard::general();
    ChangeManager::MenuItem pastePage{QStringLiteral("pastePage"), {}};
    pasteboard->declareTypes({QStringLiteral("NSStringPboardType")}, nullptr);
    pasteboard->setString(QStringLiteral("text"), QStringLiteral("NSStringPboardType"));
    EXPECT_FALSE(clean->validateMenuItem(pastePage));
    // The type on offer decides, not the content: the bytes "list" are enough to enable the
    // command, while the plain text before was not.
    pasteboard->declareTypes({QStringLiteral("VorlanDesign Graphic ListType")}, nullptr);
    pasteboard->setData(QByteArray("list"), QStringLiteral("VorlanDesign Graphic ListType"));
    EXPECT_TRUE(clean->validateMenuItem(pastePage));

    // The title goes in empty and validation fills it in from the document's state, even though
    // the action is called hideRuler.
    ChangeManager::MenuItem ruler{QStringLiteral("hideRuler"), {}};
    EXPECT_TRUE(clean->validateMenuItem(ruler));
    EXPECT_EQ(ruler.title, "Show Ruler");
}

TEST_F(DocumentLifeCycle, OnlyASavedDocumentServesItsFileName)
{
    Ref<DocumentGravix> untitled = DocumentGravix::newDocument();
    EXPECT_EQ(untitled->validRequestorForSendType(DocumentVorlanDesign::FilenamesPboardType, {}), nullptr);
    Ref<DocumentGravix> saved = savedThenEdited(path("Served.quillo"));
    saved->clean();
    EXPECT_EQ(saved->validRequestorForSendType(DocumentVorlanDesign::FilenamesPboardType, {}), saved.get());
    // The document can send its file name but takes nothing back, so asking for a return type as
    // well gives no requestor.
    EXPECT_EQ(saved->validRequestorForSendType(DocumentVorlanDesign::FilenamesPboardType, "NSStringPboardType"), nullptr);

    // Unsaved changes are offered to be saved first; the name goes out in non-lossy ASCII.
    Ref<DocumentGravix> named = savedThenEdited(path(QStringLiteral("Caf\u00e9.quillo")));
    Pasteboard* pasteboard = Pasteboard::named(QStringLiteral("ServiceTest"));
    // A type the document doesn't serve is refused before anything is asked, so no answer is
    // queued yet.
    EXPECT_FALSE(named->writeSelectionToPasteboard(pasteboard, {QStringLiteral("NSStringPboardType")}));
    presenter.answerAlert(NSAlertAlternateReturn);
    ASSERT_TRUE(named->writeSelectionToPasteboard(pasteboard, {DocumentVorlanDesign::FilenamesPboardType}));
    EXPECT_EQ(lastQuestion().title, "Service");
    EXPECT_TRUE(named->isDirty()) << "Don't Save leaves the changes unsaved";
    // The accented letter U+00E9 goes out as six plain characters, a backslash followed by u00e9.
    // The doubled backslash in the literal stands for that single one.
    EXPECT_EQ(pasteboard->dataForType(DocumentVorlanDesign::FilenamesPboardType),
              (path(QStringLiteral("Caf")) + QStringLiteral("\\u00e9.quillo")).toLatin1());
}

}

namespace {

// Adds nothing to the fixture; it gives the copy tests a suite name of their own while they keep
// the same helpers.
class DocumentCopies : public DocumentLifeCycle {};

TEST_F(DocumentCopies, ATemplateIsACopyThatLeavesTheDocumentAlone)
{
    Ref<DocumentGravix> document = editedDocument();
    const QString name = document->name(), folder = document->directory();
    presenter.answerSavePanel(path("Letter.quillo"));
    document->saveTemplate(nullptr);
    EXPECT_EQ(lastQuestion().title, "Save To Template");
    EXPECT_EQ(document->name(), name);
    EXPECT_EQ(document->directory(), folder);
    // Although a file was written, the document itself still counts as never saved, unlike after a
    // save under a new name.
    EXPECT_FALSE(document->haveSavedDocument());
    EXPECT_TRUE(QFileInfo::exists(DocumentFile::archivePathOf(path("Letter.quillo"))));
}

TEST_F(DocumentCopies, AMailCopyIsWrittenIntoTheProgramsOwnFolderUnderASafeName)
{
    // The name contains a leading dot, a space and a question mark. In the expected
    // Our_Poster__1.quillo the dot is gone, the space and the question mark have become
    // underscores, and _1 stands before the extension.
    Ref<DocumentGravix> document = savedThenEdited(path(".Our Poster?.quillo"));
    presenter.answerAlert(NSAlertAlternateReturn);
    const QString copy = document->prepareForMailing(nullptr);
    ASSERT_FALSE(copy.isEmpty());
    // The copy belongs in the program's temporary folder, not beside the document it was made
    // from.
    EXPECT_EQ(QFileInfo(copy).path(), app->temporaryDirectory());
    EXPECT_EQ(QFileInfo(copy).fileName(), "Our_Poster__1.quillo");
    EXPECT_TRUE(QFileInfo::exists(DocumentFile::archivePathOf(copy)));
    EXPECT_EQ(lastQuestion().title, "Links Removed");
}

}
