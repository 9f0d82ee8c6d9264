#pragma once
#include <QApplication>

// The program's Qt application. An exception that escapes an event handler is reported here (logged with
// a backtrace and shown in the "Program Error" alert) instead of ending the program; the event loop then
// goes on.
class QuilloApplication : public QApplication {
    Q_OBJECT
public:
    QuilloApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Puts the program's exception reporter in force: its texts ("Program Error", the report message,
    // "OK"), reporting of uncaught exceptions on and of every raise off.
    static void installExceptionReporter();
    // The report message, naming the address that the SupportAddress setting gives.
    static QString reportMessage();
    static inline const char* const DefaultSupportAddress = "quillo-bugs@localhost";

private:
    // Reports the exception being handled, as one that nobody handled.
    static void reportEscapedException();
};
