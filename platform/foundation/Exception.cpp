/*
 * Builds an exception, shows it to the one process-wide observer if any is set, then throws it.
 */
#include "platform/foundation/Exception.h"
#include <atomic>

Exception::Exception(QString name, QString reason)
    : name_(std::move(name)), reason_(std::move(reason)),
      what_((name_ + QStringLiteral(": ") + reason_).toStdString())
{
}

namespace {
std::atomic<Exception::RaiseObserver> raiseObserver{nullptr};
}

void Exception::setRaiseObserver(RaiseObserver observer)
{
    raiseObserver.store(observer);
}

void Exception::raise(const QString& name, const QString& reason)
{
    Exception exception(name, reason);
    if (RaiseObserver observer = raiseObserver.load())
        observer(exception);
    // Thrown after the observer has run, so a mark it made with setReported travels along.
    throw exception;
}
