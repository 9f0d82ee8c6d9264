#pragma once
#include <QDBusConnection>
#include <QObject>
#include <memory>

class AppGravix;
class ServicesAdaptor;
class ServicesProvider;

// Offers the application's services on a bus: takes the application ID as its name and exports the
// object "/Services" with the services interface. The program enables it at start-up, so that tests
// which run the launch never touch a bus of the desktop.
class ServicesBus {
public:
    static constexpr const char* ObjectPath = "/Services";
    static QString serviceName() { return QStringLiteral(QUILLO_APP_ID); }

    ServicesBus(AppGravix& app, const QDBusConnection& connection);
    ~ServicesBus();

    // Registers the object and takes the name; false (logged once) when there is no bus or the name is
    // taken.
    bool offer();
    ServicesAdaptor& adaptor() { return *adaptor_; }

    // The launch's registration: on the session bus, when the program enabled it.
    static void setEnabled(bool enabled);
    static void offerOnSessionBus(AppGravix& app);

private:
    QDBusConnection connection_;
    std::unique_ptr<ServicesProvider> provider_;
    std::unique_ptr<QObject> exported_;
    ServicesAdaptor* adaptor_ = nullptr;  // owned by exported_
};
