#include "app/services/ServicesBus.h"
#include "app/services/ServicesAdaptor.h"
#include "app/services/ServicesProvider.h"
#include <QtDebug>

namespace {
bool enabled = false;
}

ServicesBus::ServicesBus(AppGravix& app, const QDBusConnection& connection)
    : connection_(connection), provider_(std::make_unique<ServicesProvider>(app)), exported_(std::make_unique<QObject>())
{
    adaptor_ = new ServicesAdaptor(exported_.get(), *provider_, connection_);
}

ServicesBus::~ServicesBus()
{
    if (connection_.isConnected()) {
        connection_.unregisterObject(QString::fromLatin1(ObjectPath));
        connection_.unregisterService(serviceName());
    }
}

bool ServicesBus::offer()
{
    if (!connection_.isConnected()) {
        qInfo("No session bus: the services are not offered to other programs.");
        return false;
    }
    if (!connection_.registerObject(QString::fromLatin1(ObjectPath), exported_.get(), QDBusConnection::ExportAdaptors)
        || !connection_.registerService(serviceName())) {
        qWarning() << "The services could not be offered:" << connection_.lastError().message();
        return false;
    }
    return true;
}

void ServicesBus::setEnabled(bool flag) { enabled = flag; }

void ServicesBus::offerOnSessionBus(AppGravix& app)
{
    if (!enabled)
        return;
    static ServicesBus* bus = nullptr;  // for the whole run
    if (bus)
        return;
    bus = new ServicesBus(app, QDBusConnection::sessionBus());
    bus->offer();
}
