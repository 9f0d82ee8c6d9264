/*
 * Drives the tool palette through the application of the menu fixture, checking that the cell
 * selected in its matrix and the application's current graphic change together.
 */
#include "MainMenuFixture.h"
#include "app/tools/ToolBar.h"
#include "app/tools/ToolMatrix.h"
#include "graphics/VDDefaults.h"
#include "inspectors/InspectorPanels.h"
#include "inspectors/Tools.h"
#include "platform/appkit/views/Panel.h"

namespace {

using ToolsPaletteTest = MainMenuFixture;

// The palette is made once through the application, shows the arrow chosen first, has both text tools
// and gives the main document the tool chosen in it.
TEST_F(ToolsPaletteTest, TheFirstPaletteShowsTheArrowAndLaterCallsAnswerTheSameOne)
{
    InspectorPanels panels;
    // The shared pointer refers to this local object, so the last line sets it back to null before
    // panels is destroyed.
    ApplicationPanels::setShared(&panels);
    auto* palette = dynamic_cast<Tools*>(app->tools());
    ASSERT_TRUE(palette && palette->window() && palette->tools());
    EXPECT_EQ(app->tools(), palette);
    EXPECT_EQ(palette->tools()->selectedRow(), 0);
    EXPECT_EQ(palette->tools()->selectedColumn(), 0);
    EXPECT_EQ(palette->tools()->cellAt(0, 0)->imageName, QStringLiteral("pointer"));
    EXPECT_FALSE(palette->window()->isFloatingPanel()) << "DontFloatPanels is set by default";

    palette->editMetaText();
    EXPECT_EQ(palette->tools()->selectedCell()->tag, ToolBar::metaTextTag);
    ASSERT_TRUE(app->currentGraphic());
    EXPECT_EQ(app->currentGraphic()->name(), QStringLiteral("GXGraphic"));
    palette->editParaText();
    EXPECT_EQ(palette->tools()->selectedCell()->tag, ToolBar::paraTextTag);
    // Going back to the arrow clears the current graphic that the text tools had set.
    palette->select();
    EXPECT_FALSE(app->currentGraphic());

    VDWriteDefaultBoolValue(QStringLiteral("DontFloatPanels"), false);
    // The window already exists as a non-floating panel; doStuff() applies the changed default to
    // it and leaves the arrow selected.
    palette->doStuff();
    EXPECT_TRUE(palette->window()->isFloatingPanel());
    EXPECT_EQ(palette->tools()->selectedRow(), 0);
    ApplicationPanels::setShared(nullptr);
}

}
