/*
 * Makes the process-wide application objects once and resets the shared clock, queue, run loop and
 * presenter around each test. SetUp lends the fixture's script and presenter to shared objects by
 * address, so TearDown has to take both back before the fixture is destroyed.
 */
#include "WindowTestEnvironment.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/views/Window.h"
#include <QApplication>
#include <QTemporaryDir>

QApplication* testApplication()
{
    static QApplication* app = [] {
        // QApplication picks its platform when constructed, so this has to come first; a value
        // already in the environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Saved window frames go to a settings folder of the test's own, never the user's.
        static QTemporaryDir settings;
        qputenv("QUILLO_CONFIG_HOME", settings.path().toUtf8());
        // QApplication keeps referring to argc and argv after its constructor returns, hence the
        // statics.
        static int argc = 1;
        static char name[] = "test_appkit";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process, so an existing one is reused.
        auto existing = qobject_cast<QApplication*>(QCoreApplication::instance());
        return existing ? existing : new QApplication(argc, argv);
    }();
    return app;
}

void ScriptedAppTest::SetUp()
{
    testApplication();
    if (!NSApp) new Application();
    EventClock::shared().useFakeTime(0);
    EventQueue::shared().reset();
    RunLoop::current().reset();
    EventQueue::shared().setScript(&script);
    Presenter::setCurrent(&presenter);
}

void ScriptedAppTest::TearDown()
{
    EXPECT_EQ(presenter.unusedAnswers(), 0u) << "scripted answers were never asked for";
    for (Window* window : NSApp->orderedWindows()) window->orderOut();
    EventQueue::shared().setScript(nullptr);
    EventQueue::shared().reset();
    RunLoop::current().reset();
    Presenter::setCurrent(nullptr);
    EventClock::shared().useSystemTime();
}

Ref<Window> ScriptedAppTest::makeKeyWindow(float width, float height)
{
    Ref<Window> window = makeRef<Window>(NSMakeRect(0, 0, width, height));
    window->makeKeyAndOrderFront();
    return window;
}
