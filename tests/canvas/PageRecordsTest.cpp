/*
 * Checks that page edits are recorded as changes that undo and redo restore, singly or grouped. A
 * single edit passes a change object and a lambda making the edit to record(), after which the
 * manager steps back and forth over it. A MultipleChange gathers what is recorded between its
 * startChangeIn and endChange into one step, so the tests check both its list of parts and the
 * number of changes the manager counts.
 */
#include "CanvasTestSupport.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/page/PageGrid.h"
#include "canvas/undo/ValueChange.h"
#include "canvas/undo/MoveGraphicsChange.h"
#include "canvas/undo/MultipleChange.h"
#include "canvas/undo/ViewNameChange.h"

namespace {

class PageRecordsTest : public PageFixture {
protected:
    void rename(const QString& title)
    {
        record(makeRef<ViewNameChange>(view.get()), [&] { view->setPageTitle(title); });
    }
};

TEST_F(PageRecordsTest, PageNameUndoesToTheTitleAndThenToNoTitle)
{
    // The title goes from none to Cover and back to none, so the first undo must bring Cover back
    // and the second must leave no title.
    rename(QStringLiteral("Cover"));
    rename(QString());
    EXPECT_EQ(manager->lastChange()->changeName(), QStringLiteral("Page Name"));
    manager->undoChange();
    EXPECT_EQ(view->pageTitle(), QStringLiteral("Cover"));
    manager->undoChange();
    EXPECT_TRUE(view->pageTitle().isEmpty());
    manager->redoChange();
    manager->redoChange();
    EXPECT_TRUE(view->pageTitle().isEmpty());
    EXPECT_EQ(manager->numberOfDoneChanges(), 2);
}

TEST_F(PageRecordsTest, PageColorUndoesAndRedoes)
{
    Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 50, 50));
    // This page is not the fixture's own, so the manager is put in its responder chain for its
    // changes to reach it.
    page->setNextResponder(manager.get());
    const Ref<Color> before = page->bgColor();
    Ref<ViewColorChange> change = makeRef<ViewColorChange>(page.get());
    record(change, [&] { page->setBgColor(Color::gray()); });
    EXPECT_EQ(change->changeName(), QStringLiteral("Page Color"));
    manager->undoChange();
    EXPECT_TRUE(page->bgColor()->isEqual(before.get()));
    manager->redoChange();
    EXPECT_TRUE(page->bgColor()->isEqual(Color::gray().get()));
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
}

class MultipleChangeTest : public PageRecordsTest {
protected:
    void SetUp() override
    {
        PageRecordsTest::SetUp();
        shape = TestShape::at(0, 0);
        addToPage({shape});
        select({shape});
    }
    // The record and the lambda get the same dx, so that undo and redo cover the distance really
    // moved.
    void move(float dx)
    {
        record(makeRef<MoveGraphicsChange>(view.get(), NSMakePoint(dx, 0)), [&] {
            NSPoint by = NSMakePoint(dx, 0);
            shape->moveBy(&by);
        });
    }
    Ref<TestShape> shape;
};

TEST_F(MultipleChangeTest, PartsAreOneUndoStepUndoneInReverse)
{
    Ref<MultipleChange> group = makeRef<MultipleChange>(QStringLiteral("Service Call"));
    group->startChangeIn(view.get());
    rename(QStringLiteral("Answer"));
    move(5);
    // No explicit record is made here: setting the spacing adds its own change, the third part of
    // the group.
    PageGrid::setGridSpacing(*view, 20);
    group->endChange();

    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
    EXPECT_EQ(group->changes().size(), 3);
    EXPECT_EQ(group->changeName(), QStringLiteral("Service Call"));
    manager->undoChange();
    EXPECT_EQ(shape->bounds().origin.x, 0);
    EXPECT_TRUE(view->pageTitle().isEmpty());
    // The spacing was 10 before the group set it to 20.
    EXPECT_EQ(PageGrid::gridSpacingRegardless(*view), 10);
    manager->redoChange();
    EXPECT_EQ(shape->bounds().origin.x, 5);
    EXPECT_EQ(view->pageTitle(), QStringLiteral("Answer"));
    EXPECT_EQ(PageGrid::gridSpacingRegardless(*view), 20);
}

TEST_F(MultipleChangeTest, NameComesFromItselfThenItsLastPart)
{
    EXPECT_EQ(MultipleChange().changeName(), QString());
    Ref<MultipleChange> group = makeRef<MultipleChange>();
    group->startChangeIn(view.get());
    move(1);
    rename(QStringLiteral("Named"));
    group->endChange();
    // The rename was recorded after the move, so its name is used while the group has none of its
    // own.
    EXPECT_EQ(group->changeName(), QStringLiteral("Page Name"));
    group->setName(QStringLiteral("Both"));
    EXPECT_EQ(group->changeName(), QStringLiteral("Both"));
}

TEST_F(MultipleChangeTest, DisabledPartStaysAndUndoesNothing)
{
    Ref<MultipleChange> group = makeRef<MultipleChange>();
    group->startChangeIn(view.get());
    Ref<GridChange> idle = makeRef<GridChange>(view.get());
    idle->startChangeIn(view.get());
    // Disabled between its start and end, this part still counts in the group, but undo passes
    // over it and only the move is reverted.
    idle->disable();
    idle->endChange();
    move(3);
    group->endChange();

    EXPECT_EQ(group->changes().size(), 2);
    manager->undoChange();
    EXPECT_EQ(shape->bounds().origin.x, 0);
    EXPECT_EQ(PageGrid::gridSpacingRegardless(*view), 10);
    manager->redoChange();
    EXPECT_EQ(shape->bounds().origin.x, 3);
}

} // namespace
