/*
 * Forwards the reporter's settings to KXException, which keeps them, and turns the current stack
 * into readable lines. backtraceLines captures the addresses, describeFrame takes each symbol
 * string apart and demangle decodes the name; backtrace and dumpBacktrace log the result.
 */
#include "app/KXError.h"
#include "app/KXException.h"
#include <QFileInfo>
#include <QtDebug>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>

namespace {
// A deeper stack loses its outermost frames.
constexpr int deepestBacktrace = 128;
}

void KXError::setExceptionMessages(const QString& title, const QString& message, const QString& button)
{
    KXException::setExceptionMessages(title, message, button);
}

void KXError::catchUncaughtExceptions(bool flag)
{
    KXException::catchUncaughtExceptions(flag);
}

void KXError::catchAllExceptions(bool flag)
{
    KXException::catchAllExceptions(flag);
}

void KXError::setup()
{
    catchUncaughtExceptions(true);
    catchAllExceptions(false);
}

void KXError::backtrace()
{
    // Skipping one more frame leaves this function out of its own listing: frame 0 is
    // backtraceLines, frame 1 is this one, so the lines start at frame 2.
    for (const QString& line : backtraceLines(1)) qWarning("%s", qPrintable(line));
}

void KXError::dumpBacktrace(const QString& text)
{
    qWarning("\n\n%s\n", qPrintable(text));
    qWarning("Here is the backtrace:\n");
    for (const QString& line : backtraceLines(1)) qWarning("%s", qPrintable(line));
}

QStringList KXError::backtraceLines(int framesToSkip)
{
    void* frames[deepestBacktrace];
    int count = ::backtrace(frames, deepestBacktrace);
    std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count), &std::free);
    QStringList lines;
    for (int i = 1 + framesToSkip; i < count; ++i)
        lines << describeFrame(symbols ? symbols.get()[i] : nullptr, frames[i]);
    return lines;
}

// backtrace_symbols writes "module(symbol+offset) [address]", or "module(+offset) [address]" for a
// function the module does not export; such a frame keeps its offset in the module, for addr2line.
QString KXError::describeFrame(const char* symbol, const void* address)
{
    QByteArray text(symbol ? symbol : "");
    int open = text.indexOf('(');
    int close = open < 0 ? -1 : text.indexOf(')', open);
    QString module = QFileInfo(QString::fromLocal8Bit(open < 0 ? text : text.left(open))).fileName();
    QByteArray inside = close > open ? text.mid(open + 1, close - open - 1) : QByteArray();
    int plus = inside.indexOf('+');
    QByteArray mangled = plus < 0 ? inside : inside.left(plus);
    if (mangled.isEmpty() && plus >= 0) module += QString::fromLatin1(inside.mid(plus));
    return QStringLiteral("function %1 (%2) [0x%3]")
        .arg(mangled.isEmpty() ? QStringLiteral("??") : demangle(mangled.constData()), module)
        .arg(quintptr(address), 6, 16, QLatin1Char('0'));
}

QString KXError::demangle(const char* name)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. A nonzero status
    // means the name could not be decoded, and it is returned as it came.
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && readable ? readable.get() : name);
}
