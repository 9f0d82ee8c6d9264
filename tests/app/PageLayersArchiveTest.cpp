/*
 * Writes a page to an archive in memory, reads it back and compares its layers, their hidden and
 * locked states and the layer number of each graphic. The fixture's page holds two graphics in a
 * fixed order, front at index 0 and back at index 1, and the tests find them by index after
 * reading.
 */
#include "canvas/page/GraphicViewGravix.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DocumentTestSupport.h"

namespace {

// Gives null when the archive does not yield a page, so tests assert on the result before using
// it.
Ref<GraphicViewGravix> readBack(const GraphicViewGravix& page)
{
    return refCast<GraphicViewGravix>(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(&page)));
}

class PageLayersArchiveTest : public ::testing::Test {
protected:
    DocumentTestSettings settings;
    Ref<Graphic> front = doctest::rectangle(10, 10, 50, 50), back = doctest::oval(100, 100, 40, 20);
    Ref<GraphicViewGravix> page = doctest::page({front, back});
};

TEST_F(PageLayersArchiveTest, APageWritesAndReadsItsLayersTheirStateAndItsCounter)
{
    page->addLayer(QStringLiteral("Layer"), {});
    // Moves back onto this layer, so hiding the layer also hides the graphic, which is checked
    // again after reading.
    const int sketch = page->addLayer(QStringLiteral("Layer"), {back});
    page->changeName(QStringLiteral("Sketch"), sketch);
    page->hideLayer(sketch);
    page->lockLayer(1);

    Ref<GraphicViewGravix> read = readBack(*page);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->state().flags.hasLayers);
    ASSERT_EQ(read->state().layerList.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(read->state().layerList[i]->isEqual(page->state().layerList[i].get())) << "layer " << i;
    EXPECT_EQ(read->nameOfLayer(sketch), "Sketch");
    EXPECT_TRUE(read->layerForNum(1)->isLocked());
    // The list has three layers, layer 0 included, and the counter reads 2; the layer added below
    // gets number 3.
    EXPECT_EQ(read->state().nextLayerNumber, 2);
    ASSERT_EQ(read->glist().size(), 2);
    EXPECT_EQ(read->glist()[1]->layerNumber(), sketch);
    EXPECT_FALSE(read->glist()[1]->isVisible());
    EXPECT_EQ(read->addLayer(QStringLiteral("Layer"), {}), 3) << "the counter goes on from the file";
    // Reads a fresh copy, because the one above has just gained a layer and would no longer match
    // byte for byte.
    EXPECT_EQ(Archiver::archivedDataWithRootObject(readBack(*page).get()), Archiver::archivedDataWithRootObject(page.get()));
}

TEST_F(PageLayersArchiveTest, AGraphicOnALayerThePageLacksReadsOntoLayerZeroWithItsState)
{
    // No layer 9 exists on the page, and the graphic is hidden although it is not locked.
    back->setLayerNumber(9);
    back->setVisible(false);
    // A page with layer 0 alone stores no layers, so a second one is added to have them written.
    const int kept = page->addLayer(QStringLiteral("Layer"), {front});
    page->lockLayer(0);
    ASSERT_FALSE(back->isLocked());
    Ref<GraphicViewGravix> read = readBack(*page);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->glist().size(), 2);
    EXPECT_EQ(read->glist()[0]->layerNumber(), kept);
    // The graphic takes layer 0's state over its own: written hidden and unlocked, it reads back
    // visible and locked.
    const Graphic& stray = *read->glist()[1];
    EXPECT_EQ(stray.layerNumber(), 0);
    EXPECT_TRUE(stray.isVisible());
    EXPECT_TRUE(stray.isLocked()) << "layer 0 is locked";
    EXPECT_TRUE(read->state().flags.locked);
}

TEST_F(PageLayersArchiveTest, GraphicsHiddenWithTheOnlyLayerCanBeShownAgainAfterReading)
{
    page->hideLayer(0);
    Ref<GraphicViewGravix> read = readBack(*page);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->state().flags.hasLayers) << "a page with layer 0 alone stores no layers";
    ASSERT_FALSE(read->glist()[0]->isVisible());
    // Layer 0 can still be shown although no layer list was stored, and both graphics follow it.
    read->showLayer(0);
    EXPECT_TRUE(read->glist()[0]->isVisible());
    EXPECT_TRUE(read->glist()[1]->isVisible());
}

} // namespace
