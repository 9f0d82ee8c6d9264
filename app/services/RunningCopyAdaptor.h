#pragma once
#include <QDBusAbstractAdaptor>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class RunningCopy;

// The desktop's standard application interface of the running copy: Activate brings it to the front,
// Open opens files named by their file URIs (other URIs are ignored). Both answer at once. Like the
// services adaptor it lives on the connection's reading thread and hands plain data to the interface
// thread.
class RunningCopyAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    RunningCopyAdaptor(QObject* exported, RunningCopy& copy);

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);

private:
    QPointer<RunningCopy> copy_;
};
