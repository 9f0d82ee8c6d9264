/*
 * Drives a Browser over a small two-level tree and checks paths, column loading and in-place
 * editing. One Tree object serves as both delegate and action target, so it supplies the rows,
 * counts the clicks and logs ended edits. Its lists can be changed in the middle of a test, but a
 * loaded column keeps its old rows until validation finds it invalid. The delegate has to be set
 * before column zero is loaded, which the fixture's SetUp does.
 */
#include "platform/appkit/controls/Browser.h"
#include "platform/appkit/controls/BrowserDelegate.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "tests/support/WindowTestEnvironment.h"
#include <QLineEdit>
#include <QMap>
#include <QTest>

namespace {

// A tree of names: "/" holds a, b (a folder) and c; b holds x and y.
class Tree : public BrowserDelegate, public Responder {
public:
    Tree()
    {
        addAction(QStringLiteral("clicked"), [this](Object*) { ++clicks; });
        addAction(QStringLiteral("doubled"), [this](Object*) { ++doubles; });
    }
    // Rows past column 0 depend on the title the browser itself holds for the selected row of
    // column 0. With "b" selected the answer is inner; with "a" or "c" it is an empty list.
    QStringList rowsOf(Browser& browser, int column)
    {
        if (column == 0) return top;
        return browser.titleOfRow(browser.selectedRowInColumn(0), 0) == QLatin1String("b") ? inner : QStringList();
    }
    int numberOfRowsInColumn(Browser& browser, int column) override { return int(rowsOf(browser, column).size()); }
    QString titleOfRow(Browser& browser, int row, int column) override { return rowsOf(browser, column).value(row); }
    bool isLeaf(Browser& browser, int row, int column) override { return !(column == 0 && rowsOf(browser, 0).value(row) == "b"); }
    bool isColumnValid(Browser&, int column) override { return !invalid.contains(column); }
    void browserDidEndEditing(Browser&, int row, int column, const QString& text, int movement) override
    {
        // One string for each ended edit, as row,column:text:movement. The text is only logged, so
        // the tree keeps its old titles.
        ends << QStringLiteral("%1,%2:%3:%4").arg(row).arg(column).arg(text).arg(movement);
    }

    QStringList top{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QStringList inner{QStringLiteral("x"), QStringLiteral("y")};
    QList<int> invalid;
    QStringList ends;
    int clicks = 0, doubles = 0;
};

class BrowserTest : public ScriptedAppTest {
protected:
    void SetUp() override
    {
        ScriptedAppTest::SetUp();
        browser = makeRef<Browser>();
        browser->ensureWidget();
        browser->setDelegate(tree.get());
        browser->setTarget(tree.get());
        browser->setAction(QStringLiteral("clicked"));
        browser->setDoubleAction(QStringLiteral("doubled"));
        browser->loadColumnZero();
    }
    Ref<Tree> tree = makeRef<Tree>();
    Ref<Browser> browser;
};

TEST_F(BrowserTest, SelectingAFolderOpensItsColumnAndThePathNamesTheSelection)
{
    EXPECT_EQ(browser->path(), "/");
    browser->clickRow(1, 0);
    EXPECT_EQ(tree->clicks, 1);
    ASSERT_EQ(browser->numberOfColumns(), 2);
    EXPECT_EQ(browser->numberOfRows(1), 2);
    browser->selectRow(1, 1);
    EXPECT_EQ(browser->path(), "/b/y");
    EXPECT_EQ(browser->selectedColumn(), 1);
    browser->selectRow(2, 0);
    EXPECT_EQ(browser->numberOfColumns(), 1) << "a leaf opens no column";
    EXPECT_EQ(browser->path(), "/c");

    EXPECT_TRUE(browser->setPath(QStringLiteral("/b/x")));
    EXPECT_EQ(browser->selectedRowInColumn(1), 0);
    // Both failures differ: "b" has no row "z", while "a" is a leaf and so has no column to search
    // for "x".
    EXPECT_FALSE(browser->setPath(QStringLiteral("/b/z")));
    EXPECT_FALSE(browser->setPath(QStringLiteral("/a/x")));
    browser->doubleClickRow(0, 0);
    EXPECT_EQ(tree->doubles, 1);
}

TEST_F(BrowserTest, ValidationReloadsInvalidColumnsKeepingTheSelectedRows)
{
    browser->setPath(QStringLiteral("/b/y"));
    tree->inner = {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r")};
    // The tree now holds p, q and r, but column 1 still counts as valid, so its loaded titles
    // stay.
    browser->validateVisibleColumns();
    EXPECT_EQ(browser->titleOfRow(0, 1), "x") << "a valid column is kept";
    tree->invalid = {1};
    browser->validateVisibleColumns();
    EXPECT_EQ(browser->numberOfRows(1), 3);
    // The selection is kept by row number, not by title: row 1 was "y" and is now "q".
    EXPECT_EQ(browser->path(), "/b/q");
    tree->inner = {QStringLiteral("p")};
    browser->validateVisibleColumns();
    EXPECT_EQ(browser->path(), "/b") << "a row that went is no longer selected";
}

TEST_F(BrowserTest, AnInPlaceEditReportsItsTextAndMovementAndTabMovesToTheNextCell)
{
    browser->setPath(QStringLiteral("/b/x"));
    browser->editSelectedCell(1);
    ASSERT_TRUE(browser->cellEditor());
    EXPECT_EQ(browser->cellEditor()->selectedText(), "x");
    // The editor opens with the whole title selected, so typing replaces "x" instead of adding to
    // it.
    QTest::keyClicks(browser->cellEditor(), QStringLiteral("new"));
    QTest::keyClick(browser->cellEditor(), Qt::Key_Tab);
    EXPECT_FALSE(browser->isEditing());
    EXPECT_EQ(tree->ends, QStringList{QStringLiteral("0,1:new:%1").arg(NSTabTextMovement)});
    EXPECT_EQ(browser->selectedRowInColumn(1), 1);

    browser->editSelectedCell(1);
    // Nothing was typed this time, yet the edit still reports its end, with the unchanged title
    // "y".
    QTest::keyClick(browser->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(tree->ends.last(), QStringLiteral("1,1:y:%1").arg(NSReturnTextMovement));
    EXPECT_EQ(browser->selectedRowInColumn(1), 1) << "Return stays on the cell";
}

}
