/*
 * Lets exceptions escape from event handlers in a running event loop and checks what is logged,
 * what the user is shown and whether the loop goes on. The actions of a test run as posted events,
 * the reporter installed by the fixture deals with what they throw, and a log catcher and the
 * scripted presenter record the outcome. An alert needs its answer scripted beforehand. The last
 * test lets the user choose Exit, which ends the process, so it runs in a child process.
 */
#include "AppTestSupport.h"
#include "app/KXError.h"
#include "app/KXException.h"
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <optional>

namespace {

// Collects what is logged while it lives.
class LogCatcher {
public:
    // The old handler is kept for the destructor to put back. A message that comes before active()
    // is set is dropped, because handle checks the pointer.
    LogCatcher() : previous_(qInstallMessageHandler(&LogCatcher::handle)) { active() = this; }
    ~LogCatcher()
    {
        qInstallMessageHandler(previous_);
        active() = nullptr;
    }
    QStringList lines;
    int count(const QString& text) const
    {
        return int(std::count_if(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); }));
    }

private:
    // Qt's message handler is a plain function without a context argument, so the catcher is
    // reached through this static pointer. There is room for one catcher at a time.
    static LogCatcher*& active()
    {
        static LogCatcher* catcher = nullptr;
        return catcher;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (active()) active()->lines << message;
    }
    QtMessageHandler previous_;
};

// An object whose handler of user events runs what the test gives it.
class Handler : public QObject {
public:
    explicit Handler(std::function<void()> action) : action_(std::move(action)) {}
    bool event(QEvent* event) override
    {
        // Only the posted user events run the action; anything else takes the normal path. When
        // the action throws, the exception leaves through this method into Qt's event delivery,
        // which is where the reporter has to meet it.
        if (event->type() != QEvent::User) return QObject::event(event);
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};

class ExceptionReport : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        QuilloApplication::installExceptionReporter();
    }
    void TearDown() override
    {
        // Some tests turn on the reporting of every raise. It is turned off here so that it does
        // not carry over to the next test.
        KXError::catchAllExceptions(false);
        AppTest::TearDown();
    }

    // Runs an event loop in which each action handles one posted event, in order, and which ends after
    // the last; answers whether the loop ended that way.
    static bool runEventsThrough(const std::vector<std::function<void()>>& actions)
    {
        QEventLoop loop;
        // The handlers are declared after the loop and so destroyed before it, and they stay alive
        // while their events are delivered.
        std::vector<std::unique_ptr<Handler>> handlers;
        for (const auto& action : actions) handlers.push_back(std::make_unique<Handler>(action));
        handlers.push_back(std::make_unique<Handler>([&loop] { loop.exit(0); }));
        // The queue owns the posted events and delivers those of equal priority in the order they
        // were posted, so the handler that ends the loop runs last.
        for (const auto& handler : handlers) QCoreApplication::postEvent(handler.get(), new QEvent(QEvent::User));
        // If the last event never arrives, the loop ends after 20 seconds with 1 and the answer is
        // false, instead of the test hanging. With the loop as context, the timer does nothing
        // once the loop is gone.
        QTimer::singleShot(20000, &loop, [&loop] { loop.exit(1); });
        return loop.exec() == 0;
    }

    int alertsShown() const
    {
        return int(std::count_if(presenter.questions().begin(), presenter.questions().end(),
                                 [](const auto& q) { return q.title == "Program Error"; }));
    }
};

// Raises through Exception and not KXException, so it stands for an error raised by the platform
// layer.
[[noreturn]] void failInternally()
{
    Exception::raise(Exception::InternalInconsistency, QStringLiteral("the handler broke"));
}

TEST_F(ExceptionReport, UncaughtExceptionInAnEventHandlerIsLoggedShownOnceAndTheLoopGoesOn)
{
    presenter.answerAlert(NSAlertDefaultReturn);
    LogCatcher log;
    bool laterEventHandled = false;

    EXPECT_TRUE(runEventsThrough({failInternally, [&] { laterEventHandled = true; }}));

    EXPECT_TRUE(laterEventHandled);
    ASSERT_EQ(alertsShown(), 1);
    const auto& alert = presenter.questions().front();
    EXPECT_EQ(alert.buttons, QStringList({"OK", "Exit", ""}));
    EXPECT_TRUE(alert.message.contains("backtrace")) << qPrintable(alert.message);
    // indexOf wants a whole line equal to the text. The result must be above 0 because an empty
    // line comes before the report and another after it.
    int reported = int(log.lines.indexOf("Caught Exception: NSInternalInconsistencyException -- the handler broke"));
    ASSERT_GT(reported, 0) << qPrintable(log.lines.join('\n'));
    EXPECT_EQ(log.lines[reported - 1], "");
    EXPECT_EQ(log.lines[reported + 1], "");
    EXPECT_GE(log.count("function "), 3) << "a backtrace follows";
    EXPECT_EQ(log.count("function QuilloApplication::reportEscapedException()"), 1) << qPrintable(log.lines.join("\n"));
}

TEST_F(ExceptionReport, ExceptionsOfOtherTypesAreReportedByTheirType)
{
    presenter.answerAlert(NSAlertDefaultReturn);
    presenter.answerAlert(NSAlertDefaultReturn);
    LogCatcher log;
    // The int carries no text, so its report ends after the dashes.
    EXPECT_TRUE(runEventsThrough({[] { throw std::runtime_error("plain failure"); }, [] { throw 42; }}));
    EXPECT_EQ(alertsShown(), 2);
    EXPECT_EQ(log.count("Caught Exception: std::runtime_error -- plain failure"), 1);
    EXPECT_EQ(log.count("Caught Exception: int --"), 1);
}

TEST_F(ExceptionReport, WithoutTextsTheReportIsOnlyLogged)
{
    // With the three texts empty no alert is asked for, so no answer is scripted; the log still
    // gets its report.
    KXError::setExceptionMessages(QString(), QString(), QString());
    LogCatcher log;
    EXPECT_TRUE(runEventsThrough({failInternally}));
    EXPECT_TRUE(presenter.questions().empty());
    EXPECT_EQ(log.count("Caught Exception:"), 1);
}

TEST_F(ExceptionReport, ReportingEveryRaiseShowsHandledOnesAndUncaughtOnesOnce)
{
    KXError::catchAllExceptions(true);
    presenter.answerAlert(NSAlertDefaultReturn);
    presenter.answerAlert(NSAlertDefaultReturn);
    LogCatcher log;
    bool handled = false;
    // This exception never leaves the action, so its report can only come from the raise itself.
    auto raiseAndHandle = [&] {
        try {
            KXException::raise(Exception::RangeError, QStringLiteral("handled here"));
        } catch (const Exception&) {
            handled = true;
        }
    };
    // This one could be reported twice, at the raise and again when it escapes the handler; the
    // counts below allow one report.
    auto raiseUncaught = [] { KXException::raise(Exception::InvalidArgument, QStringLiteral("nobody handles this")); };

    EXPECT_TRUE(runEventsThrough({raiseAndHandle, raiseUncaught}));

    EXPECT_TRUE(handled);
    EXPECT_EQ(alertsShown(), 2);
    EXPECT_EQ(log.count("-- handled here"), 1);
    EXPECT_EQ(log.count("-- nobody handles this"), 1);
}

TEST_F(ExceptionReport, ReportingEveryRaiseCoversThePlatformsRaisesAndOtherTypesOnce)
{
    KXError::catchAllExceptions(true);
    for (int i = 0; i < 3; ++i) presenter.answerAlert(NSAlertDefaultReturn);
    LogCatcher log;
    auto raiseAndHandle = [] {
        try {
            Exception::raise(Exception::RangeError, QStringLiteral("handled in the program"));
        } catch (const Exception&) {
        }
    };
    auto throwOther = [] { throw std::runtime_error("plain failure"); };

    EXPECT_TRUE(runEventsThrough({raiseAndHandle, failInternally, throwOther}));

    EXPECT_EQ(alertsShown(), 3);
    EXPECT_EQ(log.count("-- handled in the program"), 1);
    EXPECT_EQ(log.count("-- the handler broke"), 1);
    EXPECT_EQ(log.count("Caught Exception: std::runtime_error -- plain failure"), 1);
}

TEST_F(ExceptionReport, AFailureWhileTheAlertShowsIsNotReportedAgain)
{
    LogCatcher log;  // no answer is scripted: showing the alert fails
    EXPECT_TRUE(runEventsThrough({failInternally}));
    // The presenter records the question even though it has no answer to give, so the failed alert
    // still counts as one.
    EXPECT_EQ(alertsShown(), 1);
    EXPECT_EQ(log.count("Caught Exception:"), 1);
    // The reporting state has to end even when the alert itself fails.
    EXPECT_FALSE(KXException::isReporting());
}

TEST(ExceptionReportDeathTest, ExitEndsTheProcessAtOnceWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The dying process runs this test anew: it finds the parent's folder in its environment.
    std::optional<QTemporaryDir> made;
    // Only the parent finds the variable empty and makes the folder. In the child "made" stays
    // empty, so the child's end does not remove the folder that the parent looks into afterwards.
    QString runtime = qEnvironmentVariable("QUILLO_TEST_EXIT_RUNTIME");
    if (runtime.isEmpty()) runtime = made.emplace().path();
    qputenv("QUILLO_TEST_EXIT_RUNTIME", runtime.toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    // The alternate answer is the Exit button. std::exit(3) is reached only if reportException
    // returns, so status 0 shows that the choice itself ended the process.
    EXPECT_EXIT(
        {
            ScriptedPresenter presenter;
            Presenter::setCurrent(&presenter);
            presenter.answerAlert(NSAlertAlternateReturn);
            AppGravix app;
            app.temporaryDirectory();
            KXError::setExceptionMessages("Program Error", "message", "OK");
            KXException::reportException("SomeException", "what went wrong");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "Caught Exception: SomeException -- what went wrong");
    EXPECT_TRUE(QDir(runtime).isEmpty()) << "the temporary folder went with the program";
    // Cleared so that a repeated run in this process makes a folder of its own.
    qunsetenv("QUILLO_TEST_EXIT_RUNTIME");
}

}
