#include "WindowTestEnvironment.h"
#include "platform/appkit/QtPresenter.h"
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
    void TearDown() override { Presenter::setCurrent(previous); }

    template <class Dialog>
    static void whenShown(std::function<void(Dialog*)> action, int attempts = 2000)
    {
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
    QFile existing(QDir(folder.path()).filePath("plan.v2.quillo"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const SavePanelRequest request{"Save", folder.path(), {}, "quillo", nullptr};

    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        QString asked;
        whenShown<QFileDialog>([&asked, replace](QFileDialog* dialog) {
            whenShown<QMessageBox>([&asked, replace](QMessageBox* question) {
                asked = question->text();
                question->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            dialog->selectFile("plan.v2");
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);  // as the Save button does
            if (dialog->isVisible()) dialog->reject();
        });
        const PanelAnswer answer = Presenter::current()->runSavePanel(request);
        EXPECT_TRUE(asked.contains("plan.v2.quillo")) << asked.toStdString();
        EXPECT_EQ(answer.ok, replace);
        if (replace) EXPECT_EQ(answer.path(), QDir(folder.path()).filePath("plan.v2.quillo"));
    }
}

}  // namespace
