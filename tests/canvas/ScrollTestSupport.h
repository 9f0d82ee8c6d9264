#pragma once
#include "CanvasTestSupport.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/scrolling/RulerView.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ScriptedEvents.h"
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// A document window as the document makes it: a tiled scroll view filling the window, rulers of the
// standard thickness counting down from the top, a zoom accessory and a page. Input and modal runs are
// scripted on fake time; settings go to a folder of the test's own.
class ScrollWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvasTestApplication();
        qputenv("QUILLO_CONFIG_HOME", settings.path().toUtf8());
        UserDefaults::resetStandardUserDefaults();
        if (!NSApp) new Application();
        events.emplace();
        Presenter::setCurrent(&presenter);
    }
    void TearDown() override
    {
        EXPECT_EQ(presenter.unusedAnswers(), 0u) << "scripted answers were never asked for";
        if (window) window->orderOut();
        events.reset();
        Presenter::setCurrent(nullptr);
        UserDefaults::resetStandardUserDefaults();
    }

    // A window of the size with the page as the scroll view's document.
    void open(NSSize windowSize, Ref<GraphicView> thePage, bool withAccessory = true)
    {
        window = makeRef<Window>(NSMakeRect(0, 0, windowSize.width, windowSize.height));
        scrollView = makeRef<TiledScrollView>(NSMakeRect(0, 0, windowSize.width, windowSize.height));
        scrollView->setRulerClass(&RulerView::staticClass());
        scrollView->setRulerWidths(RulerView::width(), RulerView::width());
        scrollView->setRulerOrigin(TiledScrollView::VerticalRulerFlipped);
        scrollView->setHasHorizontalScroller(true);
        scrollView->setHasVerticalScroller(true);
        if (withAccessory) scrollView->addZoomAccessory();
        page = thePage;
        scrollView->setDocumentView(page);
        window->setContentView(scrollView);
        scrollView->tile();
        window->makeKeyAndOrderFront();
    }
    void open(NSSize windowSize, NSSize pageSize)
    {
        open(windowSize, makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, pageSize.width, pageSize.height)));
    }
    GraphicViewVorlanDesign* drawingPage() const { return dynamic_cast<GraphicViewVorlanDesign*>(page.get()); }

    // Where a page point is in the window.
    NSPoint inWindow(NSPoint pagePoint) const { return page->convertPointToView(pagePoint, nullptr); }
    Ref<Event> mouse(EventType type, NSPoint windowPoint, double time, unsigned flags = 0) const
    {
        return Event::mouseEventWithType(type, windowPoint, flags, time, window->windowNumber());
    }

    QTemporaryDir settings;
    // Made once the application exists and the settings are fresh, as the window tests expect.
    std::optional<ScriptedEvents> events;
    ScriptedPresenter presenter;
    Ref<Window> window;
    Ref<TiledScrollView> scrollView;
    Ref<GraphicView> page;
};
