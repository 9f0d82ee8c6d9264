// Escape pressed while a person drags a selected rectangle, by its body or by a knob: the rectangle stays
// as it was and no step is left to undo; the same drag without Escape moves or resizes it in one step.
#include "AppTestSupport.h"
#include "app/AppDelegateQuillo.h"
#include "app/documents/DocumentGravix.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/views/Window.h"
#include "tests/support/ScriptedEvents.h"

namespace {

using DragEscapeTest = DocumentsAppTest;

TEST_F(DragEscapeTest, EscapeDuringAMoveOrAResizeLeavesTheRectangleAsItWas)
{
    // The launch is handled by a direct call, and the document it opens is the one whose page the
    // test drags on.
    app->quilloDelegate()->applicationDidFinishLaunching(app.get());
    ASSERT_EQ(app->layoutCount(), 1);
    Window* window = app->documentWindows().front();
    auto* document = dynamic_cast<DocumentGravix*>(window->delegate());
    ASSERT_TRUE(document);
    GraphicViewVorlanDesign* page = document->view();
    const NSRect visible = page->visibleRect();
    // The place is taken from the visible part of the page, so the presses land on what the window
    // shows.
    const NSRect start = NSMakeRect(NSMinX(visible) + 100, NSMaxY(visible) - 200, 80, 60);
    Ref<Graphic> shape = Graphic::make<Rectangle>();
    shape->setBounds(start);
    page->placeGraphic(shape.get());
    page->selectAll();
    // Counted after the rectangle is placed, so a step left by placing it is not taken for one of
    // the drag.
    const int steps = document->numberOfDoneChanges();

    struct Case {
        const char* what;
        NSPoint grab;  // on the page
        bool escape;
    };
    // The order matters: the grab points are worked out from the starting rectangle. The two drags
    // with Escape leave it there, so the plain move, which shifts it by 40, has to come last.
    const Case cases[] = {
        {"move", NSMakePoint(NSMidX(start), NSMidY(start)), true},
        {"resize", NSMakePoint(NSMaxX(start), NSMaxY(start)), true},
        {"move", NSMakePoint(NSMidX(start), NSMidY(start)), false},
    };
    double time = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.escape ? " with Escape" : ""));
        ScriptedEvents events(ScriptedEvents::KeepClockAndQueue);
        const int w = window->windowNumber();
        // Mouse events carry window coordinates, and converting to no view gives those.
        auto at = [&](NSPoint p) { return page->convertPointToView(p, nullptr); };
        events.script.mouse(NSLeftMouseDown, w, at(c.grab), time);
        // The four drags end 40 right and 32 down at 0.4 after the press. Escape follows at 0.5
        // and the release at 0.6, so the key comes while the button is still down.
        for (int step = 1; step <= 4; ++step)
            events.script.mouse(NSLeftMouseDragged, w, at(NSMakePoint(c.grab.x + 10 * step, c.grab.y - 8 * step)), time + 0.1 * step);
        if (c.escape)
            events.script.key(NSKeyDown, w, QString(QChar(NSEscapeCharacter)), time + 0.5);
        events.script.mouse(NSLeftMouseUp, w, at(NSMakePoint(c.grab.x + 40, c.grab.y - 32)), time + 0.6);
        NSApp->runScriptedEvents();
        time += 2;
        if (c.escape) {
            EXPECT_EQ(shape->bounds(), start);
            EXPECT_EQ(document->numberOfDoneChanges(), steps);
        } else {
            EXPECT_FLOAT_EQ(NSMinX(shape->bounds()) - NSMinX(start), 40);
            EXPECT_EQ(document->numberOfDoneChanges(), steps + 1);
        }
    }
}

}
