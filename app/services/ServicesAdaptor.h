#pragma once
#include "app/services/ServicesDispatcher.h"
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>

// The services on the session bus, interface "<application ID>.Services" of the object "/Services".
// Each method takes the caller's pasteboard as data by MIME type and the service's user data, and
// answers the pasteboard as the service left it with an error message ("" when none; with an error,
// the pasteboard is empty). A call whose data passes 64 MiB is refused before any of it is decoded.
//
// The adaptor lives on the thread that reads the connection (see ServicesBus::readingThread), and the
// caller's message never leaves it: the bus library holds back reading while the messages it handed
// over pass its buffer limit, and starts again only when they are freed on that thread. The services
// themselves run on the interface thread through the dispatcher, which receives plain data.
class ServicesAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quillo.Quillo.Services")
public:
    using Contents = ServicesDispatcher::Contents;
    using Service = ServicesDispatcher::Service;
    static constexpr qsizetype MaxCallBytes = qsizetype(64) << 20;

    ServicesAdaptor(QObject* exported, ServicesDispatcher& dispatcher, const QDBusConnection& connection);

    static qsizetype callBytes(const Contents& pasteboard);
    static QString tooLargeMessage();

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

    QPointer<ServicesDispatcher> dispatcher_;
    QDBusConnection connection_;
};
