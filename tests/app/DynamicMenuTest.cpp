/*
 * Feeds lines of text to the shared menu builder and checks the items that appear in a small main
 * menu, then chooses them to see the bundle's code run. A line holds five fields: bundle, method,
 * menu, title and key. The builder is one instance for the whole process, so the fixture empties
 * it before and after a test. Scripted answers stand in for the user where a missing bundle brings
 * up an alert.
 */
#include "AppTestSupport.h"
#include "ToolBundleTestSupport.h"
#include "app/tools/VDDynamicMenuBuilder.h"
#include "app/tools/VDDynamicMenuItem.h"
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/menus/MenuItem.h"
#include "tests/support/WarningCatcher.h"

namespace {

// A main menu with Tools and Help submenus, and a Tools folder holding the sample menu bundle.
class DynamicMenu : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        main = makeRef<Menu>(QStringLiteral("Main"));
        for (const char* title : {"Tools", "Help"}) {
            auto item = makeRef<MenuItem>(QString::fromLatin1(title), QString());
            item->setSubmenu(makeRef<Menu>(QString::fromLatin1(title)));
            main->addItem(item);
        }
        tools.install(QStringLiteral("SampleMenuAction"));
        VDDynamicMenuBuilder::sharedInstance().reset();
    }
    void TearDown() override
    {
        // The items are dropped before the application fixture is taken down, and none reach the
        // next test.
        VDDynamicMenuBuilder::sharedInstance().reset();
        AppTest::TearDown();
    }
    void parse(const char* text) { VDDynamicMenuBuilder::sharedInstance().parseText(text, main.get(), tools.path()); }
    // The title has to be one that SetUp added, since the item found is used without a check.
    Menu* submenu(const char* title) const { return main->itemWithTitle(QString::fromLatin1(title))->submenu(); }

    Ref<Menu> main;
    ToolsFolder tools;
};

TEST_F(DynamicMenu, LinesAttachToTheirMenusAndMalformedOnesAreLoggedAndSkipped)
{
    // The refused lines are printed on standard output while the count of items goes out as a
    // warning, so both are caught.
    WarningCatcher warnings;
    testing::internal::CaptureStdout();
    // Five lines are neither blank nor comments. The one with four fields is not read, which gives
    // "read 4 items, expected 5". Of those four, the unknown submenu and the bundle name with a
    // path in it are refused, so two items remain.
    parse("# a comment line\n"
          "\n"
          "SampleMenuAction sayHello Main Say_Hello h\n"
          "SampleMenuAction 0 Help Online_Manual Ctrl+Shift+M\n"
          "SampleMenuAction sayHello Tools/Extra Never x\n"
          "only four fields here\n"
          "../Escape sayHello Tools Bad_Name b\n"
          "# a comment at the end without a newline");
    const std::string printed = testing::internal::GetCapturedStdout();

    // Underscores in the title field become spaces, since a space ends a field.
    MenuItem* hello = main->itemWithTitle(QStringLiteral("Say Hello"));
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->keyEquivalent().character, QStringLiteral("h"));
    MenuItem* manual = submenu("Help")->itemWithTitle(QStringLiteral("Online Manual"));
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(submenu("Tools")->numberOfItems(), 0);
    EXPECT_NE(printed.find("Couldn't add: SampleMenuAction sayHello Tools/Extra Never x"), std::string::npos);
    EXPECT_NE(printed.find("Couldn't add: ../Escape"), std::string::npos);
    EXPECT_TRUE(warnings.contains(QStringLiteral("DynamicMenuItems: read 4 items, expected 5")));
    EXPECT_EQ(VDDynamicMenuBuilder::sharedInstance().items().size(), 2);
}

TEST_F(DynamicMenu, ChoosingAnItemLoadsTheBundleOnceAndSendsItsMethodOrDoAction)
{
    // A 0 in the method field makes the item send doAction instead of a named method.
    parse("SampleMenuAction sayHello Main Say_Hello h\nSampleMenuAction 0 Help Manual m\n");
    ASSERT_TRUE(Menu::performActionForItem(main->itemWithTitle(QStringLiteral("Say Hello"))));
    EXPECT_EQ(qApp->property("sampleMenuAction").toString(), QStringLiteral("sayHello"));
    ASSERT_TRUE(Menu::performActionForItem(submenu("Help")->itemWithTitle(QStringLiteral("Manual"))));
    EXPECT_EQ(qApp->property("sampleMenuAction").toString(), QStringLiteral("doAction"));

    VDDynamicMenuItem* first = VDDynamicMenuBuilder::sharedInstance().items().first().get();
    Object* instance = first->classInstance();
    first->doAction(nullptr);
    // The same instance after a second action shows that the bundle was not loaded again.
    EXPECT_EQ(first->classInstance(), instance);
}

TEST_F(DynamicMenu, AMissingBundleShowsTheAlertEachTimeAndAFieldPastItsLimitSkipsTheLine)
{
    parse("NoSuchBundle 0 Main Manual m\n");
    // Two answers, because a failed load is tried and reported anew at the second choice.
    presenter.answerAlert(NSAlertDefaultReturn);
    presenter.answerAlert(NSAlertDefaultReturn);
    VDDynamicMenuItem* item = VDDynamicMenuBuilder::sharedInstance().items().first().get();
    item->doAction(nullptr);
    item->doAction(nullptr);
    ASSERT_EQ(presenter.questions().size(), 2u);
    EXPECT_EQ(presenter.questions()[0].title, QStringLiteral("Manual"));
    EXPECT_TRUE(presenter.questions()[0].message.startsWith(QStringLiteral("Missing bundle: NoSuchBundle.")));

    WarningCatcher warnings;
    const QByteArray longTitle(300, 'T');
    parse(QByteArray("SampleMenuAction 0 Main " + longTitle + " t\n").constData());
    // The one item is from the first parse: parsing adds to the list, and the line with the title
    // of 300 characters adds nothing.
    EXPECT_EQ(VDDynamicMenuBuilder::sharedInstance().items().size(), 1);
}

}
