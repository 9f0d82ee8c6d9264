/*
 * Checks how a change record finds the change manager it reports to, either from the view it is
 * started in or, when no view is given, through the key window. The fixture ties a window, a page
 * with one selected shape and a document together, with the document as the window's delegate.
 * Tests start a one-point move and look at the manager that was found and at what endChange
 * returns.
 */
#include "CanvasTestSupport.h"
#include "canvas/undo/MoveGraphicsChange.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"

namespace {

// A document as the records see it: the change manager that delegates for its window.
class TestDocument : public ChangeManager, public WindowDelegate {};

class ChangeTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = makeRef<Window>(NSMakeRect(0, 0, 600, 800));
        page = makeRef<RecordingGraphicView>();
        window->contentView()->addSubview(page);
        document = makeRef<TestDocument>();
        window->setDelegate(document.get());
        shape = TestShape::at(0, 0);
        page->insertGraphic(shape.get());
        shape->select();
        page->getSelection();
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, the document before the window, so the delegate
        // is cleared while both still exist.
        document->reset();
        window->setDelegate(nullptr);
    }

    bool move()
    {
        auto change = makeRef<MoveGraphicsChange>(page.get(), NSMakePoint(1, 0));
        change->startChangeIn(page.get());
        return change->endChange();
    }

    Ref<Window> window;
    Ref<RecordingGraphicView> page;
    Ref<TestDocument> document;
    Ref<TestShape> shape;
};

TEST_F(ChangeTargetTest, ARecordFromAPageReachesTheDocumentOfItsWindow)
{
    EXPECT_TRUE(move());
    EXPECT_EQ(document->numberOfDoneChanges(), 1);
}

TEST_F(ChangeTargetTest, ARecordStartedAnywhereReachesTheDocumentOfTheKeyWindow)
{
    Application application;
    window->makeKeyAndOrderFront();
    auto change = makeRef<MoveGraphicsChange>(page.get(), NSMakePoint(1, 0));
    // No view is passed, so the window has to be key before this call.
    EXPECT_TRUE(change->startChange());
    EXPECT_EQ(change->changeManager(), document.get());
    change->endChange();
    window->orderOut();
}

TEST_F(ChangeTargetTest, WithoutADocumentTheSearchEndsAtTheApplication)
{
    Application application;
    window->setDelegate(nullptr);
    application.setNextResponder(window.get());  // a chain that would lead back to the window
    auto change = makeRef<MoveGraphicsChange>(page.get(), NSMakePoint(1, 0));
    EXPECT_TRUE(change->startChangeIn(page.get()));
    EXPECT_EQ(change->changeManager(), nullptr);
    // Starting succeeds even without a manager; the missing manager shows in the result of
    // endChange.
    EXPECT_FALSE(change->endChange());
    // The application is a local and is gone before TearDown runs, so its link to the window is
    // undone here.
    application.setNextResponder(nullptr);
}

}
