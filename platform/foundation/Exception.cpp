#include "platform/foundation/Exception.h"

Exception::Exception(QString name, QString reason)
    : name_(std::move(name)), reason_(std::move(reason)),
      what_((name_ + QStringLiteral(": ") + reason_).toStdString())
{
}

void Exception::raise(const QString& name, const QString& reason)
{
    throw Exception(name, reason);
}
