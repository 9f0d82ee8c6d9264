/*
 * Turns bus calls into queued calls on the application object's thread, so each slot returns
 * without waiting for the running copy.
 */
#include "app/services/RunningCopyAdaptor.h"
#include "app/services/RunningCopy.h"
#include <QCoreApplication>
#include <QUrl>

RunningCopyAdaptor::RunningCopyAdaptor(QObject* exported, RunningCopy& copy) : QDBusAbstractAdaptor(exported), copy_(&copy) {}

void RunningCopyAdaptor::Activate(const QVariantMap&)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), [copy = copy_] {
        if (copy)
            copy->activate();
    }, Qt::QueuedConnection);
}

void RunningCopyAdaptor::Open(const QStringList& uris, const QVariantMap&)
{
    QStringList paths;
    // If no URI is local, the empty list is still passed on and the program just comes to the
    // front.
    for (const QString& uri : uris)
        if (const QUrl url(uri); url.isLocalFile())
            paths << url.toLocalFile();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [copy = copy_, paths] {
        // Tested when the queued step runs, since the copy may be gone by then.
        if (copy)
            copy->openFiles(paths);
    }, Qt::QueuedConnection);
}
