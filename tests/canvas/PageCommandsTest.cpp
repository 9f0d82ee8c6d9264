/*
 * Runs page menu commands through validateMenuItem, which enables an item and, for the grid items,
 * also sets its title and tag, and performAction, which carries out the command named by a string.
 * The delete and select-all tests use the fixture's page and validate again after the command,
 * because the command changes the selection that the answer depends on. The grid test builds a
 * fresh page for each row, since it varies spacing, zoom and flags.
 */
#include "CanvasTestSupport.h"
#include "canvas/undo/Change.h"
#include "canvas/undo/ChangeManager.h"
#include "platform/appkit/menus/MenuItem.h"

namespace {

class PageCommandsTest : public PageFixture {
protected:
    bool validate(GraphicView& page, MenuItem& item) { return page.validateMenuItem(&item); }
};

TEST_F(PageCommandsTest, DeleteTakesTheSelectionOffThePageAsOneUndoableChange)
{
    const QList<Ref<TestShape>> shapes{TestShape::at(0, 0), TestShape::at(20, 0), TestShape::at(40, 0), TestShape::at(60, 0)};
    addToPage(shapes);
    select({shapes[1], shapes[3]});
    MenuItem item(QStringLiteral("Delete"), QStringLiteral("delete"));
    EXPECT_TRUE(validate(*view, item));

    // Emptied here so that the first rectangle found below comes from the delete and not from
    // adding or selecting the shapes.
    view->cached.clear();
    ASSERT_TRUE(view->performAction(QStringLiteral("delete"), &item));
    EXPECT_EQ(pageOrder(), (QList<Graphic*>{shapes[0].get(), shapes[2].get()}));
    EXPECT_TRUE(view->hasEmptySelection());
    EXPECT_FALSE(validate(*view, item)) << "nothing is left to delete";
    ASSERT_FALSE(view->cached.isEmpty());
    EXPECT_TRUE(NSContainsRect(view->cached.first(), NSUnionRect(shapes[1]->extendedBounds(), shapes[3]->extendedBounds())))
        << "the deleted graphics vanish in one redraw";
    // This covers the two deleted shapes too: they leave the page but stay active, and the undo
    // below puts these same objects back.
    for (const Ref<TestShape>& shape : shapes) EXPECT_TRUE(shape->isActive());

    ASSERT_TRUE(manager->canUndo());
    EXPECT_EQ(manager->lastChange()->changeName(), "Delete");
    manager->undoChange();
    EXPECT_EQ(pageOrder().size(), 4);
    EXPECT_EQ(view->selectionPointers(), (QList<Graphic*>{shapes[1].get(), shapes[3].get()})) << "undo brings them back selected";
    manager->redoChange();
    EXPECT_EQ(pageOrder(), (QList<Graphic*>{shapes[0].get(), shapes[2].get()}));
}

TEST_F(PageCommandsTest, SelectAllIsEnabledWhileSomeGraphicIsNotSelected)
{
    MenuItem item(QStringLiteral("Select All"), QStringLiteral("selectAll"));
    EXPECT_FALSE(validate(*view, item)) << "an empty page";
    const QList<Ref<TestShape>> shapes{TestShape::at(0, 0), TestShape::at(20, 0)};
    addToPage(shapes);
    select({shapes[0]});
    EXPECT_TRUE(validate(*view, item));
    view->performAction(QStringLiteral("selectAll"), &item);
    EXPECT_EQ(view->selectedGraphics().size(), 2);
    EXPECT_FALSE(validate(*view, item));
}

TEST_F(PageCommandsTest, GridItemsAreEnabledByTheSpacingOnScreenAndTitledByTheGridsState)
{
    // What counts is spacing times zoom. 2 at zoom 2 gives 4 and enables the hide item just as 4
    // at zoom 1 does; 1 at zoom 1 enables neither item; 1 at 1.25 enables snapping only. The
    // titles follow the flags alone, so a disabled item still gets its right title.
    struct Case {
        float spacing, zoom;
        bool shown, snapping;
        bool hideEnabled;
        const char* hideTitle;
        bool enableEnabled;
        const char* enableTitle;
    } cases[] = {
        {10, 1, false, false, true, "Show Grid", true, "Turn Grid On"},
        {10, 1, true, true, true, "Hide Grid", true, "Turn Grid Off"},
        // The grid is drawn from 4 pixels on screen, snapping is offered above 1 pixel.
        {4, 1, false, true, true, "Show Grid", true, "Turn Grid Off"},
        {3.9f, 1, false, true, false, "Show Grid", true, "Turn Grid Off"},
        {2, 2, true, false, true, "Hide Grid", true, "Turn Grid On"},
        {1, 1, false, false, false, "Show Grid", false, "Turn Grid On"},
        {1, 1.25f, false, false, false, "Show Grid", true, "Turn Grid On"},
    };
    for (const Case& c : cases) {
        Ref<ZoomablePage> page = makeRef<ZoomablePage>(NSMakeRect(0, 0, 100, 100));
        page->setZoomValue(c.zoom);
        page->setGridSpacing(c.spacing);
        page->state().flags.showGrid = c.shown;
        // The flag is stored negated: a row that snaps has it cleared.
        page->state().flags.gridDisabled = !c.snapping;
        // Both items start with the title of the switched-off state, so a row expecting the other
        // title passes only if validation rewrote it.
        MenuItem hide(QStringLiteral("Show Grid"), QStringLiteral("hideGrid"));
        MenuItem enable(QStringLiteral("Turn Grid On"), QStringLiteral("enableGrid"));
        EXPECT_EQ(validate(*page, hide), c.hideEnabled) << c.spacing << " at " << c.zoom;
        EXPECT_EQ(hide.title(), c.hideTitle);
        EXPECT_EQ(hide.tag(), c.shown ? 0 : 1) << "the tag tells which title of the pair the item shows";
        EXPECT_EQ(validate(*page, enable), c.enableEnabled) << c.spacing << " at " << c.zoom;
        EXPECT_EQ(enable.title(), c.enableTitle);
        EXPECT_EQ(enable.tag(), c.snapping ? 0 : 1);
    }
}

} // namespace
