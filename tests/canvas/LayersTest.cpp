/*
 * Checks a page's layers: numbering and naming, hiding, locking and selecting, moving graphics
 * between layers, and deleting a layer with or without its graphics. A graphic carries its layer's
 * number and takes over its visible and locked state, and one that becomes hidden or locked drops
 * out of the selection. Layer 0 stays on the page and takes in the graphics of deleted layers. The
 * tests work on the fixture's four shapes, named by index.
 */
#include "CanvasTestSupport.h"
#include "canvas/undo/Change.h"
#include "canvas/undo/ChangeManager.h"

namespace {

class LayersTest : public FourShapesFixture {
protected:
    GraphicView::GraphicList graphics(std::initializer_list<int> indices) const
    {
        GraphicView::GraphicList list;
        for (int i : indices) list.append(shapes[i]);
        return list;
    }

};

TEST_F(LayersTest, AFreshPageHasTheDefaultLayerOnly)
{
    ASSERT_EQ(view->layerList().size(), 1);
    EXPECT_EQ(view->layerList()[0]->number(), 0);
    EXPECT_EQ(view->layerList()[0]->layerName(), "Default layer");
    EXPECT_FALSE(view->layerListHasWritables());
    EXPECT_FALSE(view->state().flags.hasLayers);
    // Asking for a layer that does not exist gives a null name, not an empty default.
    EXPECT_TRUE(view->nameOfLayer(3).isNull());
}

TEST_F(LayersTest, NewLayersAreNumberedOnUntilTheLastOneGoes)
{
    // The number is added to the given name, so Layer becomes Layer 1. The call returns the
    // number, and the other methods find the layer by it.
    EXPECT_EQ(view->addLayer(QStringLiteral("Layer"), graphics({0})), 1);
    EXPECT_EQ(view->addLayer(QStringLiteral("Layer"), graphics({1})), 2);
    EXPECT_EQ(view->nameOfLayer(1), "Layer 1");
    EXPECT_EQ(view->nameOfLayer(2), "Layer 2");
    EXPECT_EQ(shapes[1]->layerNumber(), 2);
    EXPECT_TRUE(view->state().flags.hasLayers);

    view->deleteLayer(0, false);
    EXPECT_EQ(view->layerList().size(), 3) << "layer 0 is never deleted";
    view->deleteLayer(1, false);
    EXPECT_EQ(view->addLayer(QStringLiteral("Layer"), {}), 3) << "numbers are not reused while layers remain";
    view->deleteLayer(2, false);
    view->deleteLayer(3, false);
    EXPECT_FALSE(view->state().flags.hasLayers);
    EXPECT_EQ(shapes[1]->layerNumber(), 0) << "the graphics of a deleted layer go to layer 0";
    // With only layer 0 left the numbering starts again at 1, although 3 was the last number given
    // out.
    EXPECT_EQ(view->addLayer(QStringLiteral("Layer"), {}), 1);

    // A null name and the unknown number 7 are both ignored, so layer 1 keeps its name.
    view->changeName(QString(), 1);
    view->changeName(QStringLiteral("Sketch"), 7);
    EXPECT_EQ(view->nameOfLayer(1), "Layer 1");
    view->changeName(QStringLiteral("Sketch"), 1);
    EXPECT_EQ(view->nameOfLayer(1), "Sketch");
}

TEST_F(LayersTest, HidingAnyLayerEmptiesTheWholeSelection)
{
    const int layer = view->addLayer(QStringLiteral("Layer"), graphics({0}));
    // Neither selected shape is on the layer being hidden, yet the selection is emptied, while
    // shapes[1] itself stays visible.
    select({shapes[1], shapes[2]});
    view->hideLayer(layer);
    EXPECT_TRUE(view->hasEmptySelection());
    EXPECT_FALSE(shapes[1]->isSelected());
    EXPECT_FALSE(shapes[0]->isVisible());
    EXPECT_TRUE(shapes[1]->isVisible());
    EXPECT_FALSE(view->layerForNum(layer)->isVisible());

    view->showLayer(layer);
    EXPECT_TRUE(shapes[0]->isVisible());
}

TEST_F(LayersTest, SelectAllLeavesHiddenGraphicsAloneSoDeleteCannotRemoveThem)
{
    const int layer = view->addLayer(QStringLiteral("Layer"), graphics({0, 2}));
    view->hideLayer(layer);
    view->selectAll(view.get());
    EXPECT_FALSE(shapes[0]->isSelected());
    EXPECT_FALSE(shapes[2]->isSelected());
    EXPECT_TRUE(shapes[1]->isSelected());
    EXPECT_TRUE(shapes[3]->isSelected());

    view->deleteSelection();
    EXPECT_EQ(view->graphics().size(), 2) << "the visible two go, the hidden layer's two stay";
}

TEST_F(LayersTest, GraphicsMovedToAHiddenOrLockedLayerTakeItsStateAndLeaveTheSelection)
{
    const int hidden = view->addLayer(QStringLiteral("Layer"), {});
    const int locked = view->addLayer(QStringLiteral("Layer"), {});
    // Both layers get their state while still empty, so shapes 0 and 1 can only have taken it on
    // being moved in.
    view->hideLayer(hidden);
    view->lockLayer(locked);
    select({shapes[0], shapes[1], shapes[2]});
    view->addGraphicsToLayer(graphics({0}), hidden);
    view->addGraphicsToLayer(graphics({1}), locked);
    EXPECT_EQ(view->selectionPointers(), (QList<Graphic*>{shapes[2].get()}));
    EXPECT_FALSE(shapes[0]->isVisible());
    EXPECT_EQ(shapes[0]->layerNumber(), hidden);
    EXPECT_TRUE(shapes[1]->isLocked());
    // The page's own locked flag follows its graphics: it is set once one of them is locked and
    // cleared when the last one is unlocked.
    EXPECT_TRUE(view->state().flags.locked);

    view->unlockLayer(locked);
    EXPECT_FALSE(shapes[1]->isLocked());
    EXPECT_FALSE(view->state().flags.locked);

    view->addLayer(QStringLiteral("Layer"), graphics({0}));
    EXPECT_TRUE(shapes[0]->isVisible()) << "a new layer is shown, and so is what it takes";
}

TEST_F(LayersTest, LockingALayerDeselectsItsGraphicsAndSelectingItTakesThemAlone)
{
    const int layer = view->addLayer(QStringLiteral("Layer"), graphics({1, 3}));
    select({shapes[0], shapes[1]});
    view->lockLayer(layer);
    EXPECT_EQ(view->selectionPointers(), (QList<Graphic*>{shapes[0].get()}));
    EXPECT_TRUE(shapes[3]->isLocked());
    EXPECT_TRUE(view->state().flags.locked);

    // The layer is now both locked and hidden. Selecting it has to undo both first, since hidden
    // or locked graphics cannot stay selected, and it replaces the selection, so shapes[0] drops
    // out.
    view->hideLayer(layer);
    view->selectLayer(layer);
    EXPECT_EQ(view->selectionPointers(), (QList<Graphic*>{shapes[1].get(), shapes[3].get()}));
    EXPECT_TRUE(view->layerForNum(layer)->isVisible());
    EXPECT_FALSE(view->layerForNum(layer)->isLocked());
    EXPECT_TRUE(shapes[3]->isVisible());
    EXPECT_FALSE(view->state().flags.locked);
}

TEST_F(LayersTest, DeletingALayerWithItsGraphicsIsOneUndoableDeleteThatRestoresTheList)
{
    const QList<Graphic*> before = pageOrder();
    const int layer = view->addLayer(QStringLiteral("Layer"), graphics({1, 3}));
    view->hideLayer(layer);
    select({shapes[0], shapes[1]});
    // Passing true deletes the layer's graphics with it, where false hands them to layer 0.
    view->deleteLayer(layer, true);
    EXPECT_EQ(pageOrder(), (QList<Graphic*>{shapes[0].get(), shapes[2].get()}));
    EXPECT_EQ(view->selectionPointers(), (QList<Graphic*>{shapes[0].get()})) << "the rest of the selection stays";
    EXPECT_FALSE(view->layerForNum(layer));
    // Adding and hiding the layer left no records, so the one change is the delete.
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
    EXPECT_EQ(manager->lastChange()->changeName(), "Delete");

    manager->undoChange();
    EXPECT_EQ(pageOrder(), before);
    // Their layer is gone: they come back on layer 0, shown and unlocked as it is.
    for (int i : {1, 3}) {
        // Undo brings back the graphics but not the layer, so their old number would point at
        // nothing.
        EXPECT_EQ(shapes[i]->layerNumber(), 0);
        EXPECT_TRUE(shapes[i]->isVisible());
    }
    manager->redoChange();
    EXPECT_EQ(pageOrder(), (QList<Graphic*>{shapes[0].get(), shapes[2].get()}));
}

} // namespace
