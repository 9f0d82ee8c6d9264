/*
 * Drives the shared hierarchy browser over a document and checks that showing, linking and
 * renaming act on the object in the selected row. Column 0 lists the pages, column 1 what is on
 * the chosen page, and column 2 the members of a chosen group, so a row is clicked only after its
 * parent is selected. Graphics are put on the page before the browser opens. Values set in a field
 * take effect when the matching change method is called, and the checks then read the graphic, its
 * link record or the browser's titles.
 */
#include "graphics/groups/Group.h"
#include "graphics/HTMLRecord.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/controls/Browser.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/views/Window.h"
#include "tests/web/LinkFixture.h"
#include "web/HierarchyBrowser.h"
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

class HierarchyBrowserTest : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        names = HierarchyBrowser::sharedInstance();
        ASSERT_TRUE(names);
    }
    // The browser opened from the menu on the document, and the row chosen in the column as by a click.
    void open() { HierarchyBrowser::orderFrontHierarchyBrowser(document.get()); }
    // The row comes first and both count from 0: click(1, 2) is the second row of the third
    // column.
    void click(int row, int column) { names->browser()->clickRow(row, column); }
    // The note is the name the browser shows. Without a URL the graphic gets no link record here.
    Ref<Graphic> named(const char* name, float x, const char* url = nullptr)
    {
        Ref<Graphic> graphic = rectangle(x, 100);
        graphic->setNote(QString::fromLatin1(name));
        if (url) graphic->setHtmlRecord(makeRef<HTMLRecord>(QString::fromLatin1(url), QStringLiteral("alt")));
        return graphic;
    }

    HierarchyBrowser* names = nullptr;
};

TEST_F(HierarchyBrowserTest, TwoGraphicsOfOneNameEachShowTheirOwnLinkAndAnEditChangesOnlyTheSelectedOne)
{
    // Both carry the same name, so the title cannot tell them apart. The graphic added last is
    // listed first: front is row 0 and back is row 1.
    Ref<Graphic> back = named("a", 10, "https://back.example/");
    Ref<Graphic> front = named("a", 200, "https://front.example/");
    open();
    // Opening already selects the page, which is why column 1 can be used without clicking column
    // 0.
    EXPECT_EQ(names->browser()->path(), "/" + names->browser()->titleOfRow(0, 0));
    ASSERT_EQ(names->browser()->numberOfRows(1), 2);
    click(0, 1);
    EXPECT_EQ(names->urlField()->stringValue(), "https://front.example/");
    click(1, 1);
    EXPECT_EQ(names->urlField()->stringValue(), "https://back.example/");
    EXPECT_TRUE(names->urlField()->isEnabled());
    names->urlField()->setStringValue(QStringLiteral("https://new.example/"));
    names->changeHtmlRecord();
    EXPECT_EQ(back->htmlRecord()->HREF(), "https://new.example/");
    // The alternate text belongs to the same record and must survive a change of address.
    EXPECT_EQ(back->htmlRecord()->comment(), "alt");
    EXPECT_EQ(front->htmlRecord()->HREF(), "https://front.example/");
}

TEST_F(HierarchyBrowserTest, TheOpenImagePanelChoosesTheAlternateImageAndCancellingRemovesIt)
{
    Ref<Graphic> graphic = named("logo", 10, "https://example.org/");
    open();
    click(0, 1);
    presenter.answerOpenPanel({QStringLiteral("/art/logo.gif")});
    names->loadImagePath();
    EXPECT_EQ(presenter.questions().back().title, "Open Image");
    EXPECT_EQ(graphic->htmlRecord()->altImageURL(), "/art/logo.gif");
    // Cancelling is not a way to keep the old image: it empties the field and the record's image
    // path, while the link address stays.
    presenter.answerOpenPanel([](const OpenPanelRequest&) { return PanelAnswer::cancelled(); });
    names->loadImagePath();
    EXPECT_TRUE(names->useThisImageField()->stringValue().isEmpty());
    EXPECT_TRUE(graphic->htmlRecord()->altImageURL().isEmpty());
    EXPECT_EQ(graphic->htmlRecord()->HREF(), "https://example.org/");
}

TEST_F(HierarchyBrowserTest, ARenamedGroupMemberStaysSelectedAndTheRenameIsOneUndoableStep)
{
    Ref<Graphic> one = named("one", 10), two = named("two", 200);
    // The rectangles are on the page from the moment they are made, so they are taken off before
    // the group receives them.
    page->removeGraphics({one, two});
    Ref<Group> group = Graphic::make<Group>();
    group->initList({one, two}, NSMakeRect(10, 100, 290, 80));
    page->insertGraphic(group.get());
    open();
    click(0, 1);
    ASSERT_EQ(names->browser()->numberOfColumns(), 3);
    // Members appear in the order given to initList, so row 1 is two.
    click(1, 2);
    EXPECT_FALSE(names->urlField()->isEnabled()) << "a group's member takes no link";
    names->editMe(names->browser());
    ASSERT_TRUE(names->browser()->cellEditor());
    names->browser()->cellEditor()->setText(QStringLiteral("renamed"));
    names->browser()->endEditing(NSReturnTextMovement);
    EXPECT_EQ(two->note(), "renamed");
    EXPECT_EQ(names->browser()->selectedColumn(), 2);
    EXPECT_TRUE(names->browser()->path().endsWith(QLatin1String("/renamed")));
    EXPECT_EQ(names->nameField()->stringValue(), "renamed");
    EXPECT_EQ(lastChangeName(), "Name");
    // A single undo must bring the old name back, which shows that the rename was recorded as one
    // change.
    document->undoChange();
    EXPECT_EQ(two->note(), "two");
}

TEST_F(HierarchyBrowserTest, TabAfterANameEditsTheColumnsSelectedCellAgainAMomentLater)
{
    named("one", 10);
    named("two", 200);
    open();
    click(0, 1);
    names->editMe(names->browser());
    // The keys replace the old name, as the title becomes "first" and not "twofirst". Tab then
    // stores it in row 0 and moves the selection to row 1 without opening an editor yet.
    QTest::keyClicks(names->browser()->cellEditor(), QStringLiteral("first"));
    QTest::keyClick(names->browser()->cellEditor(), Qt::Key_Tab);
    EXPECT_FALSE(names->browser()->isEditing());
    EXPECT_EQ(names->browser()->selectedRowInColumn(1), 1);
    EXPECT_EQ(names->browser()->titleOfRow(0, 1), "first");
    EXPECT_EQ(names->browser()->titleOfRow(1, 1), "one");
    // advanceTo takes an absolute time, so the test counts on the clock standing at 0 when Tab is
    // pressed. At 0.005 the wait is still running; at EditAgainDelay the editor opens on row 1.
    EventClock::shared().advanceTo(0.005);
    RunLoop::current().fireDueEntries();
    EXPECT_FALSE(names->browser()->isEditing());
    EventClock::shared().advanceTo(HierarchyBrowser::EditAgainDelay);
    RunLoop::current().fireDueEntries();
    ASSERT_TRUE(names->browser()->isEditing());
    EXPECT_EQ(names->browser()->cellEditor()->text(), "one");
    names->browser()->endEditing(NSIllegalTextMovement);
}

TEST_F(HierarchyBrowserTest, ATextGraphicAndAPageLeaveTheLinkFieldsEmptyAndDisabled)
{
    Ref<TextGraphic> text = Graphic::make<TextGraphic>();
    text->setBounds(NSMakeRect(10, 10, 100, 30));
    // The text graphic has a link record of its own, so the empty fields show that the browser
    // leaves out its link, not that there was none.
    text->setHtmlRecord(makeRef<HTMLRecord>(QStringLiteral("https://text.example/"), QStringLiteral("alt")));
    page->insertGraphic(text.get());
    open();
    click(0, 1);
    for (TextField* field : {names->urlField(), names->altField(), names->useThisImageField()}) {
        EXPECT_TRUE(field->stringValue().isEmpty());
        EXPECT_FALSE(field->isEnabled());
    }
    click(0, 0);
    EXPECT_FALSE(names->urlField()->isEnabled());
    EXPECT_FALSE(names->getCurrentButton()->isEnabled()) << "the page shown is the current one";
}

TEST_F(HierarchyBrowserTest, ThePageIsRenamedFromTheNameFieldAndClosingItsWindowEmptiesTheBrowser)
{
    open();
    click(0, 0);
    names->nameField()->setStringValue(QStringLiteral("Welcome"));
    names->changeTheName();
    EXPECT_EQ(page->pageTitle(), "Welcome");
    EXPECT_EQ(names->browser()->titleOfRow(0, 0), "Welcome");
    EXPECT_EQ(lastChangeName(), "Page Name");

    Ref<DocumentGravix> other = DocumentGravix::newDocument();
    EXPECT_EQ(names->document(), other.get()) << "the browser follows the main window";
    // The second window is hidden, not closed. The browser therefore has no other window in view
    // to turn to when the first one closes, yet can take up this document again at the end.
    other->window()->orderOut();
    document->window()->makeKeyAndOrderFront();
    EXPECT_EQ(names->document(), document.get());
    document->window()->close();
    EXPECT_EQ(names->document(), nullptr) << "closing the shown document's window empties the browser";
    EXPECT_EQ(names->browser()->numberOfRows(0), 0);
    other->window()->makeKeyAndOrderFront();
    EXPECT_EQ(names->document(), other.get());
}


// Column 0 is titled "Page Names", each further column by the page or group it lists; every cell is set
// in the user font of size 12.
TEST_F(HierarchyBrowserTest, ColumnsCarryTheirTitlesAndCellsTheUserFontOfSize12)
{
    Ref<Graphic> one = named("one", 10), two = named("two", 200);
    page->removeGraphics({one, two});
    Ref<Group> group = Graphic::make<Group>();
    group->initList({one, two}, NSMakeRect(10, 100, 290, 80));
    // The group's note becomes the title of the column that lists its members.
    group->setNote(QStringLiteral("pair"));
    page->insertGraphic(group.get());
    open();
    Browser* browser = names->browser();
    EXPECT_EQ(browser->titleOfColumn(0), "Page Names");
    click(0, 0);
    ASSERT_GE(browser->numberOfColumns(), 2);
    EXPECT_EQ(browser->titleOfColumn(1), browser->titleOfRow(0, 0));
    click(0, 1);
    ASSERT_EQ(browser->numberOfColumns(), 3);
    EXPECT_EQ(browser->titleOfColumn(2), "pair");
    int shown = 0;
    for (const QListWidget* list : browser->widget()->findChildren<QListWidget*>()) {
        // Lists of closed columns can still be children of the widget for a while. A live column's
        // parent carries the "column" property; for the others property returns an invalid value.
        if (!list->parentWidget()->property("column").isValid())
            continue;  // a column closed earlier, on its way out
        ++shown;
        // Qt gives -1 here for a font sized in points, so the check also requires a size set in
        // pixels.
        EXPECT_EQ(list->font().pixelSize(), 12);
    }
    // Without this count the loop would pass even if it had found no lists.
    EXPECT_EQ(shown, 3);
}
}
