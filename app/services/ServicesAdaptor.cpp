/*
 * Receives service calls on the connection's reading thread and answers them later. Each slot
 * passes its provider method to call, which either refuses oversized data on the spot or marks the
 * message for a delayed reply and queues the work to the application's thread. The queued steps
 * share one HeldCall, which carries the message along and sends both the answer and the final
 * deletion back to the reading thread.
 */
#include "app/services/ServicesAdaptor.h"
#include "platform/foundation/StringTable.h"
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <memory>
#include <string_view>

// The interface name in the class information must follow the application ID.
static_assert(std::string_view(QUILLO_APP_ID ".Services") == "org.quillo.Quillo.Services");

namespace {
// A caller's message while its service runs: it stays on the connection's reading thread, where the
// reply is made and sent and where the message is dropped, whichever thread lets go of the call last.
class HeldCall {
public:
    // The message is copied to the heap so that it outlives the slot; the step queued by the
    // destructor frees it.
    HeldCall(const QDBusConnection& connection, const QDBusMessage& message)
        : connection_(connection), message_(new QDBusMessage(message))
    {
    }
    // A copied HeldCall would delete the same message twice, so the steps share one through a
    // shared_ptr.
    HeldCall(const HeldCall&) = delete;
    HeldCall& operator=(const HeldCall&) = delete;
    ~HeldCall()
    {
        // An answer is posted while the call is still held, and this deletion is posted to the
        // same object afterwards, so the reply is built before the message goes.
        onReadingThread([message = message_] { delete message; });
    }

    void answer(const ServicesAdaptor::Contents& after, const QString& error) const
    {
        onReadingThread([connection = connection_, message = message_, after, error] {
            QDBusConnection(connection).send(message->createReply({QVariant::fromValue(after), error}));
        });
    }

private:
    // The bus interface object belongs to the connection, which this call's copy keeps, and lives on
    // its reading thread.
    template <class Work>
    void onReadingThread(Work work) const
    {
        // A disconnected bus may have no interface object; the work then runs directly on the
        // current thread.
        QObject* home = connection_.interface();
        if (!home || !QMetaObject::invokeMethod(home, std::move(work), Qt::QueuedConnection))
            work();
    }

    QDBusConnection connection_;
    QDBusMessage* message_;
};
}

ServicesAdaptor::ServicesAdaptor(QObject* exported, ServicesDispatcher& dispatcher, const QDBusConnection& connection)
    : QDBusAbstractAdaptor(exported), dispatcher_(&dispatcher), connection_(connection)
{
    // The bus can't marshal the map as an argument or a reply until its type is registered.
    qDBusRegisterMetaType<Contents>();
}

qsizetype ServicesAdaptor::callBytes(const Contents& pasteboard)
{
    qsizetype total = 0;
    // Keys are UTF-16, two bytes a unit: "text/plain" with a value of 5 bytes counts 10 * 2 + 5 =
    // 25.
    for (auto it = pasteboard.constBegin(); it != pasteboard.constEnd(); ++it)
        total += it.key().size() * 2 + it.value().size();
    return total;
}

QString ServicesAdaptor::tooLargeMessage()
{
    return localized(QStringLiteral("Quillo"), QStringLiteral("The data handed to the service is larger than 64 MB."));
}

ServicesAdaptor::Contents ServicesAdaptor::call(Service service, const Contents& pasteboard, const QString& userData,
                                                const QDBusMessage& message, QString& error)
{
    // Exactly 67108864 bytes still pass. A refusal returns before the reply is marked as delayed,
    // so the error goes out as the slot's ordinary reply.
    if (callBytes(pasteboard) > MaxCallBytes) {
        error = tooLargeMessage();
        return {};
    }
    // From here on the bus ignores what the slot returns, including the empty error and contents
    // below; the caller waits for the held call's answer.
    message.setDelayedReply(true);
    auto held = std::make_shared<HeldCall>(connection_, message);
    QPointer<ServicesDispatcher> dispatcher = dispatcher_;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [dispatcher, service, pasteboard, userData, held] {
        // The dispatcher may have been destroyed while this step was queued; the caller still gets
        // an answer instead of waiting for its time limit.
        if (!dispatcher) {
            held->answer({}, ServicesDispatcher::busyMessage());
            return;
        }
        dispatcher->dispatch(service, pasteboard, userData, [held](const Contents& after, const QString& problem) {
            held->answer(after, problem);
        });
    }, Qt::QueuedConnection);
    error.clear();
    return {};
}

// The five slots differ only in the provider method they name; the size check and the delayed
// reply are shared in call.
ServicesAdaptor::Contents ServicesAdaptor::convertRTFToHTML(const Contents& pasteboard, const QString& userData,
                                                            const QDBusMessage& message, QString& error)
{
    return call(&ServicesProvider::convertRTFToHTML, pasteboard, userData, message, error);
}

ServicesAdaptor::Contents ServicesAdaptor::createTextBlock(const Contents& pasteboard, const QString& userData,
                                                           const QDBusMessage& message, QString& error)
{
    return call(&ServicesProvider::createTextBlock, pasteboard, userData, message, error);
}

ServicesAdaptor::Contents ServicesAdaptor::textEffect(const Contents& pasteboard, const QString& userData,
                                                      const QDBusMessage& message, QString& error)
{
    return call(&ServicesProvider::textEffect, pasteboard, userData, message, error);
}

ServicesAdaptor::Contents ServicesAdaptor::getEPS(const Contents& pasteboard, const QString& userData,
                                                  const QDBusMessage& message, QString& error)
{
    return call(&ServicesProvider::getEPS, pasteboard, userData, message, error);
}

ServicesAdaptor::Contents ServicesAdaptor::autotrace(const Contents& pasteboard, const QString& userData,
                                                     const QDBusMessage& message, QString& error)
{
    return call(&ServicesProvider::autotrace, pasteboard, userData, message, error);
}
