/*
 * Builds the chain from the exported bus objects to the services and ties it to one connection.
 * The constructor makes both objects with their adaptors and moves them to the reading thread, but
 * only offer makes them reachable. The destructor withdraws the objects and the name before it has
 * the objects deleted on their own thread. offerOnSessionBus does this at most once a run, and
 * only after setEnabled(true).
 */
#include "app/services/ServicesBus.h"
#include "app/services/RunningCopy.h"
#include "app/services/RunningCopyAdaptor.h"
#include "app/services/ServicesAdaptor.h"
#include "app/services/ServicesDispatcher.h"
#include "app/services/ServicesProvider.h"
#include <QDBusConnectionInterface>
#include <QThread>
#include <QtDebug>

namespace {
bool enabled = false;

// The object moves with its adaptor, which is made on this thread as its child.
void moveToReadingThread(QObject* object, const QDBusConnection& connection)
{
    // With no connected bus there is no reading thread, and the object stays where it was made.
    if (QThread* thread = ServicesBus::readingThread(connection))
        object->moveToThread(thread);
}
}

// The dispatcher refers to the provider, so the provider is made first and, by the order of the
// members, destroyed last.
ServicesBus::ServicesBus(AppGravix& app, const QDBusConnection& connection)
    : connection_(connection),
      provider_(std::make_unique<ServicesProvider>(app)),
      dispatcher_(std::make_unique<ServicesDispatcher>(*provider_)),
      runningCopy_(std::make_unique<RunningCopy>(app))
{
    // It has no parent, because an object with a parent can't be moved to another thread.
    services_ = new QObject;
    new ServicesAdaptor(services_, *dispatcher_, connection_);
    moveToReadingThread(services_, connection_);
    application_ = new QObject;
    new RunningCopyAdaptor(application_, *runningCopy_);
    moveToReadingThread(application_, connection_);
}

ServicesBus::~ServicesBus()
{
    if (connection_.isConnected()) {
        connection_.unregisterObject(QString::fromLatin1(ObjectPath));
        connection_.unregisterObject(RunningCopy::objectPath());
        connection_.unregisterService(serviceName());
    }
    // The connection would hear of their end through a blocking call into the thread they end on.
    for (QObject* exported : {services_, application_}) {
        QObject::disconnect(exported, &QObject::destroyed, nullptr, nullptr);
        // deleteLater runs the deletion on the object's own thread and takes the adaptor child
        // with it.
        exported->deleteLater();
    }
}

QThread* ServicesBus::readingThread(const QDBusConnection& connection)
{
    // The bus interface object is made by the connection on its own thread.
    QDBusConnectionInterface* bus = connection.isConnected() ? connection.interface() : nullptr;
    return bus ? bus->thread() : nullptr;
}

bool ServicesBus::offer()
{
    if (!connection_.isConnected()) {
        qInfo("No session bus: the services are not offered to other programs.");
        return false;
    }
    // The name is taken last, so a program that sees it on the bus finds both objects already
    // there.
    if (!connection_.registerObject(QString::fromLatin1(ObjectPath), services_, QDBusConnection::ExportAdaptors)
        || !connection_.registerObject(RunningCopy::objectPath(), application_, QDBusConnection::ExportAdaptors)
        || !connection_.registerService(serviceName())) {
        qWarning() << "The services could not be offered:" << connection_.lastError().message();
        return false;
    }
    return true;
}

void ServicesBus::setEnabled(bool flag) { enabled = flag; }

bool ServicesBus::isEnabled() { return enabled; }

void ServicesBus::offerOnSessionBus(AppGravix& app)
{
    if (!enabled)
        return;
    static ServicesBus* bus = nullptr;  // for the whole run
    // The pointer is set even when the offer fails, so a later call doesn't try again.
    if (bus)
        return;
    bus = new ServicesBus(app, QDBusConnection::sessionBus());
    bus->offer();
}
