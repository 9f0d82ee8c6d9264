/*
 * Tests the layer panel by working its controls and then comparing the panel's rows with the
 * layers of the page behind it. The set-up opens the panel through the Tools menu on the fixture's
 * page, and the inspector is a shared object, so the tear-down empties and hides it for the next
 * test. Cell tags hold layer numbers, which lets the order of the rows be compared directly with
 * the page's layer list. Changes made on the page itself are followed by loadLayersOfView, while
 * changes made through the panel have to show in both without it.
 */
#include "MainMenuFixture.h"
#include "graphics/Layer.h"
#include "inspectors/InspectorPanels.h"
#include "inspectors/LayerInspector.h"
#include "inspectors/geometry/LayoutMatrix.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/views/Panel.h"
#include "tests/support/ScriptedEvents.h"
#include <QCheckBox>

namespace {

// The layer panel over the page of a document window, opened from the Tools menu.
class LayerPanelTest : public MainMenuFixture {
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        // Installed before the menu item is performed, so the panels are in place when the command
        // runs.
        ApplicationPanels::setShared(&panels);
        ASSERT_TRUE(item("loadLayerInspector")) << "the Tools menu has Layers...";
        ASSERT_TRUE(enabled("loadLayerInspector"));
        Menu::performActionForItem(item("loadLayerInspector"));
        inspector = LayerInspector::shared();
        ASSERT_TRUE(inspector->panel() && inspector->isVisible());
        gravixPage = dynamic_cast<GraphicViewGravix*>(page);
        ASSERT_EQ(inspector->view(), gravixPage);
    }
    void TearDown() override
    {
        // Done before the base tear-down, so the shared inspector no longer refers to the page
        // when the document goes.
        inspector->empty();
        inspector->orderOut();
        ApplicationPanels::setShared(nullptr);
        MainMenuFixture::TearDown();
    }

    // Reads column 0 from top to bottom, giving the layer numbers, or the switch states when
    // asked. The three matrices share this layout, so a row that moved in just one of them shows
    // as a mismatch.
    std::vector<int> column(Matrix* matrix, bool states = false)
    {
        std::vector<int> values;
        for (int row = 0; row < matrix->numberOfRows(); ++row)
            values.push_back(states ? matrix->cellAt(row, 0)->state : matrix->cellAt(row, 0)->tag);
        return values;
    }
    std::vector<int> pageOrder()
    {
        std::vector<int> numbers;
        for (const Ref<Layer>& layer : gravixPage->layerList())
            numbers.push_back(layer->number());
        return numbers;
    }
    void clickRow(int row)
    {
        inspector->layersMatrix()->performClick(row, 0);
    }
    // Builds the notification by hand instead of typing. The text is set first because the
    // inspector takes the new value from the field, and the movement tells it how the editing
    // ended: by Return, by Tab, or by something else such as a click elsewhere.
    void endEditing(TextField* field, const QString& text, int movement)
    {
        field->setStringValue(text);
        inspector->controlTextDidEndEditing({QString::fromLatin1(NSControlTextDidEndEditingNotification), field,
                                             {{QString::fromLatin1(NSTextMovementKey), movement}}});
    }
    void addLayers(int count)
    {
        for (int i = 0; i < count; ++i)
            inspector->addALayer();
    }

    InspectorPanels panels;
    ScriptedEvents events{ScriptedEvents::KeepClockAndQueue};
    LayerInspector* inspector = nullptr;
    GraphicViewGravix* gravixPage = nullptr;
};

TEST_F(LayerPanelTest, OnlyLayerZeroCannotBeDeletedAndAddingTakesTheSelectionWhenAsked)
{
    EXPECT_EQ(column(inspector->layersMatrix()), std::vector<int>({0}));
    // Column 0 of this matrix adds a layer and column 1 deletes one, so the delete button is off
    // while layer 0 is the only row.
    EXPECT_FALSE(inspector->addDeleteMatrix()->cellAt(0, 1)->enabled);
    // The count is static and may already be above zero, so the test compares the difference.
    const int beeps = Application::beepCount();
    clickRow(0);
    inspector->deleteALayer();
    EXPECT_EQ(Application::beepCount(), beeps + 1);
    EXPECT_EQ(gravixPage->layerList().size(), 1);

    Ref<Graphic> a = addRectangle(10), b = addRectangle(100);
    page->selectAll(nullptr);
    inspector->addSelectionSwitch()->setState(1);
    inspector->addALayer();
    ASSERT_EQ(gravixPage->layerList().size(), 2);
    // A new layer goes to the end of the page's list, so the last one is the one just added.
    const int added = gravixPage->layerList().last()->number();
    EXPECT_EQ(a->layerNumber(), added);
    EXPECT_EQ(b->layerNumber(), added);
    EXPECT_EQ(inspector->layersMatrix()->selectedRow(), 1);
    // Row indexes start at 0, so the second row has index 1 while the field reads 2.
    EXPECT_EQ(inspector->numberField()->stringValue(), QStringLiteral("2"));
    EXPECT_TRUE(inspector->addDeleteMatrix()->cellAt(0, 1)->enabled);
}

TEST_F(LayerPanelTest, ASelectionOnTwoLayersShowsNoRowAndWithoutARowTheLayerButtonsAreOff)
{
    Ref<Graphic> a = addRectangle(10), b = addRectangle(100);
    page->deselectAll(nullptr);
    // Just b is selected when the layer is added, so b moves to it and a stays behind. Selecting
    // both afterwards gives a selection that spans two layers.
    page->selectGraphic(b.get());
    inspector->addSelectionSwitch()->setState(1);
    inspector->addALayer();
    page->selectAll(nullptr);
    // A last selected layer is passed along, yet no row is chosen, because the selection itself is
    // on more than one layer.
    inspector->loadLayersOfView(gravixPage, gravixPage->getLastLayerSelected());
    EXPECT_EQ(inspector->layersMatrix()->selectedRow(), -1);
    EXPECT_EQ(inspector->nameField()->stringValue(), QStringLiteral("Multiple layers selected"));
    EXPECT_FALSE(inspector->nameField()->isEnabled());
    EXPECT_TRUE(inspector->noteField()->stringValue().isEmpty());
    EXPECT_TRUE(inspector->numberField()->stringValue().isEmpty());
    EXPECT_FALSE(inspector->addGraphicsButton()->isEnabled());
    EXPECT_FALSE(inspector->viewGraphicsButton()->isEnabled());
}

TEST_F(LayerPanelTest, KeepGraphicsPutsThemOnLayerZeroAndOkDeletesThemAsOneUndoableStep)
{
    Ref<Graphic> a = addRectangle(10);
    page->selectAll(nullptr);
    inspector->addSelectionSwitch()->setState(1);
    inspector->addALayer();
    // The answer is queued before the deletion, since the alert comes up inside deleteALayer.
    presenter.answerAlert(NSAlertOtherReturn);  // Keep graphics
    inspector->deleteALayer();
    EXPECT_EQ(gravixPage->layerList().size(), 1);
    EXPECT_EQ(a->layerNumber(), 0);
    EXPECT_EQ(page->glist().size(), 1);

    // The switch is still on from before, so selecting the graphic again is enough for the next
    // new layer to take it.
    page->selectAll(nullptr);
    inspector->addALayer();
    presenter.answerAlert(NSAlertDefaultReturn);  // OK
    inspector->deleteALayer();
    EXPECT_TRUE(page->glist().isEmpty());
    // A single undo has to be enough; if the deletion were recorded in several steps, the page
    // would not be whole again after it.
    document->undoChange();
    EXPECT_EQ(page->glist().size(), 1) << "the graphics come back in one step";
}

TEST_F(LayerPanelTest, AControlDragOfARowReordersThePagesLayersWithTheirSwitches)
{
    addLayers(3);
    const std::vector<int> before = pageOrder();
    // One layer is hidden and a different one locked, so each switch can be followed to its new
    // row.
    gravixPage->hideLayer(before[1]);
    gravixPage->lockLayer(before[2]);
    inspector->loadLayersOfView(gravixPage);
    // Clears the edited state that the preparations left, so the check at the end answers for the
    // drag alone.
    document->reset();
    ASSERT_FALSE(document->isEdited());

    LayoutMatrix* names = inspector->layersMatrix();
    // Gives the middle of a row in window coordinates, which is what mouse events carry.
    auto centre = [&](int row) {
        const NSRect cell = names->cellFrameAt(row, 0);
        return names->convertPointToView(NSMakePoint(NSMidX(cell), NSMidY(cell)), nullptr);
    };
    const int window = inspector->panel()->windowNumber();
    // The drag and the release are scripted before the press, because the matrix follows the mouse
    // from inside mouseDown and needs them waiting when it starts.
    events.script.mouse(NSLeftMouseDragged, window, centre(2), 1.1, NSControlKeyMask);
    events.script.mouse(NSLeftMouseUp, window, centre(2), 1.2, NSControlKeyMask);
    names->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, centre(0), NSControlKeyMask, 1, window).get());

    // Row 0 is dropped on row 2. The rows between move up by one and the last keeps its place, so
    // the order 0, 1, 2, 3 becomes 1, 2, 0, 3.
    const std::vector<int> moved = {before[1], before[2], before[0], before[3]};
    EXPECT_EQ(pageOrder(), moved);
    EXPECT_EQ(column(names), moved);
    EXPECT_EQ(column(inspector->visibleMatrix()), moved);
    EXPECT_EQ(column(inspector->lockedMatrix()), moved);
    // Before the drag the shown states were 1, 0, 1, 1 and the locked states 0, 0, 1, 0. In the
    // new order they read 0, 1, 1, 1 and 0, 1, 0, 0, so each state went with its layer and did not
    // stay in its row.
    EXPECT_EQ(column(inspector->visibleMatrix(), true), std::vector<int>({0, 1, 1, 1}));
    EXPECT_EQ(column(inspector->lockedMatrix(), true), std::vector<int>({0, 1, 0, 0}));
    EXPECT_TRUE(document->isEdited()) << "Close asks to save a reorder";
}

// A row moves by a plain drag, as rows of a list do, without a key held; a press that does not move
// only selects it.
TEST_F(LayerPanelTest, APlainDragOfARowMovesItAndAPlainClickSelectsIt)
{
    addLayers(2);
    const std::vector<int> before = pageOrder();
    LayoutMatrix* names = inspector->layersMatrix();
    auto centre = [&](int row) {
        const NSRect cell = names->cellFrameAt(row, 0);
        return names->convertPointToView(NSMakePoint(NSMidX(cell), NSMidY(cell)), nullptr);
    };
    const int window = inspector->panel()->windowNumber();
    // A release without a drag before it is what makes this press a click.
    events.script.mouse(NSLeftMouseUp, window, centre(1), 1.1, 0);
    names->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, centre(1), 0, 1, window).get());
    EXPECT_EQ(pageOrder(), before) << "a click moves nothing";
    EXPECT_EQ(names->selectedRow(), 1);
    EXPECT_EQ(gravixPage->lastLayerSelected(), before[1]) << "the clicked row is the current layer";

    events.script.mouse(NSLeftMouseDragged, window, centre(2), 2.1, 0);
    events.script.mouse(NSLeftMouseUp, window, centre(2), 2.2, 0);
    // Times start again at 2, later than the click, so the two gestures stay separate. With three
    // rows, dropping row 0 on row 2 gives 1, 2, 0.
    names->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, centre(0), 0, 2, window).get());
    const std::vector<int> moved = {before[1], before[2], before[0]};
    EXPECT_EQ(pageOrder(), moved);
    EXPECT_EQ(column(names), moved);
    EXPECT_EQ(column(inspector->visibleMatrix()), moved);
}

// A double click on a row makes its name editable there; the end of editing renames the layer, and an
// empty name changes nothing.
TEST_F(LayerPanelTest, ADoubleClickOnARowRenamesTheLayerInItsRow)
{
    addLayers(1);
    const int number = gravixPage->layerList().last()->number();
    const QString old = gravixPage->nameOfLayer(number);
    LayoutMatrix* names = inspector->layersMatrix();
    const NSRect cell = names->cellFrameAt(1, 0);
    const NSPoint centre = names->convertPointToView(NSMakePoint(NSMidX(cell), NSMidY(cell)), nullptr);
    const int window = inspector->panel()->windowNumber();
    // The last argument is the click count; 2 makes this press a double click.
    names->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, centre, 0, 1, window, 2).get());

    TextField* editor = inspector->rowNameEditor();
    ASSERT_NE(editor, nullptr) << "the row's name is editable in the row";
    EXPECT_EQ(editor->stringValue(), old);
    EXPECT_FALSE(editor->isHidden());
    // The field's frame is in its superview's coordinates, so it is converted to those of the
    // matrix before it is compared with the cell.
    const NSRect over = names->convertRectFromView(editor->frame(), editor->superview());
    EXPECT_EQ(over, cell) << "the field lies over the row's name";

    endEditing(editor, QString(), NSReturnTextMovement);
    EXPECT_EQ(gravixPage->nameOfLayer(number), old) << "an empty name changes nothing";
    EXPECT_EQ(inspector->rowNameEditor(), nullptr);

    names->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, centre, 0, 2, window, 2).get());
    ASSERT_NE(inspector->rowNameEditor(), nullptr);
    // This editor takes the name even when the editing ends without Return or Tab. The panel's
    // name field differs: it leaves the layer as it was in that case.
    endEditing(inspector->rowNameEditor(), QStringLiteral("Sky"), NSIllegalTextMovement);
    EXPECT_EQ(gravixPage->nameOfLayer(number), QStringLiteral("Sky"));
    EXPECT_EQ(names->cellAt(1, 0)->title, QStringLiteral("Sky"));
    EXPECT_EQ(inspector->nameField()->stringValue(), QStringLiteral("Sky")) << "the current layer's field follows";
    EXPECT_EQ(inspector->rowNameEditor(), nullptr);
}

// The Shown and Locked switches are check boxes: a tick says the layer is shown, or locked.
TEST_F(LayerPanelTest, TheShownAndLockedSwitchesShowTheirStateAsATick)
{
    addLayers(1);
    const int number = gravixPage->layerList().last()->number();
    gravixPage->hideLayer(number);
    gravixPage->lockLayer(number);
    inspector->loadLayersOfView(gravixPage);
    // Row 0 is the untouched first layer, shown and not locked; row 1 was hidden and locked. The
    // expected ticks are therefore opposite in the two matrices, so mixing them up would fail.
    for (auto [matrix, on] : {std::pair{inspector->visibleMatrix(), std::vector<bool>{true, false}},
                              std::pair{inspector->lockedMatrix(), std::vector<bool>{false, true}}})
        for (int row = 0; row < 2; ++row) {
            auto* box = qobject_cast<QCheckBox*>(matrix->buttonAt(row, 0));
            ASSERT_NE(box, nullptr) << "row " << row << " of " << matrix->cellAt(row, 0)->title.toStdString();
            EXPECT_EQ(box->isChecked(), on[std::size_t(row)]) << row;
        }
}

TEST_F(LayerPanelTest, RenamingTakesReturnOrTabAndANoteMarksTheDocumentEdited)
{
    addLayers(1);
    // The name and note fields act on the current layer, so the added one is selected first.
    clickRow(1);
    const int number = gravixPage->layerList().last()->number();
    struct Case {
        QString name;
        int movement;
        bool renamed;
    } cases[] = {
        {"Clicked away", NSIllegalTextMovement, false},
        {"", NSReturnTextMovement, false},
        {"Sky", NSReturnTextMovement, true},
        {"Ground", NSTabTextMovement, true},
    };
    // Carries the name in force from case to case. A refused name leaves it alone, so both the
    // page and the row must still show the earlier one, and "Ground" later replaces "Sky".
    QString expected = gravixPage->nameOfLayer(number);
    for (const Case& c : cases) {
        endEditing(inspector->nameField(), c.name, c.movement);
        if (c.renamed)
            expected = c.name;
        EXPECT_EQ(gravixPage->nameOfLayer(number), expected) << c.name.toStdString();
        EXPECT_EQ(inspector->layersMatrix()->cellAt(1, 0)->title, expected);
    }

    // The renames above may have marked the document edited, so it is reset for the note to be
    // judged alone. The note is kept even with a movement that the name field refuses.
    document->reset();
    endEditing(inspector->noteField(), QStringLiteral("the hills"), NSIllegalTextMovement);
    EXPECT_EQ(gravixPage->layerForNum(number)->layerNote(), QStringLiteral("the hills"));
    EXPECT_TRUE(document->isEdited()) << "Close asks to save a note";
}

TEST_F(LayerPanelTest, ClosingTheDocumentEmptiesThePanel)
{
    float fraction = 0;
    // The application gets its inspector controller before the document closes, and it is taken
    // away again at the end, before the fixture's panels are destroyed.
    app->setInspector(panels.makeInspector(nullptr, fraction));
    addLayers(1);
    document->close();
    EXPECT_EQ(inspector->view(), nullptr);
    // Even the row of layer 0 is gone, and without a page the add button is off as well.
    EXPECT_EQ(inspector->layersMatrix()->numberOfRows(), 0);
    EXPECT_FALSE(inspector->addDeleteMatrix()->cellAt(0, 0)->enabled);
    app->setInspector(nullptr);
}

}
