/*
 * Runs the HTML commands of the main menu and checks the document that ends up in the main window,
 * or the alert when the file can't be found. Each test sets the resources folder through the
 * environment before performing a command, and the presenter stands in for the user.
 */
#include "MainMenuFixture.h"
#include "app/documents/HTMLDocuments.h"
#include <QDir>

namespace {

// The HTML menu's items over the program's own resources, or over a resources folder without them.
class HTMLDocumentsTest : public MainMenuFixture {
protected:
    // The variable outlives a test, so it is removed here, where a failed assertion can't skip it.
    void TearDown() override
    {
        qunsetenv("QUILLO_RESOURCES");
        MainMenuFixture::TearDown();
    }
    // Returns whatever document is in the main window afterwards. A command that opens nothing
    // therefore gives the document that was there before, and callers compare with it.
    DocumentGravix* perform(const char* action)
    {
        MenuItem* entry = item(action);
        EXPECT_TRUE(entry) << action << " is not in the main menu";
        if (!entry || !Menu::performActionForItem(entry))
            return nullptr;
        return dynamic_cast<DocumentGravix*>(AppVorlanDesign::documentInWindow(app->mainWindow()));
    }
};

TEST_F(HTMLDocumentsTest, EachItemOpensItsDocumentAsANewUntitledHTMLDocument)
{
    qputenv("QUILLO_RESOURCES", QUILLO_SOURCE_DIR "/resources");
    for (const char* action : {"newHTML", "HTMLSample", "HTMLHelp"}) {
        DocumentGravix* opened = perform(action);
        ASSERT_TRUE(opened && opened != document.get()) << action;
        EXPECT_TRUE(opened->isHTML()) << action;
        EXPECT_FALSE(opened->haveSavedDocument()) << action << ": saving asks where to";
        EXPECT_FALSE(opened->view()->isEmpty()) << action;
        opened->setIsHTML(false);
    }
    EXPECT_TRUE(presenter.questions().empty());
}

TEST_F(HTMLDocumentsTest, AMissingDocumentIsToldInTheOnlineManualAlertAndOpensNothing)
{
    ASSERT_TRUE(QDir(root.path()).mkpath("resources"));
    qputenv("QUILLO_RESOURCES", path("resources").toUtf8());
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_EQ(perform("HTMLHelp"), document.get());
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].title, "Online Manual");
    EXPECT_EQ(presenter.questions()[0].message, "Couldn't find HTML file:  Manual/08_HTML_Help.quillo");
    EXPECT_EQ(presenter.questions()[0].buttons.value(0), "OK");
    EXPECT_TRUE(presenter.questions()[0].buttons.value(1).isEmpty());
}

}
