/*
 * Tests the shared drag palette by pressing on a cell and catching the drag it starts. A runner
 * installed in DragSession stands in for the real drag loop and reads the pasteboard at that
 * moment.
 */
#include "tests/support/WindowTestEnvironment.h"
#include "canvas/scrolling/ScrollView.h"
#include "effects/patterns/Pattern.h"
#include "inspectors/DragPalette.h"
#include "platform/appkit/pasteboard/DragSession.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/views/Panel.h"

namespace {

using DragPaletteTest = ScriptedAppTest;

// The shared palette shows its matrix in a scroll view, and a cell dragged out of it carries its title as
// a pattern name.
TEST_F(DragPaletteTest, ACellDraggedOutCarriesItsTitleAsAPatternName)
{
    DragPalette* palette = DragPalette::instance();
    ASSERT_TRUE(palette);
    EXPECT_EQ(DragPalette::instance(), palette);
    ASSERT_TRUE(palette->matrix() && palette->scrollView());
    EXPECT_EQ(palette->scrollView()->documentView(), palette->matrix());
    EXPECT_EQ(palette->matrix()->owner(), palette);

    DragMatrix* matrix = palette->matrix();
    // One row of two cells is made, and the second gets the title, so a drag that took the first
    // cell would not carry "Bricks". The matrix is sized afterwards, before the cell's frame is
    // read.
    matrix->renewRows(1, 2);
    matrix->cellAt(0, 1)->title = QStringLiteral("Bricks");
    matrix->sizeToCells();
    palette->window()->orderFront();
    QString carried;
    DragSession::setRunner([&](const DragSession::Request& request) {
        carried = request.pasteboard->stringForType(Pattern::PasteboardType);
        return unsigned(NSDragOperationCopy);
    });
    const NSRect cell = matrix->cellFrameAt(0, 1);
    const NSPoint at = matrix->convertPointToView(NSMakePoint(NSMidX(cell), NSMidY(cell)), nullptr);
    matrix->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, at, 0, 1, palette->window()->windowNumber()).get());
    // The runner is shared and its closure refers to the local string, so it is removed before the
    // test ends.
    DragSession::setRunner(nullptr);
    EXPECT_EQ(carried, QStringLiteral("Bricks"));
    palette->window()->orderOut();
}

}
