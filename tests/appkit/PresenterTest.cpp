/*
 * Checks the scripted presenter, which answers alerts and file panels from a queue the test fills
 * beforehand, so no dialog waits for a user. Answers are used up in the order they were given, and
 * each question is recorded for later inspection. A question that the next answer does not fit
 * throws instead of blocking.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "platform/foundation/Exception.h"
#include <QWidget>

namespace {

class PresenterTest : public ScriptedAppTest {};

TEST_F(PresenterTest, ScriptedAlertAnswersReachTheCaller)
{
    presenter.answerAlert(NSAlertOtherReturn);
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_EQ(NSRunAlertPanel("Quit", "There are edited documents.", "Review Unsaved", "Quit Anyway", "Cancel"),
              NSAlertOtherReturn);
    EXPECT_EQ(NSRunAlertPanel("Open", "Can't open file.", {}), NSAlertDefaultReturn);

    ASSERT_EQ(presenter.questions().size(), 2u);
    const auto& quit = presenter.questions()[0];
    EXPECT_EQ(quit.title, "Quit");
    EXPECT_EQ(quit.buttons, (QStringList{"Review Unsaved", "Quit Anyway", "Cancel"}));
    EXPECT_EQ(presenter.questions()[1].buttons.first(), "OK");  // an empty default button reads "OK"
}

TEST_F(PresenterTest, AQuestionWithoutAScriptedAnswerFailsAtOnce)
{
    EXPECT_THROW(NSRunAlertPanel("Save", "Could not save.", "OK"), Exception);
    presenter.answerSavePanel("/tmp/a.quillo");
    EXPECT_THROW(Presenter::current()->runOpenPanel({}), Exception);  // the script holds a save panel
    // Without this, the save-panel answer left in the script could cause the next throw by itself,
    // and nothing would be shown about the missing alternate button.
    presenter.reset();

    presenter.answerAlert(NSAlertAlternateReturn);  // there is no alternate button to press
    EXPECT_THROW(NSRunAlertPanel("Revert", "Revert to the saved version?", "Revert"), Exception);
}

TEST_F(PresenterTest, PanelsAnswerAPathOrCancel)
{
    QWidget accessory;
    // Kitchen has no extension and gains the required one; Hall.QUILLO already has it in capitals
    // and is not given a second.
    presenter.answerSavePanel("/tmp/plans/Kitchen");
    presenter.answerSavePanel("/tmp/plans/Hall.QUILLO");
    presenter.cancelPanel(ScriptedPresenter::Kind::SavePanel);
    presenter.answerOpenPanel({"/tmp/a.tiff", "/tmp/b.tiff"});

    SavePanelRequest save{"Save", "/tmp/plans", "Kitchen", "quillo", &accessory};
    PanelAnswer kitchen = Presenter::current()->runSavePanel(save);
    EXPECT_TRUE(kitchen.ok);
    EXPECT_EQ(kitchen.path(), "/tmp/plans/Kitchen.quillo");
    EXPECT_EQ(Presenter::current()->runSavePanel(save).path(), "/tmp/plans/Hall.QUILLO");
    EXPECT_FALSE(Presenter::current()->runSavePanel(save).ok);

    OpenPanelRequest open{"Open", "/tmp", {"tiff", "tif"}, false, false, nullptr};
    PanelAnswer chosen = Presenter::current()->runOpenPanel(open);
    EXPECT_EQ(chosen.paths, QStringList{"/tmp/a.tiff"});  // one file unless more were allowed

    EXPECT_TRUE(presenter.questions()[0].hadAccessory);
    // Questions are numbered across all kinds of panel: the three save panels, the cancelled one
    // included, take 0 to 2, so the open panel is 3.
    EXPECT_EQ(presenter.questions()[3].fileTypes, (QStringList{"tiff", "tif"}));
}

}  // namespace
