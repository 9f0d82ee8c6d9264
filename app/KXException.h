#pragma once
#include "platform/foundation/Exception.h"
#include <QString>

// The exception reporter's exception and its process-wide state: the texts of the alert, the two
// switches and the guard against a report made while another is in progress. A report writes the
// exception and a backtrace to the log and, once the texts are set, shows the alert whose default
// button returns to the program and whose "Exit" button ends the process at once with status 0.
class KXException : public Exception {
public:
    using Exception::Exception;

    static void setExceptionMessages(const QString& title, const QString& message, const QString& button);
    // Reports exceptions that nobody handles: those that reach the event loop, and those that would end
    // the program through std::terminate (logged, then the program aborts).
    static void catchUncaughtExceptions(bool flag);
    // Reports every exception raised through raise (this class's or Exception::raise), handled or not,
    // before it propagates; on the interface thread only.
    static void catchAllExceptions(bool flag);
    static bool catchesUncaughtExceptions();
    static bool catchesAllExceptions();
    static bool isReporting();

    // Raises an exception of the platform, reported first when every raise is reported.
    [[noreturn]] static void raise(const QString& name, const QString& reason);

    // An exception reached the top without a handler.
    static void handleUncaught(const QString& name, const QString& description);
    // The report itself; nothing happens while another report is in progress.
    static void reportException(const QString& name, const QString& description);

    // The name and description of the exception being handled, whatever its type.
    static void describeCurrentException(QString& name, QString& description);
    // Ends the process at once, with status 0, without asking or saving anything.
    [[noreturn]] static void exitProgram();
};
