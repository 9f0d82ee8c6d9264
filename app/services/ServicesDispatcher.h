#pragma once
#include "app/services/ServicesProvider.h"
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>

// Runs the services for calls that came over the bus, on the interface thread. A call hands the caller's
// pasteboard as data by MIME type and the service's user data; the answer is the pasteboard as the
// service left it, or, when the service failed or the call was refused, an empty pasteboard and the
// error message alone. Types the program does not know are dropped. While a panel runs modally a call
// is refused at once ("Quillo is busy") and does nothing; during a tracking loop it waits for the loop
// to end, which a person's drag does soon.
class ServicesDispatcher : public QObject {
    Q_OBJECT
public:
    using Contents = QMap<QString, QByteArray>;
    using Service = void (ServicesProvider::*)(Pasteboard*, const QString&, QString*);
    using Answer = std::function<void(const Contents& pasteboard, const QString& error)>;
    static inline const QString PasteboardName = QStringLiteral("QuilloServicesPboard");

    explicit ServicesDispatcher(ServicesProvider& provider) : provider_(provider) {}

    // Runs the service now or refuses the call, and answers at once (true); or, while the program is
    // in a tracking loop, runs it and answers once that loop is over (false).
    bool dispatch(Service service, const Contents& pasteboard, const QString& userData, Answer answer);

    // Whether a panel runs modally: no service may run under it.
    static bool modalPanelRuns();
    // Whether a tracking loop is under way: a service waits until it ends.
    static bool trackingLoopRuns();
    static QString busyMessage();

private:
    void run(Service service, const Contents& pasteboard, const QString& userData, const Answer& answer);

    ServicesProvider& provider_;
};
