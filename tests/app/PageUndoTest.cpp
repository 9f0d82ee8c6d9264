#include "AppTestSupport.h"
#include "app/DocumentGravix.h"
#include "canvas/GraphicViewVorlanDesign.h"
#include "graphics/Rectangle.h"
#include "platform/appkit/EventScript.h"

namespace {

// A document window whose page holds one selected rectangle, edited with scripted mouse input.
class PageUndo : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        DocumentsAppTest::SetUp();
        EventQueue::shared().setScript(&script);
    }
    void TearDown() override
    {
        EventQueue::shared().setScript(nullptr);
        DocumentsAppTest::TearDown();
    }

    void openDocumentWithShape()
    {
        document = DocumentGravix::newDocument();
        page = document->view();
        const NSRect visible = page->visibleRect();
        start = NSMakeRect(NSMinX(visible) + 100, NSMaxY(visible) - 300, 80, 60);
        shape = Graphic::make<Rectangle>();
        shape->setBounds(start);
        page->insertGraphic(shape.get());
        page->selectGraphic(shape.get());
    }

    // A press at one page point, dragged in two steps to another and released there.
    void drag(NSPoint from, NSPoint to)
    {
        const int window = document->window()->windowNumber();
        auto at = [&](NSPoint p) { return page->convertPointToView(p, nullptr); };
        const NSPoint middle = NSMakePoint((from.x + to.x) / 2, (from.y + to.y) / 2);
        script.mouse(NSLeftMouseDown, window, at(from), time);
        script.mouse(NSLeftMouseDragged, window, at(middle), time + 0.1);
        script.mouse(NSLeftMouseDragged, window, at(to), time + 0.2);
        script.mouse(NSLeftMouseUp, window, at(to), time + 0.3);
        time += 1;
        NSApp->runScriptedEvents();
    }
    void dragShapeBy(float dx, float dy)
    {
        const NSRect b = shape->bounds();
        const NSPoint from = NSMakePoint(NSMidX(b), NSMidY(b));
        drag(from, NSMakePoint(from.x + dx, from.y + dy));
    }
    void resizeByUpperRightKnob(float dx, float dy)
    {
        const NSPoint corner = NSMakePoint(NSMaxX(shape->bounds()), NSMaxY(shape->bounds()));
        drag(corner, NSMakePoint(corner.x + dx, corner.y + dy));
    }
    void save()
    {
        document->setName(path("Drawing.quillo"));
        ASSERT_TRUE(document->saveDocument());
        document->clean();
    }
    bool edited() const { return document->window()->isDocumentEdited(); }

    EventScript script;
    double time = 1;
    Ref<DocumentGravix> document;
    GraphicViewVorlanDesign* page = nullptr;
    Ref<Graphic> shape;
    NSRect start;
};

// Drag, resize by a knob, Undo, drag again: the second drag merges into the first record, and the undone
// resize can no longer be redone onto it.
TEST_F(PageUndo, AMoveAfterAnUndoneResizeLeavesNoRedoAndUndoingAllReturnsTheShape)
{
    enum SaveAt { Never, AfterFirstDrag, AfterResize };
    // The edited mark is off exactly while the page matches the file (or, never saved, the empty page).
    const struct {
        const char* name;
        SaveAt saveAt;
        bool editedAfterOneUndo;
        bool editedWhenAllUndone;
    } cases[] = {
        {"never saved", Never, false, false},
        {"saved after the first drag", AfterFirstDrag, false, true},
        {"saved after the resize", AfterResize, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openDocumentWithShape();
        dragShapeBy(40, 0);
        if (c.saveAt == AfterFirstDrag)
            save();
        resizeByUpperRightKnob(30, 20);
        ASSERT_NE(shape->bounds().size, start.size);
        if (c.saveAt == AfterResize)
            save();
        document->undoChange();
        dragShapeBy(0, -30);

        EXPECT_FALSE(document->canRedo());
        EXPECT_EQ(shape->bounds().size, start.size);
        EXPECT_TRUE(edited());
        document->undoChange();
        EXPECT_EQ(edited(), c.editedAfterOneUndo);
        while (document->canUndo())
            document->undoChange();
        EXPECT_EQ(shape->bounds(), start);
        EXPECT_EQ(edited(), c.editedWhenAllUndone);
        closeAllDocuments();
    }
}

}
