/*
 * Drives the main menu of a document window by key presses, item validation and direct item
 * actions, and checks the effect on the page. Keys mostly go through the application's queue, but
 * the page-field test sends Qt events straight to the field to see which of them it passes on.
 * Item titles change only when an item is validated, so tests validate before they read a title.
 */
#include "MainMenuFixture.h"
#include "platform/appkit/views/WindowHost.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

namespace {

using MainMenu = MainMenuFixture;

TEST_F(MainMenu, EveryCommandReachesAResponderOfADocumentWindow)
{
    addRectangle(100);
    // A std::function, because the lambda calls itself for each submenu.
    std::function<void(Menu*)> visit = [&](Menu* menu) {
        // The PostScript menu's commands belong to the console's own windows (tests/console presses them).
        if (menu == app->windowsMenu() || menu->title() == QLatin1String("PostScript")) return;
        for (const Ref<MenuItem>& entry : menu->itemArray()) {
            if (Menu* sub = entry->submenu()) {
                visit(sub);
            } else if (!entry->isSeparatorItem()) {
                EXPECT_TRUE(Menu::targetForItem(entry.get())) << "nobody answers " << entry->action().toStdString();
            }
        }
    };
    visit(app->mainMenu());
    ASSERT_TRUE(document->window()->host());
    QMenuBar* bar = document->window()->host()->menuBar();
    ASSERT_TRUE(bar) << "a document window shows the main menu";
    // Each top-level item of the main menu must have one action in the window's menu bar.
    EXPECT_EQ(bar->actions().size(), app->mainMenu()->numberOfItems());
}

TEST_F(MainMenu, KeysSelectDeleteAndUndoWithTheChangeManagersTitles)
{
    addRectangle(100);
    addRectangle(200);
    page->deselectAll(page);
    EXPECT_FALSE(enabled("delete"));
    EXPECT_EQ(item("undoChange")->title(), "Undo") << "as the file has it";
    // Validation rewrites the title: before this call it is plain "Undo", after it "Undo "
    // followed by the name of a change.
    ASSERT_TRUE(enabled("undoChange"));
    EXPECT_TRUE(item("undoChange")->title().startsWith(QLatin1String("Undo "))) << item("undoChange")->title().toStdString();

    press(QStringLiteral("a"), NSCommandKeyMask);
    EXPECT_EQ(page->selectedGraphics().size(), 2);
    ASSERT_TRUE(enabled("delete"));
    press(QString(QChar(NSDeleteFunctionKey)), NSFunctionKeyMask);
    EXPECT_TRUE(page->isEmpty());
    // Validated again after the delete, since the title would otherwise still name the earlier
    // change.
    Menu::validateItem(item("undoChange"));
    EXPECT_EQ(item("undoChange")->title(), "Undo Delete");

    press(QStringLiteral("z"), NSCommandKeyMask);
    EXPECT_EQ(page->graphics().size(), 2);
    ASSERT_TRUE(enabled("redoChange"));
    EXPECT_EQ(item("redoChange")->title(), "Redo Delete");
    // Redo repeats the delete and uses up the only undone change, which is why the next key finds
    // nothing to redo.
    press(QStringLiteral("Z"), NSCommandKeyMask | NSShiftKeyMask);
    EXPECT_TRUE(page->isEmpty());
    press(QStringLiteral("y"), NSCommandKeyMask);
    EXPECT_TRUE(page->isEmpty()) << "nothing left to redo";
    // The redo that did nothing must not disturb the undo history: one undo still brings both
    // rectangles back.
    press(QStringLiteral("z"), NSCommandKeyMask);
    EXPECT_EQ(page->graphics().size(), 2);
}

// A control of the window (the page-number field) passes on menu keys it does not use itself, takes
// those it does (select all, paste), and gives the keyboard back to the page when its typing ends.
TEST_F(MainMenu, MenuKeysReachTheMenuFromThePageFieldAndReturnGivesTheKeysBackToThePage)
{
    addRectangle(100);
    page->deselectAll(page);
    QWidget* host = document->window()->host();
    ASSERT_TRUE(host);
    auto* field = host->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    // Sends the key to the field at once, without the application's queue that press() goes
    // through.
    auto type = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(field, &press);
    };
    field->setFocus();
    ASSERT_EQ(host->focusWidget(), field);

    const int windows = app->layoutCount();
    type(Qt::Key_N, Qt::ControlModifier, QStringLiteral("\x0e"));
    EXPECT_EQ(app->layoutCount(), windows + 1) << "Ctrl+N in the field makes a new document";
    // The new document came to the front. Making this window key again hands the keyboard to its
    // page, so the field has to be focused once more afterwards.
    document->window()->makeKeyAndOrderFront();
    field->setFocus();

    // With text in the field and one unselected rectangle on the page, the two checks below show
    // which of them took the key.
    field->setText(QStringLiteral("1"));
    type(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
    EXPECT_TRUE(page->selectedGraphics().isEmpty()) << "the field selects its own text";
    EXPECT_EQ(field->selectedText(), QStringLiteral("1"));

    type(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(host->focusWidget(), host) << "after Return, keys go to the page";

    // A window made key again gives its page the keyboard, whichever control had it before.
    field->setFocus();
    // Opening another document takes key status away, so that this window can become key again.
    Ref<DocumentGravix> other = DocumentGravix::newDocument();
    document->window()->makeKeyAndOrderFront();
    EXPECT_EQ(host->focusWidget(), host);
    other->close(nullptr);
}

TEST_F(MainMenu, ZoomKeysStepTheLadderAndTheGridItemsFollowThePage)
{
    // Starts at zoom 1, goes one step in, returns to 1 and goes one step out, so both steps are
    // measured from 1.
    press(QStringLiteral("+"), NSCommandKeyMask | NSShiftKeyMask);
    EXPECT_FLOAT_EQ(page->zoom(), GraphicViewVorlanDesign::zoomInStep(1));
    press(QStringLiteral("0"), NSCommandKeyMask);
    EXPECT_FLOAT_EQ(page->zoom(), 1);
    press(QStringLiteral("-"), NSCommandKeyMask);
    EXPECT_FLOAT_EQ(page->zoom(), GraphicViewVorlanDesign::zoomOutStep(1));

    ASSERT_TRUE(enabled("hideGrid"));
    // One action both shows and hides the grid, and the title names what it will do next: "Show
    // Grid" while the grid is hidden.
    EXPECT_EQ(item("hideGrid")->title(), "Show Grid");
    Menu::performActionForItem(item("hideGrid"));
    EXPECT_TRUE(page->gridIsVisible());
    Menu::validateItem(item("hideGrid"));
    EXPECT_EQ(item("hideGrid")->title(), "Hide Grid");
}

} // namespace
