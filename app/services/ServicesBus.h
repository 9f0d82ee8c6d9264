#pragma once
#include <QDBusConnection>
#include <QObject>
#include <memory>

class AppGravix;
class QThread;
class RunningCopy;
class ServicesAdaptor;
class ServicesDispatcher;
class ServicesProvider;

// Offers the application on a bus: takes the application ID as its name and exports the object
// "/Services" with the services interface and the object of the running copy (RunningCopy). The program
// enables it at start-up, so that tests which run the launch never touch a bus of the desktop.
class ServicesBus {
public:
    static constexpr const char* ObjectPath = "/Services";
    static QString serviceName() { return QStringLiteral(QUILLO_APP_ID); }

    ServicesBus(AppGravix& app, const QDBusConnection& connection);
    ~ServicesBus();

    // Registers the objects and takes the name; false (logged once) when there is no bus or the name is
    // taken.
    bool offer();
    ServicesDispatcher& dispatcher() { return *dispatcher_; }

    // The thread on which the connection reads and frees its messages: the bus library must be given
    // back each message it handed over on that thread, so the exported objects live there.
    static QThread* readingThread(const QDBusConnection& connection);

    // The launch's registration: on the session bus, when the program enabled it.
    static void setEnabled(bool enabled);
    static bool isEnabled();
    static void offerOnSessionBus(AppGravix& app);

private:
    QDBusConnection connection_;
    std::unique_ptr<ServicesProvider> provider_;
    std::unique_ptr<ServicesDispatcher> dispatcher_;
    std::unique_ptr<RunningCopy> runningCopy_;
    // On the reading thread, so deleted there.
    QObject* services_ = nullptr;
    QObject* application_ = nullptr;
};
