#pragma once
#include "app/services/ServicesProvider.h"
#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>
#include <QString>
#include <functional>

// The services on the session bus, interface "<application ID>.Services" of the object "/Services".
// Each method takes the caller's pasteboard as data by MIME type and the service's user data, and
// answers the pasteboard as the service left it with an error message ("" when none). Types the program
// does not know are dropped; a call whose data passes 64 MiB is refused. A call that comes while a
// tracking loop or a modal panel runs is answered once that is over, and runs then.
class ServicesAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillo.Quillo.Services")
public:
    using Contents = QMap<QString, QByteArray>;
    using Service = void (ServicesProvider::*)(Pasteboard*, const QString&, QString*);
    using Answer = std::function<void(const Contents& pasteboard, const QString& error)>;
    static constexpr qsizetype MaxCallBytes = qsizetype(64) << 20;
    static inline const QString PasteboardName = QStringLiteral("QuilloServicesPboard");

    ServicesAdaptor(QObject* exported, ServicesProvider& provider, const QDBusConnection& connection);

    // Runs the service now and answers at once (true), or, while the program is busy in a loop of its
    // own, runs it and answers once that loop is over (false).
    bool dispatch(Service service, const Contents& pasteboard, const QString& userData, Answer answer);
    // Whether a call must wait: a tracking loop or a modal run is under way.
    static bool programIsBusy();

public slots:
    // Spelt out, not by the alias: the bus finds the types of the arguments by the names written here.
    QMap<QString, QByteArray> convertRTFToHTML(const QMap<QString, QByteArray>& pasteboard, const QString& userData,
        const QDBusMessage& message, QString& error);
    QMap<QString, QByteArray> createTextBlock(const QMap<QString, QByteArray>& pasteboard, const QString& userData,
        const QDBusMessage& message, QString& error);
    QMap<QString, QByteArray> textEffect(const QMap<QString, QByteArray>& pasteboard, const QString& userData,
        const QDBusMessage& message, QString& error);
    QMap<QString, QByteArray> getEPS(const QMap<QString, QByteArray>& pasteboard, const QString& userData,
        const QDBusMessage& message, QString& error);
    QMap<QString, QByteArray> autotrace(const QMap<QString, QByteArray>& pasteboard, const QString& userData,
        const QDBusMessage& message, QString& error);

private:
    Contents call(Service service, const Contents& pasteboard, const QString& userData, const QDBusMessage& message,
                  QString& error);
    void run(Service service, const Contents& pasteboard, const QString& userData, Contents* after, QString* error);

    ServicesProvider& provider_;
    QDBusConnection connection_;
};
