/*
 * Checks that the undo records stay in step with the page when edits are mixed with undo and
 * saving, and when an edit throws partway. Each case opens its own document with one selected
 * rectangle and closes it at the end. Moves and resizes go in as queued mouse events that are then
 * run together, so they take the path of real input. The failing edits use graphics whose
 * overridden methods throw once a flag is set, and a plain delete afterwards shows whether
 * recording still works.
 */
#include "AppTestSupport.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/undo/Change.h"
#include "effects/AutoCreate.h"
#include "effects/text/GXGraphic.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Exception.h"
#include "tests/support/ScriptedEvents.h"

namespace {

// A document window whose page holds one selected rectangle, edited with scripted mouse input.
class PageUndo : public DocumentsAppTest {
protected:
    // Places the shape relative to the visible part of the page, so that the scripted mouse can
    // reach it. Every call replaces the document, page and shape that the other helpers use.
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
        // The script takes window coordinates, hence the conversion to a null view. All four
        // events are queued before any is run.
        const int window = document->window()->windowNumber();
        auto at = [&](NSPoint p) { return page->convertPointToView(p, nullptr); };
        const NSPoint middle = NSMakePoint((from.x + to.x) / 2, (from.y + to.y) / 2);
        events.script.mouse(NSLeftMouseDown, window, at(from), time);
        events.script.mouse(NSLeftMouseDragged, window, at(middle), time + 0.1);
        events.script.mouse(NSLeftMouseDragged, window, at(to), time + 0.2);
        events.script.mouse(NSLeftMouseUp, window, at(to), time + 0.3);
        // The next gesture starts 0.7 seconds after this release, so event times keep rising.
        time += 1;
        NSApp->runScriptedEvents();
    }
    // Pressing at the middle takes hold of the body of the shape and not a knob, so the shape
    // moves and keeps its size.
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
    // A failed assertion here leaves only this helper, not the test that called it.
    void save()
    {
        document->setName(path("Drawing.quillo"));
        ASSERT_TRUE(document->saveDocument());
        document->clean();
    }
    bool edited() const { return document->window()->isDocumentEdited(); }

    ScriptedEvents events{ScriptedEvents::KeepClockAndQueue};
    double time = 1;
    Ref<DocumentGravix> document;
    // Not owned: it belongs to the open document and is renewed by openDocumentWithShape.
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
        // Never saved, one undo takes back both drags and reaches the start. Saved after the first
        // drag, one undo must stop at the saved position, where the mark goes off, and going on to
        // the start turns it on again. Saved after the resize, the file holds a size that undoing
        // does not bring back, so the mark stays on.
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
        // Makes sure the drag really caught the knob; otherwise the size check after the undo
        // would prove nothing.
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
        // The number of records differs between the cases, so the loop runs until none is left.
        while (document->canUndo())
            document->undoChange();
        EXPECT_EQ(shape->bounds(), start);
        EXPECT_EQ(edited(), c.editedWhenAllUndone);
        closeAllDocuments();
    }
}

// A rectangle and a text effect that fail at one step of an edit, once armed.
enum class Fault { None, Removed, Cached, Moved, Edited, Added };

void raiseFault()
{
    Exception::raise(QStringLiteral("TestFailure"), QStringLiteral("the graphic fails here"));
}

// Behaves as a plain rectangle until fault is set, so it can be built and placed normally first.
// The armed method throws instead of calling the base class, which leaves that step of the edit
// undone.
class FaultyShape : public Rectangle {
public:
    void wasRemovedFrom(GraphicView* view) override { fault == Fault::Removed ? raiseFault() : Rectangle::wasRemovedFrom(view); }
    void setCacheable(bool flag) override { fault == Fault::Cached ? raiseFault() : Rectangle::setCacheable(flag); }
    void moveBy(const NSPoint* offset) override { fault == Fault::Moved ? raiseFault() : Rectangle::moveBy(offset); }
    Fault fault = Fault::None;
};

class FaultyEffect : public GXGraphic {
public:
    void prepareFieldEditor() override { fault == Fault::Edited ? raiseFault() : GXGraphic::prepareFieldEditor(); }
    void wasAddedTo(GraphicView* view) override { fault == Fault::Added ? raiseFault() : GXGraphic::wasAddedTo(view); }
    Fault fault = Fault::None;
};

// Rectangles placed side by side on the page, all of them and only them selected.
QList<Ref<FaultyShape>> placeFaultyShapes(GraphicViewVorlanDesign& page, int count)
{
    QList<Ref<FaultyShape>> shapes;
    for (int i = 0; i < count; ++i) {
        shapes.append(Graphic::make<FaultyShape>());
        // Shapes 40 wide start 60 apart, at 200 and 260 for two, so they do not overlap.
        shapes.last()->setBounds(NSMakeRect(200 + 60 * float(i), 200, 40, 40));
        page.placeGraphic(shapes.last().get());
    }
    // The fixture's own rectangle is selected at this point and would otherwise be part of the
    // failing edit.
    page.deselectAll();
    for (const Ref<FaultyShape>& shape : shapes)
        shape->select();
    page.getSelection();
    page.resetGroupInSlist();
    return shapes;
}

// An edit that throws halfway leaves no record waiting to end: the next edit is recorded as usual.
TEST_F(PageUndo, AnEditThatFailsHalfwayLeavesTheRecordingFree)
{
    // Each edit arms its graphic just before the call that must throw, because the preparation may
    // pass through the same methods.
    const struct {
        const char* name;
        std::function<void(GraphicViewVorlanDesign&)> failingEdit;
    } cases[] = {
        {"delete", [](GraphicViewVorlanDesign& page) {
             Ref<FaultyShape> shape = placeFaultyShapes(page, 1).first();
             shape->fault = Fault::Removed;
             page.deleteSelection();
         }},
        {"group", [](GraphicViewVorlanDesign& page) {
             const QList<Ref<FaultyShape>> shapes = placeFaultyShapes(page, 2);
             shapes[1]->fault = Fault::Cached;
             page.group();
         }},
        {"ungroup", [](GraphicViewVorlanDesign& page) {
             const QList<Ref<FaultyShape>> shapes = placeFaultyShapes(page, 2);
             page.group();
             // Armed only after the grouping, which has to succeed for there to be a group to take
             // apart.
             shapes[0]->fault = Fault::Moved;
             page.ungroup();
         }},
        {"text effect edit", [](GraphicViewVorlanDesign& page) {
             Ref<FaultyEffect> effect = Graphic::make<FaultyEffect>();
             effect->setStringValue(QStringLiteral("Sale"));
             page.placeGraphic(effect.get());
             effect->fault = Fault::Edited;
             effect->edit(nullptr, page.editView());
         }},
        {"automatic creation", [](GraphicViewVorlanDesign& page) {
             Ref<FaultyEffect> effect = Graphic::make<FaultyEffect>();
             effect->setStringValue(QStringLiteral("Sale"));
             effect->fault = Fault::Added;
             autoCreateIn(*effect, page);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openDocumentWithShape();
        EXPECT_THROW(c.failingEdit(*page), Exception);
        EXPECT_FALSE(document->hasChangeInProgress());
        // The failed edit may have left its own graphics selected, and the delete must take only
        // the fixture's shape.
        page->deselectAll();
        page->selectGraphic(shape.get());
        page->deleteSelection();
        ASSERT_TRUE(document->lastChange());
        // The name and the shape's return on undo show that the delete became a record of its own.
        EXPECT_EQ(document->lastChange()->changeName(), QStringLiteral("Delete"));
        document->undoChange();
        EXPECT_TRUE(page->glist().contains(shape)) << "the delete is undone";
        closeAllDocuments();
    }
}

}
