/*
 * Exercises the progress panel through the cycle its callers follow: begin timing, report progress
 * until a report answers false, end timing. Beginning shows the panel as the modal window and
 * ending hides it again. A press of Stop is queued before a report, is handled while that report
 * runs, and takes effect at the report after it. The splash variant goes through the same steps.
 */
#include "AppTestSupport.h"
#include "app/controls/GaugeView.h"
#include "app/SplashTimeMonitor.h"
#include "app/TimeMonitor.h"
#include "app/panels/PanelWindow.h"
#include "platform/appkit/views/Window.h"
#include <QLabel>
#include <QPushButton>

namespace {

// The panel handles its events only while a report runs the modal session, as on screen: the tests run
// on the system clock so that a queued press of Stop reaches the button then.
class TimeMonitorTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        EventClock::shared().useSystemTime();
    }

    // The click is queued, not made at once, so it waits until a report lets events through. A
    // direct click would set the stop request before the report began.
    static void pressStopDuringNextReport(TimeMonitor& monitor)
    {
        QMetaObject::invokeMethod(monitor.cancelButton(), "click", Qt::QueuedConnection);
    }

    // An operation of ten steps that presses Stop during the report of step `stopAt`; answers how many
    // steps it finished.
    static int runSteps(TimeMonitor& monitor, int stopAt)
    {
        int finished = 0;
        for (int step = 0; step < 10; ++step) {
            // With stopAt 3, steps 0 to 2 finish, the press is handled inside the report of step
            // 3, which still answers true, and the report of step 4 is refused. The result is 4,
            // one more than stopAt.
            if (step == stopAt) pressStopDuringNextReport(monitor);
            if (!monitor.percentageDone(float(step + 1) / 10)) break;
            ++finished;
        }
        return finished;
    }
};

TEST_F(TimeMonitorTest, StopEndsTheOperationAtTheNextReport)
{
    FakeDocument& document = openDocument();
    Ref<TimeMonitor> monitor = TimeMonitor::create();
    ASSERT_NE(monitor->cancelButton(), nullptr);
    monitor->beginTiming();
    EXPECT_EQ(NSApp->modalWindow(), monitor->window());
    EXPECT_TRUE(monitor->window()->isVisible());
    EXPECT_EQ(app->currentDocument(), &document) << "the panel does not take the main window";

    EXPECT_EQ(runSteps(*monitor, 3), 4) << "the report that handled the press still answers YES";
    EXPECT_TRUE(monitor->userCanceled());
    // Step 3 reported (3 + 1) / 10; the refused report carried 0.5.
    EXPECT_FLOAT_EQ(monitor->gaugeView()->percentage(), 0.4f) << "the refused report does not move the bar";

    // Unlike a percentage report, moving to a named step still updates the title and the bar after
    // a stop.
    monitor->nextStep(0.9f, "Finishing...");
    EXPECT_EQ(monitor->titleTextField()->text(), "Finishing...");
    EXPECT_FLOAT_EQ(monitor->gaugeView()->percentage(), 0.9f);

    monitor->endTiming();
    EXPECT_FALSE(monitor->window()->isVisible());
    EXPECT_EQ(NSApp->modalWindow(), nullptr);
    monitor->beginTiming();
    EXPECT_TRUE(monitor->percentageDone(0.1f)) << "a new run starts without the old stop request";
    EXPECT_FLOAT_EQ(monitor->gaugeView()->percentage(), 0.1f);
    monitor->endTiming();
}

TEST_F(TimeMonitorTest, BarAndCountShowTheReports)
{
    Ref<TimeMonitor> monitor = TimeMonitor::create();
    monitor->beginTiming();
    // A share above 1 is held at the bar's maximum, and the second argument appears as the count.
    EXPECT_TRUE(monitor->percentageDone(1.5f, 12));
    EXPECT_EQ(monitor->gaugeView()->value(), monitor->gaugeView()->maximum()) << "a full bar";
    EXPECT_EQ(monitor->doneField()->text(), "12");
    monitor->toggleDeterminancy();
    EXPECT_TRUE(monitor->gaugeView()->isIndeterminate());
    monitor->toggleDeterminancy();
    EXPECT_FALSE(monitor->gaugeView()->isIndeterminate());
    monitor->cantCancel();
    EXPECT_TRUE(monitor->cancelButton()->isHidden());
    monitor->endTiming();
}

TEST_F(TimeMonitorTest, ReleasingAMonitorWhileTimingEndsItsSession)
{
    Ref<TimeMonitor> monitor = TimeMonitor::create();
    // A reference of its own keeps the window alive after the monitor is gone, so its state can
    // still be checked.
    Ref<Window> window(monitor->window());
    monitor->beginTiming();
    ASSERT_EQ(NSApp->modalWindow(), window.get());
    // Capturing has to start before the release, because the message is printed during it.
    testing::internal::CaptureStdout();
    // Drops the test's reference without endTiming; the release itself must then hide the panel
    // and end the modal session, or the application would stay modal.
    monitor = nullptr;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Attempting to free a time monitor that's in use\n");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(NSApp->modalWindow(), nullptr);
}

TEST_F(TimeMonitorTest, SplashShowsTheVersionAndStopsLikeAnyMonitor)
{
    // The version is set before the splash is created so that its field can show it.
    QCoreApplication::setApplicationVersion("9.8");
    Ref<SplashTimeMonitor> splash = SplashTimeMonitor::create();
    ASSERT_NE(splash->versionField(), nullptr);
    EXPECT_EQ(splash->versionField()->text(), "9.8");
    EXPECT_TRUE(splash->window()->frameAutosaveName().isEmpty());
    splash->beginTiming();
    // The press is handled in the very first report, which still counts as finished; the second is
    // refused.
    EXPECT_EQ(runSteps(*splash, 0), 1);
    splash->endTiming();
}

}
