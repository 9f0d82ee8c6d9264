#pragma once
#include "CanvasTestSupport.h"
#include "canvas/CanvasServices.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/views/Window.h"
#include "tests/support/ScriptedEvents.h"
#include <QApplication>
#include <optional>

// The tool the application has chosen, as the tests set it.
class TestToolServices : public CanvasServices {
public:
    const Class* currentGraphic() const override { return tool; }
    void setCurrentGraphic(const Class* graphicClass) override { tool = graphicClass; }
    void startEditMode(int) override {}
    void endEditMode() override {}
    float printScalingFactor() const override { return 1; }

    const Class* tool = nullptr;
};

// A page in a clip view inside a stand-in scroll view, in a key window of its own, with scripted input on
// fake time. The window passes undo records on to the fixture's change manager.
class PageWindowFixture : public PageFixture {
protected:
    void SetUp() override
    {
        canvasTestApplication();
        if (!NSApp)
            new Application();
        PageFixture::SetUp();
        events.emplace();
        CanvasServices::setShared(&tools);
    }
    void TearDown() override
    {
        closeWindow();
        CanvasServices::setShared(nullptr);
        events.reset();
        NSApp->setCurrentEvent(nullptr);
        PageFixture::TearDown();
    }

    // The window must not outlive the page and the change manager it leads to.
    void closeWindow()
    {
        if (!window)
            return;
        window->setNextResponder(nullptr);
        window->makeFirstResponder(nullptr);
        window->orderOut();
        if (NSApp->keyWindow() == window.get())
            NSApp->setKeyWindow(nullptr);
        if (NSApp->mainWindow() == window.get())
            NSApp->setMainWindow(nullptr);
        window = nullptr;
    }

    // Shows the page through a clip view of the given size at the window's lower left.
    void showPage(const Ref<GraphicView>& page, NSSize visible)
    {
        closeWindow();
        window = makeRef<Window>(NSMakeRect(0, 0, visible.width, visible.height));
        scrollView = makeRef<View>(NSMakeRect(0, 0, visible.width, visible.height));
        clip = makeRef<ClipView>(NSMakeRect(0, 0, visible.width, visible.height));
        scrollView->addSubview(clip);
        clip->setDocumentView(page);
        window->setContentView(scrollView);
        window->setNextResponder(manager.get());
        window->makeKeyAndOrderFront();
        window->makeFirstResponder(page.get());
    }

    int windowNumber() const { return window->windowNumber(); }
    void press(NSPoint at, double time, unsigned flags = 0, int clicks = 1)
    {
        events->script.mouse(NSLeftMouseDown, windowNumber(), at, time, flags, clicks);
    }
    void drag(NSPoint to, double time, unsigned flags = 0) { events->script.mouse(NSLeftMouseDragged, windowNumber(), to, time, flags); }
    void release(NSPoint at, double time, unsigned flags = 0) { events->script.mouse(NSLeftMouseUp, windowNumber(), at, time, flags); }
    void click(NSPoint at, double time, unsigned flags = 0)
    {
        press(at, time, flags);
        release(at, time + 0.05, flags);
    }
    void run() { NSApp->runScriptedEvents(); }

    // Made once the page is set up, so that what the set-up queued or scheduled is emptied as before.
    std::optional<ScriptedEvents> events;
    TestToolServices tools;
    Ref<Window> window;
    Ref<View> scrollView;
    Ref<ClipView> clip;
};
