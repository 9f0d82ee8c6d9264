/*
 * Checks how a drawing page moves its selection by menu action, looks graphics up by anchor name,
 * and places inserted graphics. The fixture keeps five shapes whose position in its own list
 * equals their position in the page's front-to-back list, so a test can name a graphic by number.
 * Tests set a starting selection, send an action by name through the fixture, then read the page
 * back. Locked and hidden shapes are the ones that selecting must pass over.
 */
#include "CanvasTestSupport.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/HTMLRecord.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/text/TextLinkRecord.h"
#include "platform/appkit/Application.h"

namespace {

// A drawing page with five shapes a to e, a in front, none selected.
class SelectionStepping : public DrawingPageFixture {
protected:
    void SetUp() override
    {
        DrawingPageFixture::SetUp();
        for (int i = 0; i < 5; ++i)
            shapes.append(TestShape::at(20 * i, 0));
        // Inserted from e to a because each insertion goes to the front. That leaves shapes[i] at
        // glist index i, which selectedIndex() depends on.
        for (auto it = shapes.crbegin(); it != shapes.crend(); ++it)
            page->insertGraphic(it->get());
        page->deselectAll(page.get());
    }
    void selectOnly(int index)
    {
        page->deselectAll(page.get());
        if (index >= 0)
            page->selectGraphic(shapes[index].get());
    }
    int selectedIndex() const
    {
        // The number comes from the page's list, so it matches shapes only while no other graphic
        // has been inserted in front of them.
        return page->selectedGraphic() ? int(page->glist().indexOf(Ref<Graphic>(page->selectedGraphic()))) : -1;
    }
    QList<Ref<TestShape>> shapes;
};

TEST_F(SelectionStepping, NextAndPreviousWrapRoundAndSkipLockedAndHiddenGraphics)
{
    // With b and d out, only 0, 2 and 4 can be reached. Next from 4 wraps to 0 and previous from 0
    // wraps to 4; with nothing selected, next starts at the front and previous at the back.
    shapes[1]->lockGraphic();
    shapes[3]->setVisible(false);
    struct Case {
        const char* action;
        int selected;  // -1: none
        int expected;
    } cases[] = {
        {"selectNext", -1, 0}, {"selectNext", 0, 2}, {"selectNext", 2, 4}, {"selectNext", 4, 0},
        {"selectPrev", -1, 4}, {"selectPrev", 4, 2}, {"selectPrev", 2, 0}, {"selectPrev", 0, 4},
    };
    for (const Case& c : cases) {
        selectOnly(c.selected);
        perform(c.action);
        EXPECT_EQ(selectedIndex(), c.expected) << c.action << " from " << c.selected;
        // A step must replace the selection, not add to it.
        EXPECT_EQ(page->selectedGraphics().size(), 1);
    }
    EXPECT_FALSE(inspector.inspectedSelections.isEmpty()) << "the inspector follows";
}

TEST_F(SelectionStepping, NothingEligibleBeeps)
{
    for (const Ref<TestShape>& shape : shapes)
        shape->lockGraphic();
    // The count belongs to the whole application, so only the difference counts: two actions, two
    // beeps.
    const int beeps = Application::beepCount();
    perform("selectNext");
    perform("selectPrev");
    EXPECT_EQ(Application::beepCount(), beeps + 2);
    EXPECT_TRUE(page->hasEmptySelection());
}

TEST_F(SelectionStepping, SelectAllOfTypeTakesTheUnlockedVisibleGraphicsOfExactlyTheSelectedClass)
{
    // Unlocked and visible, so its class alone can keep it out of the selection.
    const Ref<PlainShape> other = Graphic::make<PlainShape>();
    other->setBounds(NSMakeRect(200, 200, 10, 10));
    page->insertGraphic(other.get());
    shapes[2]->lockGraphic();
    shapes[4]->setVisible(false);
    selectOnly(0);
    ASSERT_TRUE(enabled("selectAllOfType"));
    perform("selectAllOfType");
    // Front to back: a, b and d. c is locked and e is hidden.
    EXPECT_EQ(page->selectionPointers(), (QList<Graphic*>{shapes[0].get(), shapes[1].get(), shapes[3].get()}));
    EXPECT_FALSE(enabled("selectAllOfType")) << "needs exactly one selected";

    perform("delete");
    EXPECT_TRUE(page->glist().contains(Ref<Graphic>(shapes[2]))) << "the locked one stays";
    EXPECT_TRUE(page->glist().contains(Ref<Graphic>(shapes[4]))) << "the hidden one stays";
    EXPECT_TRUE(page->glist().contains(Ref<Graphic>(other)));

    page->selectAllOfClass(&TestShape::staticClass());
    EXPECT_TRUE(page->hasEmptySelection()) << "what is left is locked or hidden";
    // Unlocking c makes it the one shape that qualifies, as e is still hidden.
    shapes[2]->unlockGraphic();
    page->selectAllOfClass(&TestShape::staticClass());
    EXPECT_EQ(page->selectionPointers(), (QList<Graphic*>{shapes[2].get()}));
}

TEST_F(SelectionStepping, AnchorsAreListedFromTheBackAndFoundByName)
{
    const Ref<TextGraphic> text = Graphic::make<TextGraphic>();
    text->setBounds(NSMakeRect(0, 300, 100, 20));
    const Ref<HTMLRecord> chapters = makeRef<HTMLRecord>();
    QList<Ref<HTMLRecord>> list;
    for (const char* name : {"a", "b"}) {
        Ref<TextLinkRecord> chapter = makeRef<TextLinkRecord>();
        chapter->setSourceAnchor(QLatin1String(name));
        list.append(chapter);
    }
    text->setHtmlRecord(chapters);
    text->htmlRecord()->setChapterList(&list);
    const Ref<HTMLRecord> record = makeRef<HTMLRecord>();
    record->setSourceAnchor(QStringLiteral("c"));
    shapes[0]->setHtmlRecord(record);
    page->insertGraphicAtBottom(text.get());

    // The text is at the back, so its chapters come first, and they too are listed last to first:
    // b, a, then c from the front shape.
    EXPECT_EQ(page->anchors(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(page->graphicWithSourceAnchor(QStringLiteral("c"), nullptr), shapes[0].get());
    EXPECT_EQ(page->graphicWithSourceAnchor(QStringLiteral("a"), nullptr), text.get());
    EXPECT_EQ(page->graphicWithSourceAnchor(QStringLiteral("nowhere"), nullptr), nullptr);
    // Shapes b to e were given no anchor, and a null name must not match them.
    EXPECT_EQ(page->graphicWithSourceAnchor(QString(), nullptr), nullptr);
}

TEST_F(SelectionStepping, InsertionHelpersPutAGraphicInFrontUnselectedOrAtTheBack)
{
    const Ref<TestShape> front = TestShape::at(300, 300);
    front->select();
    page->insertGraphicAndDeselect(front.get());
    EXPECT_EQ(page->glist().first().get(), front.get());
    EXPECT_FALSE(front->isSelected());

    const Ref<TestShape> back = TestShape::at(300, 300);
    back->select();
    // back is not on the page yet, so deselecting there leaves it selected. After the insertion a
    // and back are both selected, with back last.
    selectOnly(0);
    page->insertGraphicAtBottom(back.get());
    EXPECT_EQ(page->glist().last().get(), back.get());
    EXPECT_EQ(page->selectedGraphics().last().get(), back.get());

    // Goes to the whole list and not just the selection: b to e are unselected and still get the
    // 7.
    page->glistTryToPerform(QStringLiteral("setCount:"), AttributeValue(7));
    for (const Ref<TestShape>& shape : shapes)
        EXPECT_EQ(shape->count(), 7);
    page->glistTryToPerform(QStringLiteral("lockGraphic"));
    EXPECT_TRUE(back->isLocked() && front->isLocked());
}

}
