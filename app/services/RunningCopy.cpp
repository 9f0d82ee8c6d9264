/*
 * Serves both sides of a second launch. The starting side looks for the service name on the bus,
 * makes one blocking call and takes a normal reply as proof that it may end. On the receiving side
 * openFiles and activate only queue their work, so a reply means the request was accepted, not
 * that the files are open yet.
 */
#include "app/services/RunningCopy.h"
#include "app/AppDelegateQuillo.h"
#include "app/AppGravix.h"
#include "app/services/ServicesBus.h"
#include "platform/appkit/events/RunLoop.h"
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>
#include <QVariantMap>

namespace {
const QString ApplicationInterface = QStringLiteral("org.freedesktop.Application");
}

bool RunningCopy::handOver(const QDBusConnection& connection, const QStringList& files)
{
    if (!connection.isConnected())
        return false;
    QDBusConnectionInterface* bus = connection.interface();
    // A failed query also yields false here, so it counts as no running copy.
    if (!bus || !bus->isServiceRegistered(ServicesBus::serviceName()).value())
        return false;
    QDBusMessage request;
    if (files.isEmpty()) {
        request = QDBusMessage::createMethodCall(ServicesBus::serviceName(), objectPath(), ApplicationInterface,
                                                 QStringLiteral("Activate"));
        request << QVariantMap();
    } else {
        QStringList uris;
        for (const QString& file : files)
            uris << QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded());
        request = QDBusMessage::createMethodCall(ServicesBus::serviceName(), objectPath(), ApplicationInterface,
                                                 QStringLiteral("Open"));
        request << uris << QVariantMap();
    }
    // An error reply and a wait past the time limit both come back as something other than
    // ReplyMessage, and the caller then starts normally.
    const QDBusMessage reply = QDBusConnection(connection).call(request, QDBus::Block, HandOverTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    qInfo("The running copy did not take the files (%s): this copy starts on its own.", qPrintable(reply.errorMessage()));
    return false;
}

// A call comes in whatever loop the program is in; the files open once it is back in its plain event
// loop, so that nothing opens under a modal panel or in the middle of a drag.
void RunningCopy::whenFree(std::function<void()> work)
{
    RunLoop::current().performAfterDelay(std::move(work), 0, {RunLoop::DefaultMode}, this);
}

void RunningCopy::openFiles(const QStringList& paths)
{
    // The paths are captured by value because the work runs after this method has returned.
    whenFree([this, paths] {
        if (AppDelegateQuillo* delegate = app_.quilloDelegate())
            for (const QString& path : paths)
                delegate->applicationOpenFile(nullptr, path);
        app_.activateIgnoringOtherApps(true);
    });
}

void RunningCopy::activate()
{
    whenFree([this] { app_.activateIgnoringOtherApps(true); });
}
