/*
 * Reports exceptions at three points: when they are raised, when they reach the top unhandled, and
 * when they are about to end the process. The first two meet in reportException, which logs and
 * may show the alert; the third writes to stderr and aborts. The switches, the alert texts and the
 * guard against nested reports live in one ReporterState, while the mark that an exception was
 * already reported is kept on the exception itself.
 */
#include "app/KXException.h"
#include "app/AppVorlanDesign.h"
#include "app/KXError.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/dps/EPSImageCache.h"
#include <QCoreApplication>
#include <QThread>
#include <QtDebug>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace {

struct ReporterState {
    // While this is null, reports go to the log alone and no alert is shown.
    QString title;
    QString message;
    QString button;
    bool reportEveryRaise = false;
    bool reportUncaught = true;
    bool reporting = false;
    // The handler that was in force before ours, put back when uncaught reporting is switched off.
    std::terminate_handler previousTerminate = nullptr;
    bool terminateInstalled = false;
};

ReporterState& state()
{
    // Built at first use, so it is ready even for a call made while other static objects are being
    // initialised.
    static ReporterState reporter;
    return reporter;
}

// Reports an exception as it is raised; only on the thread of the interface, which shows the alert.
void reportRaise(const Exception& exception)
{
    // An exception turned away here is not marked as reported, so handleUncaught can still report
    // it if it reaches the top.
    if (KXException::isReporting() || !QCoreApplication::instance()
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    KXException::reportException(exception.name(), exception.reason());
    exception.setReported();
}

// Whether the exception being handled was reported when it was raised.
bool currentWasReported()
{
    // A bare throw with no exception being handled would itself call std::terminate, so this must
    // be checked first.
    if (!std::current_exception()) return false;
    try {
        throw;
    } catch (const Exception& e) {
        return e.wasReported();
    } catch (...) {
        // Exceptions of other types carry no mark and count as not yet reported.
        return false;
    }
}

// What an exception that would end the program leaves behind: the report in the log, then the usual
// abort, so that a core dump still shows where it came from.
[[noreturn]] void terminateWithReport()
{
    QString name = QStringLiteral("std::terminate");
    QString description = QStringLiteral("called without an active exception");
    // Terminate can also be reached without an exception, for instance when a joinable std::thread
    // is destroyed. describeCurrentException rethrows, so it may only be called when there is one.
    if (std::current_exception()) KXException::describeCurrentException(name, description);
    std::fprintf(stderr, "\nCaught Exception: %s -- %s\n\n", qPrintable(name), qPrintable(description));
    for (const QString& line : KXError::backtraceLines()) std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
    std::abort();
}

}

void KXException::setExceptionMessages(const QString& title, const QString& message, const QString& button)
{
    state().title = title;
    state().message = message;
    state().button = button;
}

void KXException::catchUncaughtExceptions(bool flag)
{
    ReporterState& reporter = state();
    reporter.reportUncaught = flag;
    // terminateInstalled makes repeated calls harmless. A second set_terminate would return our
    // own handler, and the one to restore later would be lost.
    if (flag && !reporter.terminateInstalled) {
        reporter.previousTerminate = std::set_terminate(&terminateWithReport);
        reporter.terminateInstalled = true;
    } else if (!flag && reporter.terminateInstalled) {
        std::set_terminate(reporter.previousTerminate);
        reporter.terminateInstalled = false;
    }
}

void KXException::catchAllExceptions(bool flag)
{
    state().reportEveryRaise = flag;
    Exception::setRaiseObserver(flag ? &reportRaise : nullptr);
}

bool KXException::catchesUncaughtExceptions() { return state().reportUncaught; }
bool KXException::catchesAllExceptions() { return state().reportEveryRaise; }
bool KXException::isReporting() { return state().reporting; }

void KXException::raise(const QString& name, const QString& reason)
{
    KXException exception(name, reason);
    // This function throws by itself, so it consults the switch directly before the exception
    // leaves.
    if (state().reportEveryRaise) reportRaise(exception);
    throw exception;
}

void KXException::handleUncaught(const QString& name, const QString& description)
{
    // Has to be called from within the catch block: outside it there is no current exception to
    // inspect, and the report would be made even for one already reported.
    if (!currentWasReported()) reportException(name, description);
}

void KXException::reportException(const QString& name, const QString& description)
{
    ReporterState& reporter = state();
    // An exception raised while the alert is up can lead back here; it is dropped, so a second
    // alert does not pile up on the first.
    if (reporter.reporting) return;
    reporter.reporting = true;
    qWarning("%s", "");
    qWarning("Caught Exception: %s -- %s", qPrintable(name), qPrintable(description));
    qWarning("%s", "");
    KXError::backtrace();
    qWarning("%s", "");
    if (!reporter.title.isNull()) {
        // Stays the answer when the alert itself throws, so a report that can't be shown returns
        // to the program and does not end it.
        int answer = NSAlertDefaultReturn;
        try {
            answer = NSRunAlertPanel(reporter.title, reporter.message, reporter.button, QStringLiteral("Exit"));
        } catch (...) {
            qWarning("The report of %s could not be shown", qPrintable(name));
        }
        if (answer == NSAlertAlternateReturn) exitProgram();
    }
    // Reached even after a failed alert because the catch above swallows the exception. Were it to
    // escape, the guard would stay set and later reports would be silently dropped.
    reporter.reporting = false;
}

void KXException::describeCurrentException(QString& name, QString& description)
{
    // Rethrowing lets the handlers below sort the exception by type. The caller must be handling
    // one.
    try {
        throw;
    } catch (const Exception& e) {
        name = e.name();
        description = e.reason();
    } catch (const std::exception& e) {
        name = KXError::demangle(typeid(e).name());
        description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        // Gives the type even of a thrown value that is no exception class: a thrown int is named
        // "int". It can be null for an exception that did not come from C++.
        std::type_info* type = abi::__cxa_current_exception_type();
        name = type ? KXError::demangle(type->name()) : QStringLiteral("unknown exception");
        description = QStringLiteral("an exception of a type the program does not know");
    }
}

void KXException::exitProgram()
{
    // The interpreters rendering pictures run in process groups of their own and would outlive us.
    EPSImageCache::shared().stopBackground();
    // With an application object of another class the cast gives null and the folder step is
    // skipped.
    if (auto app = dynamic_cast<AppVorlanDesign*>(NSApp)) app->removeTemporaryFolder();
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no destructors or atexit handlers and need not flush stdio, so the clean-up and
    // the flushes have to come before it.
    std::_Exit(0);
}
