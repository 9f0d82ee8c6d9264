/*
 * Exercises how the program ends: whether it asks about unsaved documents, which windows it then
 * asks to close, and whether its temporary folder goes away. Tests in the Quit fixture open fake
 * documents, queue the button that the alert will get, and then call into the application. Since
 * the alert runs inside that call, its answer has to be queued beforehand. Results are read from
 * the questions the presenter recorded, the counters in the fakes and the folder on disk.
 */
#include "AppTestSupport.h"
#include "app/panels/PanelWindow.h"
#include "inspectors/patterns/MakePattern.h"
#include "inspectors/patterns/PatternView.h"
#include "graphics/shapes/Rectangle.h"
#include <QFileInfo>

namespace {

class Quit : public AppTest {
protected:
    // The program's temporary folder, made as the data wells would make it.
    QString makeTemporaryFolder()
    {
        QString folder = app->temporaryDirectory();
        EXPECT_FALSE(folder.isEmpty());
        return folder;
    }
    void expectQuitAlert()
    {
        // Guards the front() below: with no question recorded there would be no element to read.
        // The count of exactly one also catches a second alert.
        ASSERT_EQ(presenter.questions().size(), 1u);
        const auto& question = presenter.questions().front();
        EXPECT_EQ(question.title, "Quit");
        EXPECT_EQ(question.message, "There are unsaved documents");
        EXPECT_EQ(question.buttons, QStringList({"Review Unsaved", "Quit Anyway", "Cancel"}));
    }
    int openWindows() const
    {
        int count = 0;
        // A visible window adds 1 and a hidden one 0, so documents that have been closed can stay
        // in the list without being counted.
        for (const auto& document : documents) count += document->window->isVisible();
        return count;
    }
};

TEST_F(Quit, ReviewStopsAtTheDocumentThatRefusesAndTheProgramGoesOn)
{
    FakeDocument& first = openDocument(true);
    FakeDocument& second = openDocument(true);
    FakeDocument& third = openDocument(true);
    // Placed in the middle so that both sides of the refusal show: the third document was already
    // asked and closed, the first is never reached. That leaves two of the three windows open.
    second.mayClose = false;
    QString folder = makeTemporaryFolder();
    presenter.answerAlert(NSAlertDefaultReturn);

    app->terminate();

    expectQuitAlert();
    EXPECT_EQ(third.askedToClose, 1) << "the last window is asked first";
    EXPECT_EQ(second.askedToClose, 1);
    EXPECT_EQ(first.askedToClose, 0) << "the review stops at the refusal";
    EXPECT_FALSE(third.window->isVisible());
    EXPECT_EQ(openWindows(), 2);
    EXPECT_FALSE(app->isTerminating());
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "the temporary folder stays while the program runs";
}

TEST_F(Quit, QuitAnywayAsksNoDocumentAndRemovesTheTemporaryFolder)
{
    FakeDocument& edited = openDocument(true);
    QString folder = makeTemporaryFolder();
    presenter.answerAlert(NSAlertAlternateReturn);

    app->terminate();

    expectQuitAlert();
    EXPECT_EQ(edited.askedToClose, 0);
    EXPECT_TRUE(app->isTerminating());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(Quit, CancelKeepsEverything)
{
    FakeDocument& edited = openDocument(true);
    QString folder = makeTemporaryFolder();
    presenter.answerAlert(NSAlertOtherReturn);

    // Calls the clean-up directly to see its result: false means the quit was called off, so
    // nothing may have been closed or removed by then.
    EXPECT_FALSE(app->cleanUpWorld());
    EXPECT_EQ(edited.askedToClose, 0);
    EXPECT_TRUE(edited.window->isVisible());
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // Quitting through the platform's application object goes through the same review.
    presenter.answerAlert(NSAlertOtherReturn);
    static_cast<Application*>(app.get())->terminate();
    EXPECT_FALSE(app->isTerminating());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(Quit, WithoutUnsavedWorkNothingIsAsked)
{
    openDocument(false);
    FakeDocument& emptyUntitled = openDocument(true);
    // Keeps this document from counting as unsaved although it is edited. No answer is queued in
    // this test, because no alert is expected.
    emptyUntitled.withGraphics = false;  // edited, but nothing to lose: no file and no graphics
    QString folder = makeTemporaryFolder();

    app->terminate();

    EXPECT_TRUE(presenter.questions().empty());
    EXPECT_TRUE(app->isTerminating());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(Quit, PanelsAndClosedWindowsAreNotAsked)
{
    FakeDocument& closed = openDocument(true);
    closed.window->close();
    FakeDocument& panelDelegate = openDocument(false);
    Ref<PanelWindow> panel = makeRef<PanelWindow>(NSMakeRect(0, 0, 50, 50));
    // One object is now the delegate of two windows, its own and the panel. If the review asked
    // panels too, its counter would reach 2 instead of 1.
    panel->setDelegate(&panelDelegate);
    panel->orderFront();
    // This edited document is what brings up the alert. Once the review runs, the unedited
    // document above is asked to close as well.
    FakeDocument& edited = openDocument(true);
    presenter.answerAlert(NSAlertDefaultReturn);

    EXPECT_TRUE(app->cleanUpWorld());
    EXPECT_EQ(closed.askedToClose, 0);
    EXPECT_EQ(panelDelegate.askedToClose, 1) << "asked for its own window only";
    EXPECT_EQ(edited.askedToClose, 1);
    // The panel and the document have separate owners, so the link is cut before either goes away.
    panel->setDelegate(nullptr);
}

TEST_F(Quit, PowerOffShowsTheSameQuestionAndCleansUpAnyway)
{
    FakeDocument& edited = openDocument(true);
    QString folder = makeTemporaryFolder();
    presenter.answerAlert(NSAlertAlternateReturn);

    app->powerOff();

    expectQuitAlert();
    EXPECT_EQ(edited.askedToClose, 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

// Saving does not depend on the edited state: the unedited second document is saved once, just
// like the edited first one.
TEST_F(Quit, SaveAllSavesEveryDocument)
{
    FakeDocument& first = openDocument(true);
    FakeDocument& second = openDocument(false);
    app->saveAll();
    EXPECT_EQ(first.saveCount, 1);
    EXPECT_EQ(second.saveCount, 1);
}

// The test that closing a window and quitting share: whether a document must ask to be saved.
TEST(SaveQuestion, AsksForEditedDocumentsWithAFileOrGraphicsOnAnyPage)
{
    struct Case {
        bool edited, file, graphicsOnAnyPage, asks;
    };
    // The rows follow one rule: edited and (file or graphics). The third row is edited but has
    // neither, so it gives false; the fourth has both but is not edited, so it gives false too.
    const Case cases[] = {
        {true, false, true, true},  // untitled, graphics on some page (not necessarily the current one)
        {true, true, false, true},  // a file whose pages are all empty now
        {true, false, false, false},
        {false, true, true, false},
    };
    // A plain TEST has no fixture to provide the application, so it is requested here before the
    // first document is made.
    appTestApplication();
    for (const Case& c : cases) {
        FakeDocument document(c.edited);
        document.withFile = c.file;
        document.withGraphics = c.graphicsOnAnyPage;
        EXPECT_EQ(document.needsSaveQuestion(), c.asks) << c.edited << c.file << c.graphicsOnAnyPage;
    }
}

}

namespace {

// The pattern editor is a document of the program, but what is drawn in its tile is saved into the
// pattern library, never as a document: with a shape drawn there, Quit asks nothing.
TEST_F(Quit, ThePatternEditorWithAShapeDrawnIsNoUnsavedDocument)
{
    Ref<MakePattern> editor = MakePattern::makeEditor();
    ASSERT_TRUE(editor && editor->patternView());
    Ref<Graphic> square = Graphic::make<Rectangle>();
    const NSRect tile = editor->patternView()->bboxRect();
    // Inset by 2 from the tile's origin, so the 8 by 8 square begins inside the tile wherever the
    // tile lies in the view.
    square->setBounds(NSMakeRect(tile.origin.x + 2, tile.origin.y + 2, 8, 8));
    editor->patternView()->insertGraphic(square.get());
    editor->dirty();
    // Without this precondition the checks below would prove nothing, as a clean editor would
    // raise no question either.
    ASSERT_TRUE(editor->isDirty());

    EXPECT_FALSE(editor->needsSaveQuestion());
    EXPECT_FALSE(app->anyDirtyDocs());
    EXPECT_TRUE(app->cleanUpWorld());
    EXPECT_TRUE(presenter.questions().empty());
    // The delegate is removed before the window is hidden, so that the window no longer refers to
    // the editor when the test lets go of it.
    editor->window()->setDelegate(nullptr);
    editor->window()->orderOut();
}

}
