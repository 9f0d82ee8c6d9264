#pragma once
#include <QString>
#include <QStringList>

// The front of the exception reporter and its backtrace printer.
class KXError {
public:
    static void setExceptionMessages(const QString& title, const QString& message, const QString& button);
    static void catchUncaughtExceptions(bool flag);
    static void catchAllExceptions(bool flag);
    // Puts the reporter in force for the rest of the process: uncaught exceptions are reported, raised
    // ones are not.
    static void setup();

    // Logs the backtrace of the caller, one frame a line.
    static void backtrace();
    // Logs the text framed by empty lines, then "Here is the backtrace:" and the backtrace.
    static void dumpBacktrace(const QString& text);
    // The frames of the caller's stack, innermost first, each as "function <name> (<module>) [<address>]".
    static QStringList backtraceLines(int framesToSkip = 0);
    // One line of backtrace_symbols made readable.
    static QString describeFrame(const char* symbol, const void* address);
    // A C++ symbol or type name as the source spells it; the name itself when it is not mangled.
    static QString demangle(const char* name);
};
