/*
 * Drives cursor handling with synthetic events and checks the pushed state the modifier keys
 * select, the cursor shown for it, and the calls that reach the front document. A fake document
 * supplies the tool, the tool's cursor and the text-editing flag and counts resets, so a test sets
 * those fields first and then sends an event or asks for the cursor. The pushed state lives in the
 * application object and carries over from one event to the next, which makes the order of steps
 * matter. Further tests cover shared cursor objects and the cursor chosen for a tool class.
 */
#include "AppTestSupport.h"
#include "app/tools/AppCursor.h"
#include "graphics/Graphic.h"
#include "graphics/shapes/Line.h"
#include "graphics/shapes/Polygon.h"
#include "graphics/ToolCursors.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Resources.h"
#include <QFileInfo>

namespace {

constexpr unsigned Control = NSControlKeyMask;
constexpr unsigned Shift = NSShiftKeyMask;
constexpr unsigned Alternate = NSAlternateKeyMask;

class AppCursors : public AppTest {
protected:
    // Picks the factory that fits the event type and hands the result straight to sendEvent,
    // without going through the event queue. A document must be open first, because the window
    // number comes from documents.front().
    void send(EventType type, unsigned flags)
    {
        const int number = documents.front()->window->windowNumber();
        const NSPoint at = NSMakePoint(5, 5);
        Ref<Event> event;
        switch (type) {
        case NSFlagsChanged:
        case NSKeyDown: event = Event::keyEventWithType(type, at, flags, 0, number, {}, {}); break;
        case NSMouseMoved:
        case NSLeftMouseDragged: event = Event::mouseEventWithType(type, at, flags, 0, number); break;
        default: event = Event::otherEventWithType(type, at, flags, 0, number, nullptr, 0, 0, 0);
        }
        app->sendEvent(event.get());
    }
};

TEST_F(AppCursors, ModifierKeysSetTheCursorStateAndTellTheDocument)
{
    struct Step {
        const char* what;
        EventType type;
        unsigned flags;
        bool drawingTool;
        unsigned char state;
        int resets;  // resetCursor calls so far
    };
    // The rows are one running sequence, so adding or moving a row changes the expected counts
    // after it. The count rises even when the state stays CursorZoomIn (3 to 4), but not when it
    // stays CursorNotPushed (2 to 2).
    const Step steps[] = {
        {"Control with the arrow changes nothing", NSFlagsChanged, Control, false, CursorNotPushed, 0},
        {"Control with a drawing tool shows the arrow", NSFlagsChanged, Control, true, CursorArrowForTool, 1},
        {"releasing Control restores the tool", NSFlagsChanged, 0, true, CursorNotPushed, 2},
        {"no modifier while none was pushed: no reset", NSMouseMoved, 0, true, CursorNotPushed, 2},
        {"Control and Alternate without Shift change nothing", NSKeyDown, Control | Alternate, true, CursorNotPushed, 2},
        {"Control and Shift zoom in", NSLeftMouseDragged, Control | Shift, false, CursorZoomIn, 3},
        {"again on every event", NSMouseMoved, Control | Shift, false, CursorZoomIn, 4},
        {"with Alternate too, zoom out", NSFlagsChanged, Control | Shift | Alternate, false, CursorZoomOut, 5},
        {"events past the input kinds are not looked at", NSApplicationDefined, 0, false, CursorZoomOut, 5},
        {"releasing Control after zooming", NSMouseMoved, 0, false, CursorNotPushed, 6},
    };
    FakeDocument& document = openDocument();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        document.tool = step.drawingTool ? &Graphic::staticClass() : nullptr;
        send(step.type, step.flags);
        EXPECT_EQ(app->cursorPushed(), step.state);
        EXPECT_EQ(document.resetCursorCount, step.resets);
    }
}

TEST_F(AppCursors, CursorFollowsTheStateTheToolAndTextEditing)
{
    FakeDocument& document = openDocument();
    // Asks the application afresh each time, so a changed document field shows without an event in
    // between.
    auto kindOfCursor = [this] { return app->cursor()->kind(); };

    document.toolCursor = AppCursor::shared(AppCursor::Pencil);
    EXPECT_EQ(kindOfCursor(), AppCursor::Pencil);
    document.editingText = true;
    EXPECT_EQ(kindOfCursor(), AppCursor::Pencil) << "a tool of its own keeps its cursor while text is edited";
    document.toolCursor = AppCursor::shared(AppCursor::Arrow);
    EXPECT_EQ(kindOfCursor(), AppCursor::IBeam);
    document.toolCursor = nullptr;
    EXPECT_EQ(kindOfCursor(), AppCursor::IBeam);
    document.editingText = false;
    EXPECT_EQ(kindOfCursor(), AppCursor::Arrow);

    send(NSFlagsChanged, Control | Shift);
    EXPECT_EQ(kindOfCursor(), AppCursor::ZoomIn);
    send(NSFlagsChanged, Control | Shift | Alternate);
    EXPECT_EQ(kindOfCursor(), AppCursor::ZoomOut);
    // Set before the event, because Control alone pushes the arrow state only while a drawing tool
    // is current.
    document.tool = &Graphic::staticClass();
    send(NSFlagsChanged, Control);
    EXPECT_EQ(kindOfCursor(), AppCursor::Arrow);
}

TEST_F(AppCursors, SharedCursorsAreMadeOnceWithTheirStandIns)
{
    EXPECT_EQ(AppVorlanDesign::crossCursor(), AppVorlanDesign::crossCursor());
    EXPECT_EQ(app->crossCursor().get(), AppVorlanDesign::crossCursor().get()) << "the graphic model's cross";
    // The expected shape depends on the installed resources: a bitmap cursor when the image file
    // is there, Qt's open hand when it is not.
    const bool handImage = QFileInfo(Resources::pathFor(QStringLiteral("images/Hand.tiff"))).isFile();
    EXPECT_EQ(AppVorlanDesign::handCursor()->cursor().shape(), handImage ? Qt::BitmapCursor : Qt::OpenHandCursor);
    EXPECT_EQ(AppVorlanDesign::rotateCursor(), nullptr);
}

TEST_F(AppCursors, InvalidGraphicDropsTheDocumentsTool)
{
    FakeDocument& document = openDocument();
    document.tool = &Graphic::staticClass();
    // The fake clears its tool only in selectArrowTool, so a null tool afterwards shows that the
    // call reached the document.
    ApplicationServices::shared().graphicNotValid();
    EXPECT_EQ(document.tool, nullptr);
}

TEST_F(AppCursors, TheFreehandToolShowsThePencilAndThePolygonToolTheCross)
{
    const struct {
        const Class* tool;
        AppCursor::Kind kind;
    } cases[] = {
        {&Scribble::staticClass(), AppCursor::Pencil},
        {&Polygon::staticClass(), AppCursor::Cross},
        {&Line::staticClass(), AppCursor::Cross},
    };
    for (const auto& c : cases) {
        Ref<AppCursor> cursor = refCast<AppCursor>(ToolCursors::cursorFor(c.tool));
        // Ends the test on a null cursor, before its kind is read.
        ASSERT_TRUE(cursor) << c.tool->name().toStdString();
        EXPECT_EQ(cursor->kind(), c.kind) << c.tool->name().toStdString();
    }
}

}
