/*
 * Sends arrangement commands by name to a page of four shapes and checks what they do to the page
 * order, the geometry, the menu state and the undo list. The shapes are called a to d after their
 * index in the fixture's list. A test picks shapes with selectLetters, sends an action with
 * perform or asks about it with enabled, then reads the result from order(), the shapes' bounds or
 * the manager. Each test gets a new page, but the rows of a table share one, so a row that depends
 * on state an earlier row changed has to set it again.
 */
#include "CanvasTestSupport.h"
#include "canvas/page/PageGrid.h"
#include "canvas/undo/Change.h"
#include "canvas/undo/ChangeManager.h"
#include "platform/appkit/menus/MenuItem.h"
#include <functional>

namespace {

class ArrangeCommandsTest : public FourShapesFixture {
protected:
    // The page's order as letters, a being the first of the shapes.
    QString order() const
    {
        // Graphics are matched by pointer, so one that is not among the four shapes would add no
        // letter.
        QString letters;
        for (Graphic* graphic : pageOrder())
            for (int i = 0; i < shapes.size(); ++i)
                if (shapes[i].get() == graphic) letters += QChar('a' + i);
        return letters;
    }
    // Replaces the selection, since select deselects everything first; an empty string just clears
    // it. Each letter becomes an index ('c' - 'a' is 2), so it must lie between a and d.
    void selectLetters(const QString& letters)
    {
        QList<Ref<TestShape>> chosen;
        for (QChar letter : letters) chosen.append(shapes[letter.unicode() - 'a']);
        select(chosen);
    }
    bool enabled(const char* action)
    {
        MenuItem item(QString::fromLatin1(action), QString::fromLatin1(action));
        return view->validateMenuItem(&item);
    }
    // A failed ASSERT leaves only this helper: the calling test still runs on to its own checks.
    void perform(const char* action)
    {
        MenuItem item(QString::fromLatin1(action), QString::fromLatin1(action));
        ASSERT_TRUE(view->performAction(QString::fromLatin1(action), &item)) << action;
    }

};

// As an example, sendFurther with acd selected on abcd: d is last and cannot move, c is held by d,
// and a changes places with b, which gives bacd.
TEST_F(ArrangeCommandsTest, OrderingCommandsMoveTheSelectionAndKeepItsOrder)
{
    struct Case {
        const char* action;
        const char* before;
        const char* selected;
        const char* after;
    } cases[] = {
        {"bringToFront", "abcd", "bd", "bdac"},
        {"sendToBack", "abcd", "ac", "bdac"},
        {"bringCloser", "abcd", "c", "acbd"},
        {"bringCloser", "abcd", "ac", "acbd"},  // a is in front already and stays
        {"sendFurther", "abcd", "a", "bacd"},
        {"sendFurther", "abcd", "bd", "acbd"},  // d is at the back already and stays
        // A graphic held at the end holds the selected ones next to it: the selection keeps its order.
        {"bringCloser", "abcd", "abd", "abdc"},
        {"sendFurther", "abcd", "acd", "bacd"},
    };
    for (const Case& c : cases) {
        manager->reset();
        // Rebuilds the starting order, because the row before has moved the shapes. The shapes are
        // already on the page, so this relies on an insertion moving a graphic rather than adding
        // it twice.
        for (int i = 0; i < 4; ++i) view->insertIntoGlist(shapes[c.before[i] - 'a'].get(), i);
        selectLetters(QString::fromLatin1(c.selected));
        perform(c.action);
        EXPECT_EQ(order(), c.after) << c.action << " of " << c.selected;
        EXPECT_EQ(view->selectedGraphics().size(), int(strlen(c.selected))) << "the selection stays";
    }
}

TEST_F(ArrangeCommandsTest, FrontAndBackAreUndoneAndRedoneWithTheirNames)
{
    // The letters are given as d, b, yet the result starts with b, d: the order on the page
    // counts, not the order of picking.
    selectLetters(QStringLiteral("db"));
    perform("bringToFront");
    EXPECT_EQ(order(), "bdac");
    EXPECT_EQ(manager->lastChange()->changeName(), "Bring to Front");
    manager->undoChange();
    EXPECT_EQ(order(), "abcd");
    manager->redoChange();
    EXPECT_EQ(view->indexOfGraphic(shapes[1].get()), 0) << "selection order: b first";
    EXPECT_EQ(view->indexOfGraphic(shapes[3].get()), 1);

    // The redo has left bdac, so sending b and a to the back gives dcba. They started at indexes 0
    // and 2, not side by side, so the undo has to restore two separate places.
    selectLetters(QStringLiteral("ba"));
    perform("sendToBack");
    EXPECT_EQ(order(), "dcba");
    EXPECT_EQ(manager->lastChange()->changeName(), "Send To Back");
    manager->undoChange();
    EXPECT_EQ(order(), "bdac") << "every graphic at its former index";
}

// The last check covers everything since set-up, so it also relies on the fixture placing its
// shapes without a record.
TEST_F(ArrangeCommandsTest, CloserAndFurtherAreNotRecorded)
{
    selectLetters(QStringLiteral("c"));
    perform("bringCloser");
    perform("sendFurther");
    EXPECT_FALSE(manager->canUndo());
}

// The rows are only validated, never performed, so the page stays abcd throughout and no row
// depends on the one before.
TEST_F(ArrangeCommandsTest, MenuItemsFollowTheSelectionAndThePage)
{
    struct Case {
        const char* selected;
        const char* action;
        bool expected;
    } cases[] = {
        {"", "bringToFront", false},
        {"ab", "bringToFront", false},  // already the first graphics
        {"ac", "bringToFront", true},
        {"abcd", "bringToFront", false},  // the whole page
        {"b", "bringCloser", true},
        {"a", "bringCloser", false},
        {"cd", "sendToBack", false},  // already the last graphics
        {"bd", "sendToBack", true},
        {"c", "sendFurther", true},
        {"bd", "sendFurther", false},  // its last member is the page's last graphic
        {"abcd", "sendFurther", false},
        {"a", "alignLeftEdges", false},
        {"ab", "alignLeftEdges", true},
        {"ab", "alignHorizontalCenters", true},
        {"", "changeAspectRatio", false},
        {"c", "changeAspectRatio", true},
        {"", "deselectAll", false},
        {"c", "deselectAll", true},
        {"", "lock", false},
        {"a", "lock", true},
        {"a", "delete", true},
        {"", "delete", false},
        {"abcd", "selectAll", false},
        {"abc", "selectAll", true},
        {"ab", "joinPaths", false},  // two graphics, but no paths
        {"abcd", "tighten", false},
        {"abcd", "loosen", false},
        {"abcd", "collapse", false},
        {"abcd", "animate", false},
        {"a", "alignToGrid", false},  // snapping is off
        {"a", "link", false},
        {"a", "someOtherCommand", true},
    };
    for (const Case& c : cases) {
        selectLetters(QString::fromLatin1(c.selected));
        EXPECT_EQ(enabled(c.action), c.expected) << c.action << " with [" << c.selected << "]";
    }
}

TEST_F(ArrangeCommandsTest, GridCommandsNeedSnappingASpacingAboveOneAndASelection)
{
    selectLetters(QStringLiteral("b"));
    // The flag is inverted: clearing it turns snapping on.
    view->state().flags.gridDisabled = false;
    EXPECT_TRUE(enabled("alignToGrid"));
    EXPECT_TRUE(enabled("sizeToGrid"));
    PageGrid::storeGridSpacing(*view, 1);
    EXPECT_FALSE(enabled("sizeToGrid"));
    PageGrid::storeGridSpacing(*view, 10);
    // The two coordinates round in different directions on a grid of 10: 13 goes down to 10 and 27
    // goes up to 30.
    shapes[1]->setBounds(NSMakeRect(13, 27, 14, 14));
    perform("alignToGrid");
    EXPECT_EQ(shapes[1]->bounds().origin, NSMakePoint(10, 30));
    perform("sizeToGrid");
    EXPECT_EQ(shapes[1]->bounds(), NSMakeRect(10, 30, 10, 10)) << "the far corner (24, 44) goes to (20, 40)";
    // Neither grid command leaves an undo record, unlike the edge and centre alignments tested
    // below.
    EXPECT_FALSE(manager->canUndo());
}

// The first check runs with nothing selected and nothing locked. After that c is locked and
// unlocked again, and the answer for unlock has to change with it both times.
TEST_F(ArrangeCommandsTest, UnlockIsOfferedWhileTheWholePageHasALockedGraphic)
{
    EXPECT_FALSE(enabled("unlock"));
    selectLetters(QStringLiteral("c"));
    perform("lock");
    EXPECT_TRUE(enabled("unlock"));
    perform("unlock");
    EXPECT_FALSE(enabled("unlock"));
}

// The start rectangles span x 10 to 21 and 60 to 90, and y -300 to -289 and -250 to -200, so the
// outermost edges are 10, 90, -300 and -200. The centre commands take the first shape's centre,
// with half its size rounded down: 11 / 2 gives 5, hence 15 and -295.
TEST_F(ArrangeCommandsTest, AlignmentsLineUpTheOutermostEdgeOrTheFirstCentre)
{
    struct Case {
        const char* action;
        std::function<float(const NSRect&)> measure;
        float expected;
    } cases[] = {
        {"alignLeftEdges", [](const NSRect& r) { return NSMinX(r); }, 10},
        {"alignRightEdges", [](const NSRect& r) { return NSMaxX(r); }, 90},
        {"alignBottomEdges", [](const NSRect& r) { return NSMinY(r); }, -300},
        {"alignTopEdges", [](const NSRect& r) { return NSMaxY(r); }, -200},
        {"alignVerticalCenters", [](const NSRect& r) { return NSMinX(r) + std::floor(r.size.width / 2); }, 15},
        {"alignHorizontalCenters", [](const NSRect& r) { return NSMinY(r) + std::floor(r.size.height / 2); }, -295},
    };
    // Below the page, where a search starting at 0 would move every top up to 0.
    const NSRect start[] = {NSMakeRect(10, -300, 11, 11), NSMakeRect(60, -250, 30, 50)};
    // Both bounds are set again for each row, since the previous alignment moved at least one of
    // the shapes.
    for (const Case& c : cases) {
        shapes[0]->setBounds(start[0]);
        shapes[1]->setBounds(start[1]);
        selectLetters(QStringLiteral("ab"));
        perform(c.action);
        EXPECT_FLOAT_EQ(c.measure(shapes[0]->bounds()), c.expected) << c.action;
        EXPECT_FLOAT_EQ(c.measure(shapes[1]->bounds()), c.expected) << c.action;
    }
    EXPECT_TRUE(manager->canUndo()) << "each alignment is recorded";
}

// Shape a is left unselected as the control: its rotation must stay 0 while b and c take 30. The
// rotation is not recorded for undo.
TEST_F(ArrangeCommandsTest, RadiusAndRotationGoToEverySelectedGraphic)
{
    selectLetters(QStringLiteral("bc"));
    view->takeRotationValueFrom(30);
    EXPECT_FLOAT_EQ(shapes[1]->rotation(), 30);
    EXPECT_FLOAT_EQ(shapes[2]->rotation(), 30);
    EXPECT_FLOAT_EQ(shapes[0]->rotation(), 0);
    EXPECT_FALSE(manager->canUndo());
}

} // namespace
