/*
 * Runs the application over real documents and files in the temporary root: opening by extension,
 * reporting failures, cloning, saving, menu validation and quitting. Helpers make documents with
 * one rectangle, and tests read its x back to tell which content a document holds. Panels and
 * alerts are answered by the scripted presenter, so answers are queued before the call that asks,
 * and the recorded questions are checked after it. Documents left open are closed by the fixture's
 * TearDown.
 */
#include "AppTestSupport.h"
#include "app/documents/DocumentFile.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/views/Window.h"
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// The application over the program's own documents.
class ApplicationDocuments : public DocumentsAppTest {
protected:
    // A document saved at the path with one rectangle at (x, 20).
    void saveDocumentAt(const QString& where, float x = 10)
    {
        Ref<DocumentGravix> document = DocumentGravix::newDocument();
        Ref<Graphic> graphic = Graphic::make<Rectangle>();
        graphic->setBounds(NSMakeRect(x, 20, 40, 30));
        document->view()->insertIntoGlist(graphic.get(), 0);
        // The full path serves as the name, so saving has its target and needs no answer from a
        // save panel.
        document->setName(where);
        ASSERT_TRUE(document->saveDocument());
        // Closed so that a later open by path has to read the file instead of finding this
        // document still open.
        document->close();
    }

    // An edited untitled document holding a graphic.
    DocumentGravix* editedDocument()
    {
        // The local reference ends with this method, so callers rely on the open document being
        // kept alive elsewhere. The pointer should not be used once the document is closed.
        Ref<DocumentGravix> document = DocumentGravix::newDocument();
        Ref<Graphic> graphic = Graphic::make<Rectangle>();
        graphic->setBounds(NSMakeRect(10, 20, 40, 30));
        document->view()->insertIntoGlist(graphic.get(), 0);
        // Marks the document as changed, which is what makes quitting ask about it.
        document->dirty();
        return document.get();
    }

    // Gives null both for no object and for an object of another class, so one assertion covers a
    // failed open and a wrong kind of result.
    static DocumentGravix* asDocument(const Ref<Object>& object) { return dynamic_cast<DocumentGravix*>(object.get()); }
    // Reads the first graphic without a check, so the page must hold at least one.
    static float firstGraphicX(DocumentGravix* document) { return document->view()->glist().front()->bounds().origin.x; }

    int visibleDocumentWindows() const { return app->layoutCount(); }
};

TEST_F(ApplicationDocuments, EachExtensionGoesToItsReader)
{
    saveDocumentAt(path("Poster.quillo"));
    // A saved document is a folder with the archive inside. Copying that archive under the other
    // extension gives both readers the same content, so differences below come from the reader the
    // extension selects.
    ASSERT_TRUE(QFile::copy(path("Poster.quillo/document.quillo"), path("Old.gravix")));

    DocumentGravix* poster = asDocument(app->documentFromFile(path("Poster.quillo")));
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->name(), "Poster.quillo");
    EXPECT_TRUE(poster->hasFile());
    EXPECT_FLOAT_EQ(firstGraphicX(poster), 10);

    EXPECT_EQ(asDocument(app->documentFromFile(path("Poster.quillo/document.quillo"))), poster)
        << "the inner archive is the package, and an open document is not read again";
    // A trailing slash still names the same package; the pointer comparison shows that no second
    // document was made.
    EXPECT_EQ(asDocument(app->documentFromFile(path("Poster.quillo/"))), poster);
    EXPECT_EQ(visibleDocumentWindows(), 1);

    DocumentGravix* old = asDocument(app->documentFromFile(path("Old.gravix")));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->name(), "Old") << "named after the file without its extension";
    // The rectangle was saved at x = 10, so this reader gives 10 + 15 = 25, while the .quillo
    // reader above left it at 10.
    EXPECT_FLOAT_EQ(firstGraphicX(old), 25) << "the earlier product's graphics move by 15 points";
    EXPECT_EQ(asDocument(app->documentFromFile(path("Old.gravix"))), old);
    EXPECT_EQ(visibleDocumentWindows(), 2);
}

TEST_F(ApplicationDocuments, AGraphicListFileIsPlacedOnTheTopDocumentsPage)
{
    Ref<Graphic> graphic = Graphic::make<Rectangle>();
    graphic->setBounds(NSMakeRect(70, 80, 40, 30));
    // The file holds a bare list of graphics and no document is open yet, so opening it has to
    // bring up a document to hold them.
    ASSERT_TRUE(GraphicView::writeQuilloListToFile({graphic}, path("Art.quilloImage"), nullptr));
    DocumentGravix* document = asDocument(app->documentFromFile(path("Art.quilloImage")));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->view()->glist().size(), 1);
    EXPECT_EQ(document->view()->glist().front()->bounds(), NSMakeRect(70, 80, 40, 30));
    // The single question counted below also shows that opening the good file before this raised
    // no alert.
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(asDocument(app->documentFromFile(path("Missing.quilloImage"))));
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].message, QStringLiteral("Can't open file."));
}

TEST_F(ApplicationDocuments, FilesThatCannotBeOpenedAreReportedOnce)
{
    enum class Made { AsWritten, Pipe, OverTheSizeLimit };
    struct Case {
        const char* file;
        QByteArray contents;  // null: no file at all
        const char* message;  // what the alert says (in part)
        Made made = Made::AsWritten;
    };
    // QByteArray() is null and leaves no file behind, while "" is empty but not null, so
    // Huge.quillo is created and then enlarged.
    const Case cases[] = {
        {"picture.xyz", "anything", "picture.xyz is not a kind of file Quillo can open."},
        {"NOEXTENSION", "anything", "NOEXTENSION is not a kind of file Quillo can open."},
        {"Broken.quillo", "not an archive", "Can't open file."},
        {"Broken.gravix", "not an archive", "Can't open file."},
        {"Missing.quillo", QByteArray(), "the file is missing or cannot be read"},
        {"Pipe.quillo", QByteArray(), "the file is missing or cannot be read", Made::Pipe},
        {"Pipe.gravix", QByteArray(), "the file is missing or cannot be read", Made::Pipe},
        {"Huge.quillo", "", "the file is missing or cannot be read", Made::OverTheSizeLimit},
    };
    for (const Case& c : cases) {
        if (c.made == Made::Pipe) {
            // An ordinary blocking open of a named pipe waits for a writer. There is none here, so
            // the pipe has to be refused without waiting, or the test would hang.
            ASSERT_EQ(::mkfifo(QFile::encodeName(path(c.file)).constData(), 0600), 0);
        }
        if (!c.contents.isNull()) {
            QFile file(path(c.file));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
            if (c.made == Made::OverTheSizeLimit) {
                ASSERT_TRUE(file.resize(DocumentFile::MaxArchiveSize + 1));  // sparse
            }
        }
        // Clears the record for each row, so that a size of 1 below means one alert for this file.
        presenter.reset();
        presenter.answerAlert(NSAlertDefaultReturn);
        EXPECT_FALSE(app->applicationOpenFile(path(c.file))) << c.file;
        ASSERT_EQ(presenter.questions().size(), 1u) << c.file;
        EXPECT_EQ(presenter.questions()[0].title, "Open");
        EXPECT_TRUE(presenter.questions()[0].message.contains(QString::fromLatin1(c.message)))
            << c.file << ": " << presenter.questions()[0].message.toStdString();
    }
    EXPECT_EQ(visibleDocumentWindows(), 0);
    // No answer is queued this time: openDocument gives up without asking, unlike
    // applicationOpenFile above.
    presenter.reset();
    EXPECT_FALSE(app->openDocument(path("Missing"))) << "a missing document is no document, without a word";
}

TEST_F(ApplicationDocuments, TheOpenCommandOpensEveryChosenFile)
{
    saveDocumentAt(path("One.quillo"), 10);
    saveDocumentAt(path("Two.quillo"), 30);
    // This folder differs from the one the chosen files lie in, so the two starting points can be
    // told apart: the setting's folder the first time, the files' folder afterwards.
    UserDefaults::standardUserDefaults().setObject(path("data"), QStringLiteral("DefaultSavePath"));
    presenter.answerOpenPanel({path("One.quillo"), path("Two.quillo")});

    app->open();

    const ScriptedPresenter::Question& panel = presenter.questions().back();
    EXPECT_EQ(panel.title, "Open");
    EXPECT_EQ(panel.directory, path("data")) << "first in the folder of the setting";
    EXPECT_EQ(panel.fileTypes, AppGravix::OpenPanelTypes);
    EXPECT_EQ(visibleDocumentWindows(), 2);
    EXPECT_TRUE(app->haveOpenedDocument());
    EXPECT_EQ(app->currentDirectory(), root.path());

    // With both documents closed, the folder of the next panel can only come from what the
    // application remembers, not from an open document.
    for (const Ref<DocumentVorlanDesign>& document : DocumentVorlanDesign::openDocuments()) document->window()->close();
    // A cancelled panel is still recorded as a question, which is how its starting folder can be
    // read.
    presenter.cancelPanel(ScriptedPresenter::Kind::OpenPanel);
    app->open();
    EXPECT_EQ(presenter.questions().back().directory, root.path()) << "the panel stays where it last opened files";
}

TEST_F(ApplicationDocuments, NewAndTopDocumentMakeProductDocumentsOnScreen)
{
    Window* made = app->topDocument();
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isVisible());
    EXPECT_TRUE(dynamic_cast<DocumentGravix*>(made->delegate()));
    EXPECT_EQ(app->topDocument(), made) << "a document on screen is used, not a new one";
    // The count goes from 1 to 2, because this command makes a document even when one is on
    // screen, where topDocument reuses it.
    app->performAction(QStringLiteral("new"), nullptr);
    EXPECT_EQ(visibleDocumentWindows(), 2);
}

TEST_F(ApplicationDocuments, ACloneIsANewDocumentNamedAfterItsFile)
{
    saveDocumentAt(path("Template.quillo"), 40);
    DocumentGravix* clone = asDocument(app->cloneFile(path("Template.quillo")));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->name(), "Template.quillo");
    EXPECT_FALSE(clone->hasFile()) << "saving the clone asks where to put it";
    EXPECT_FLOAT_EQ(firstGraphicX(clone), 40);
    // Opening the file after cloning gives another object, so the clone is not taken for the open
    // document of that path.
    EXPECT_NE(asDocument(app->documentFromFile(path("Template.quillo"))), clone) << "the template itself is not open";
}

TEST_F(ApplicationDocuments, WalksOverTheDocumentsLeaveTheLoadingZoomAsTheyFoundIt)
{
    editedDocument();
    editedDocument();
    // zoom() answers the load zoom while the loading flag is set, so a flag or zoom left changed
    // by either call would falsify later zoom answers.
    EXPECT_TRUE(app->okToDeletePatternNamed(QStringLiteral("Bricks")));
    app->redrawWindows();
    EXPECT_FALSE(app->isLoadingDocument());
    EXPECT_FLOAT_EQ(app->loadZoom(), 1);
}

TEST_F(ApplicationDocuments, MenuCommandsFollowTheDocumentsOnScreen)
{
    auto enabled = [this](const char* action) {
        ChangeManager::MenuItem item{QString::fromLatin1(action), QString()};
        return app->validateMenuItem(item);
    };
    EXPECT_FALSE(enabled("saveAll"));
    EXPECT_FALSE(enabled("doPrint"));
    EXPECT_TRUE(enabled("autoLoadEffects"));

    Ref<DocumentGravix> empty = DocumentGravix::newDocument();
    EXPECT_TRUE(enabled("saveAll"));
    EXPECT_FALSE(enabled("doPrint")) << "an empty page has nothing to print";
    EXPECT_FALSE(enabled("freeUndoBuffers"));
    editedDocument();
    // The empty document is still open, yet printing is enabled once a document with a graphic has
    // been added.
    EXPECT_TRUE(enabled("doPrint"));
}

TEST_F(ApplicationDocuments, QuittingWithThreeEditedDocumentsAndCancellingAtTheSecondKeepsTwoWindows)
{
    editedDocument();
    DocumentGravix* second = editedDocument();
    // The names are copied before quitting, because the third document is closed along the way and
    // should not be asked afterwards.
    const QString secondName = second->name(), thirdName = editedDocument()->name();
    // Answers are used up in the order they are queued, so they must follow the order of the
    // questions: the quit alert, then the windows from last to first.
    presenter.answerAlert(NSAlertDefaultReturn);    // Review Unsaved
    presenter.answerAlert(NSAlertAlternateReturn);  // the third: Don't Save
    presenter.answerAlert(NSAlertOtherReturn);      // the second: Cancel

    app->terminate();

    const auto& questions = presenter.questions();
    // One quit question and two documents: cancelling at the second ends the round, so the first
    // is never asked about.
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0].title, "Quit");
    EXPECT_EQ(questions[1].title, "Close");
    EXPECT_EQ(questions[1].message, thirdName + " has changes. Save them?") << "the last window is asked first";
    EXPECT_EQ(questions[2].message, secondName + " has changes. Save them?");
    EXPECT_FALSE(app->isTerminating());
    // Cancelling does not bring back the third window, which was already closed without saving: 3
    // - 1 = 2.
    EXPECT_EQ(visibleDocumentWindows(), 2);
    EXPECT_TRUE(second->window()->isVisible());
}


TEST_F(ApplicationDocuments, AnUntitledDocumentIsNotTheFileThatBearsItsName)
{
    DocumentGravix* untitled = editedDocument();
    // An untitled document already answers a filename although it has no file. Another document is
    // saved there with x = 70 against the untitled one's 10, so a match on the name alone would
    // return the wrong one and show in the coordinate.
    const QString where = untitled->filename();
    ASSERT_FALSE(where.isEmpty());
    saveDocumentAt(where, 70);

    DocumentGravix* opened = asDocument(app->documentFromFile(where));
    ASSERT_TRUE(opened);
    EXPECT_NE(opened, untitled);
    EXPECT_FLOAT_EQ(firstGraphicX(opened), 70);
    EXPECT_EQ(asDocument(app->documentFromFile(where)), opened) << "the opened file is found again";
}

TEST_F(ApplicationDocuments, SavingAnEarlierProductsDocumentAsksForAFileOfOurOwn)
{
    saveDocumentAt(path("Poster.quillo"));
    ASSERT_TRUE(QFile::copy(path("Poster.quillo/document.quillo"), path("Old.gravix")));
    DocumentGravix* old = asDocument(app->documentFromFile(path("Old.gravix")));
    ASSERT_TRUE(old);
    old->dirty();

    presenter.answerSavePanel(path("Old.quillo"));
    EXPECT_TRUE(old->save(nullptr));
    const ScriptedPresenter::Question& panel = presenter.questions().back();
    EXPECT_EQ(panel.kind, ScriptedPresenter::Kind::SavePanel);
    EXPECT_EQ(panel.file, "Old.quillo");
    EXPECT_EQ(panel.directory, root.path());
    EXPECT_FALSE(QFileInfo::exists(path("Old"))) << "nothing is written beside the earlier file";
    EXPECT_EQ(old->filename(), path("Old.quillo"));
    EXPECT_TRUE(old->hasFile());
    // Reads the saved file anew instead of asking the open document. A value of 25 shows that the
    // shift was stored once: without it x would be 10, and shifted again on reading it would be
    // 40.
    EXPECT_FLOAT_EQ(firstGraphicX(DocumentGravix::newFromFile(path("Old.quillo")).get()), 25);

    EXPECT_TRUE(old->save(nullptr)) << "from now on Save writes the new file without asking";
    // Still the one question from the first save, so the second opened no panel.
    EXPECT_EQ(presenter.questions().size(), 1u);
}

}
