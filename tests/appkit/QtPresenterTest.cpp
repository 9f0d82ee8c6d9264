/*
 * Tests the presenter that shows real Qt dialogs, by operating them from inside the event loop
 * they run. Because each presenter call blocks until its dialog closes, a test first schedules an
 * action with whenShown and then makes the call; the action finds the dialog, operates it and lets
 * the call return. The fixture installs its own presenter as the current one and puts the former
 * one back afterwards. Files and folders are made in temporary directories.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/presenters/DocumentFileDialog.h"
#include "platform/appkit/presenters/QtPresenter.h"
#include <QDialogButtonBox>
#include <QStandardPaths>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Drives the real message boxes and file dialogs of the on-screen presenter under the offscreen platform:
// an action runs on the dialog as soon as the dialog is up.
class QtPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApplication();
        previous = Presenter::current();
        Presenter::setCurrent(&presenter);
    }
    // The fixture's presenter dies with the fixture, so the former one must be current again
    // before that, or the current pointer would dangle.
    void TearDown() override { Presenter::setCurrent(previous); }

    // Must be called before the call that opens the dialog. Each zero-delay timer fires in the
    // running event loop, looks for a visible top-level widget of the given type, and schedules
    // another look if there is none. With 2000 attempts that makes 2001 looks at most; after that
    // it gives up silently and the action never runs.
    template <class Dialog>
    static void whenShown(std::function<void(Dialog*)> action, int attempts = 2000)
    {
        // The action is captured by copy because the timer fires after this function has returned.
        QTimer::singleShot(0, [action, attempts] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
                    action(dialog);
                    return;
                }
            if (attempts > 0) whenShown<Dialog>(action, attempts - 1);
        });
    }

    QtPresenter presenter;
    Presenter* previous = nullptr;
};

TEST_F(QtPresenterTest, EscapeAndTheCloseButtonAnswerTheSafeButton)
{
    enum class Gesture { Escape, CloseButton, Return };
    struct Case {
        const char* name;
        AlertRequest alert;
        Gesture gesture;
        int answer;
    };
    // Escape and the close button choose Cancel wherever it stands: as third button it answers
    // NSAlertOtherReturn, as second NSAlertAlternateReturn. With no Cancel among the buttons they
    // give the default button, even where the second one reads Exit or Don't Save.
    const Case cases[] = {
        {"unsaved changes, Escape", {"Close", "Plan has changes. Save them?", "Save", "Don't Save", "Cancel"},
         Gesture::Escape, NSAlertOtherReturn},
        {"unsaved changes, close button", {"Close", "Plan has changes. Save them?", "Save", "Don't Save", "Cancel"},
         Gesture::CloseButton, NSAlertOtherReturn},
        {"unsaved changes, Return saves", {"Close", "Plan has changes. Save them?", "Save", "Don't Save", "Cancel"},
         Gesture::Return, NSAlertDefaultReturn},
        {"quit with unsaved documents", {"Quit", "There are unsaved documents", "Review Unsaved", "Quit Anyway", "Cancel"},
         Gesture::Escape, NSAlertOtherReturn},
        {"revert", {"Revert", "Plan has been edited.", "Revert", "Cancel", {}}, Gesture::Escape, NSAlertAlternateReturn},
        {"program error has no Cancel", {"Program Error", "Something went wrong.", "Continue", "Exit", {}},
         Gesture::CloseButton, NSAlertDefaultReturn},
        {"save before service has no Cancel", {"Service", "Save first?", "Save", "Don't Save", {}}, Gesture::Escape,
         NSAlertDefaultReturn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Gesture gesture = c.gesture;
        whenShown<QMessageBox>([gesture](QMessageBox* box) {
            if (gesture == Gesture::CloseButton)
                box->close();
            else
                QTest::keyClick(box, gesture == Gesture::Escape ? Qt::Key_Escape : Qt::Key_Return);
        });
        EXPECT_EQ(Presenter::current()->runAlert(c.alert), c.answer);
    }
}

TEST_F(QtPresenterTest, SavePanelAsksAboutReplacingTheFileWithTheRequiredExtension)
{
    QTemporaryDir folder;
    // The dot in plan.v2 is deliberate: ".v2" must not pass for the extension, so typing plan.v2
    // has to lead to plan.v2.quillo and to the question about this existing file.
    QFile existing(QDir(folder.path()).filePath("plan.v2.quillo"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const SavePanelRequest request{"Save", folder.path(), {}, "quillo", nullptr};

    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        QString asked;
        whenShown<QFileDialog>([&asked, replace](QFileDialog* dialog) {
            // The answer to the question is scheduled before the dialog is accepted, since
            // accepting runs the question inside that very call and nothing after it would execute
            // until the question closes.
            whenShown<QMessageBox>([&asked, replace](QMessageBox* question) {
                asked = question->text();
                question->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            dialog->selectFile("plan.v2");
            // QFileDialog declares accept as protected, so it is invoked by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);  // as the Save button does
            // After No the file dialog stays open. Rejecting it ends the panel, which then answers
            // not ok; after Yes it has already closed.
            if (dialog->isVisible()) dialog->reject();
        });
        const PanelAnswer answer = Presenter::current()->runSavePanel(request);
        EXPECT_TRUE(asked.contains("plan.v2.quillo")) << asked.toStdString();
        EXPECT_EQ(answer.ok, replace);
        if (replace) {
            EXPECT_EQ(answer.path(), QDir(folder.path()).filePath("plan.v2.quillo"));
        }
    }
}

// A document is a folder: the panels answer it as a file, typed or selected, and never enter it.
TEST_F(QtPresenterTest, ADocumentFolderIsAFileInTheOpenAndSavePanels)
{
    QTemporaryDir folder;
    const QString flyer = QDir(folder.path()).filePath("flyer.quillo");
    ASSERT_TRUE(QDir().mkpath(flyer));
    // The file inside makes the folder a filled document, so entering it would be possible and
    // would show as a wrong answer.
    QFile inside(QDir(flyer).filePath("document.quillo"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    Presenter::setDocumentPackageTypes({"quillo"});

    whenShown<QFileDialog>([&flyer](QFileDialog* dialog) {
        dialog->selectFile(flyer);
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);  // Return in the name field
        // If the dialog went into the folder it is still visible here; closing it turns that into
        // a failed check below instead of a test that never ends.
        if (dialog->isVisible()) dialog->reject();
    });
    const PanelAnswer opened = Presenter::current()->runOpenPanel({"Open", folder.path(), {"quillo"}, false, false, nullptr});
    ASSERT_TRUE(opened.ok) << "the panel entered the document instead of answering it";
    EXPECT_EQ(opened.path(), flyer);

    QString button;
    QString asked;
    whenShown<QFileDialog>([&](QFileDialog* dialog) {
        whenShown<QMessageBox>([&asked](QMessageBox* question) {
            asked = question->text();
            question->button(QMessageBox::Yes)->click();
        });
        dialog->selectFile(flyer);
        // The label is read after the folder is selected, because a Qt file dialog in save mode
        // can change its accept button to Open while a folder is selected.
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox"))
            for (QAbstractButton* candidate : buttons->buttons())
                if (buttons->buttonRole(candidate) == QDialogButtonBox::AcceptRole) button = candidate->text();
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        if (dialog->isVisible()) dialog->reject();
    });
    const PanelAnswer saved = Presenter::current()->runSavePanel({"Save To", folder.path(), {}, "quillo", nullptr});
    // Qt marks the keyboard shortcut in a button's text with an ampersand, which is taken out
    // before comparing.
    EXPECT_EQ(button.remove('&'), "Save");
    EXPECT_TRUE(asked.contains("flyer.quillo")) << "replacing the document is asked about: " << asked.toStdString();
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.path(), flyer);
    // The package types are set on the Presenter class, not on this fixture's object, so they are
    // emptied here for the tests that follow.
    Presenter::setDocumentPackageTypes({});
}

TEST_F(QtPresenterTest, PanelsStartInTheDocumentsFolderUnlessAskedForAVisibleFolderThatExists)
{
    QTemporaryDir folder;
    // Only the parent .local is hidden by its name; Quillo itself is not. A hidden folder anywhere
    // along the path is therefore enough to fall back.
    const QString hidden = QDir(folder.path()).filePath(".local/share/Quillo");
    ASSERT_TRUE(QDir().mkpath(hidden));
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The machine running the test may have no documents folder, in which case the home folder is
    // what the panels should start in.
    if (!QFileInfo(documents).isDir()) documents = QDir::homePath();
    const std::pair<QString, QString> cases[] = {
        {folder.path(), folder.path()},
        {hidden, documents},
        {QDir(folder.path()).filePath("missing"), documents},
        {QString(), documents},
    };
    for (const auto& [asked, expected] : cases)
        EXPECT_EQ(DocumentFileDialog::startFolder(asked), expected) << asked.toStdString();
}

}  // namespace
