// What a person does with the strip's arc cell: a drag from the centre out to the start, then a second
// drag round to the end; the zoom accessory reads the angle, the prompt and the sweep meanwhile, and
// one Undo takes the arc away.
#include "AppTestSupport.h"
#include "app/AppDelegateQuillo.h"
#include "app/documents/DocumentGravix.h"
#include "app/pages/ZoomMultiPageAccessory.h"
#include "app/tools/ToolBar.h"
#include "app/tools/ToolMatrix.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "effects/shapes/Arc.h"
#include "platform/appkit/views/Window.h"
#include "tests/support/ScriptedEvents.h"

namespace {

using ArcToolTest = DocumentsAppTest;

// All mouse events and readouts are first queued with a time on one script, and nothing happens
// until runScriptedEvents plays them in time order. The checks on the arc therefore have to come
// after that call.
TEST_F(ArcToolTest, TheArcCellDrawsAnArcInTwoDragsAndUndoTakesItAway)
{
    app->quilloDelegate()->applicationDidFinishLaunching(app.get());
    ASSERT_EQ(app->layoutCount(), 1);
    Window* window = app->documentWindows().front();
    auto* document = dynamic_cast<DocumentGravix*>(window->delegate());
    ASSERT_TRUE(document);
    auto* scrollView = dynamic_cast<TiledScrollView*>(document->scrollView());
    ASSERT_TRUE(scrollView);
    auto* accessory = dynamic_cast<ZoomMultiPageAccessory*>(scrollView->zoomAccessory());
    ASSERT_TRUE(accessory);
    GraphicViewVorlanDesign* page = document->view();

    ToolMatrix* matrix = document->tools()->tools();
    // Stays -1 if no cell in row 0 carries the Arc image, which the assertion below turns into a
    // failure before the column is used as an index.
    int arcColumn = -1;
    for (int column = 0; column < matrix->numberOfColumns(); ++column)
        if (const ToolCell* cell = matrix->cellAt(0, column); cell && cell->imageName == QLatin1String("Arc"))
            arcColumn = column;
    ASSERT_GE(arcColumn, 0) << "the strip has an arc cell";
    EXPECT_FALSE(matrix->cellAt(0, arcColumn)->image.isNull()) << "with its own icon";

    ScriptedEvents events(ScriptedEvents::KeepClockAndQueue);
    const int w = window->windowNumber();
    // Mouse events carry window coordinates, so page points are converted here. The conversion
    // happens while the script is being written, so the page must not scroll or zoom before the
    // events are played.
    auto at = [&](NSPoint p) { return page->convertPointToView(p, nullptr); };
    const NSRect cell = matrix->convertRectToView(matrix->cellFrameAt(0, arcColumn), nullptr);
    events.script.mouse(NSLeftMouseDown, w, NSMakePoint(NSMidX(cell), NSMidY(cell)), 1);
    events.script.mouse(NSLeftMouseUp, w, NSMakePoint(NSMidX(cell), NSMidY(cell)), 1.05);

    const NSRect visible = page->visibleRect();
    // The drags reach at most 60 to the right of and above this centre, so 150 from the edges
    // leaves them room inside the visible part.
    const NSPoint c = NSMakePoint(NSMinX(visible) + 150, NSMaxY(visible) - 150);
    QStringList readouts;
    // The accessory is read when the script reaches the given time, not now. The times fall
    // between mouse events, so each readout shows the state left by the event just before it.
    auto read = [&](double time) { events.script.at(time, [&] { readouts << accessory->graphicName(); }); };
    events.script.mouse(NSLeftMouseDown, w, at(c), 2);
    // An offset of (40, 40) lies at 45 degrees, which gives the first readout. The button is then
    // released at (60, 0), and that point fixes the radius at 60 and the start angle at 0.
    events.script.mouse(NSLeftMouseDragged, w, at(NSMakePoint(c.x + 40, c.y + 40)), 2.1);
    read(2.15);
    events.script.mouse(NSLeftMouseUp, w, at(NSMakePoint(c.x + 60, c.y)), 2.2);
    read(2.25);
    events.script.mouse(NSLeftMouseDown, w, at(NSMakePoint(c.x + 60, c.y)), 2.5);
    events.script.mouse(NSLeftMouseDragged, w, at(NSMakePoint(c.x + 40, c.y + 40)), 2.6);
    // The offset (0, 60) is straight above the centre, so the sweep from the start at 0 reads +90
    // degrees.
    events.script.mouse(NSLeftMouseDragged, w, at(NSMakePoint(c.x, c.y + 60)), 2.7);
    read(2.75);
    events.script.mouse(NSLeftMouseUp, w, at(NSMakePoint(c.x, c.y + 60)), 2.8);
    NSApp->runScriptedEvents();

    EXPECT_EQ(readouts, QStringList({"+45 Degrees", "Click & drag arc!", "+90 Degrees"}));
    ASSERT_EQ(page->glist().size(), 1);
    auto* arc = dynamic_cast<Arc*>(page->glist().front().get());
    ASSERT_TRUE(arc);
    EXPECT_FLOAT_EQ(arc->radius(), 60);
    EXPECT_FLOAT_EQ(arc->startAngle(), 0);
    EXPECT_FLOAT_EQ(arc->endAngle(), 90);
    EXPECT_TRUE(arc->closePath()) << "a wedge without Shift";
    // The centre is compared with the pressed point after page->grid, since the arc holds the
    // gridded point and not the raw one.
    EXPECT_EQ(arc->center(), page->grid(c));

    document->undoChange();
    EXPECT_TRUE(page->glist().isEmpty());
    document->redoChange();
    EXPECT_EQ(page->glist().size(), 1);
}

}
