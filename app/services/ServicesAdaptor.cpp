#include "app/services/ServicesAdaptor.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/foundation/StringTable.h"
#include <QDBusMetaType>
#include <string_view>

// The interface name in the class information must follow the application ID.
static_assert(std::string_view(QUILLO_APP_ID ".Services") == "org.quillo.Quillo.Services");

namespace {
qsizetype callBytes(const ServicesAdaptor::Contents& pasteboard)
{
    qsizetype total = 0;
    for (auto it = pasteboard.constBegin(); it != pasteboard.constEnd(); ++it)
        total += it.key().size() * 2 + it.value().size();
    return total;
}

// The pasteboard of a call: the known types of the caller's data, in the order given.
Pasteboard* fill(const ServicesAdaptor::Contents& contents)
{
    Pasteboard* pasteboard = Pasteboard::named(ServicesAdaptor::PasteboardName);
    QStringList types;
    for (auto it = contents.constBegin(); it != contents.constEnd(); ++it)
        if (Pasteboard::knowsMimeType(it.key()))
            types << Pasteboard::typeForMimeType(it.key());
    pasteboard->declareTypes(types, nullptr);
    for (auto it = contents.constBegin(); it != contents.constEnd(); ++it)
        if (Pasteboard::knowsMimeType(it.key()))
            pasteboard->setData(it.value(), Pasteboard::typeForMimeType(it.key()));
    return pasteboard;
}

ServicesAdaptor::Contents contentsOf(Pasteboard* pasteboard)
{
    ServicesAdaptor::Contents contents;
    for (const QString& type : pasteboard->types())
        contents.insert(Pasteboard::mimeTypeForType(type), pasteboard->dataForType(type));
    return contents;
}
}

ServicesAdaptor::ServicesAdaptor(QObject* exported, ServicesProvider& provider, const QDBusConnection& connection)
    : QDBusAbstractAdaptor(exported), provider_(provider), connection_(connection)
{
    qDBusRegisterMetaType<Contents>();
}

bool ServicesAdaptor::programIsBusy()
{
    return EventQueue::shared().isWaiting() || RunLoop::current().currentMode() != RunLoop::DefaultMode
        || (NSApp && NSApp->modalWindow());
}

void ServicesAdaptor::run(Service service, const Contents& pasteboard, const QString& userData, Contents* after,
                          QString* error)
{
    if (callBytes(pasteboard) > MaxCallBytes) {
        *error = localized("Quillo", "The data handed to the service is larger than 64 MB.");
        *after = pasteboard;
        return;
    }
    Pasteboard* board = fill(pasteboard);
    (provider_.*service)(board, userData, error);
    *after = contentsOf(board);
}

bool ServicesAdaptor::dispatch(Service service, const Contents& pasteboard, const QString& userData, Answer answer)
{
    if (!programIsBusy()) {
        Contents after;
        QString error;
        run(service, pasteboard, userData, &after, &error);
        answer(after, error);
        return true;
    }
    // A perform of the default mode waits until the loop or panel under way is over.
    RunLoop::current().performAfterDelay([this, service, pasteboard, userData, answer] {
        Contents after;
        QString error;
        run(service, pasteboard, userData, &after, &error);
        answer(after, error);
    }, 0, {RunLoop::DefaultMode}, this);
    return false;
}

ServicesAdaptor::Contents ServicesAdaptor::call(Service service, const Contents& pasteboard, const QString& userData,
                                                const QDBusMessage& message, QString& error)
{
    Contents now;
    message.setDelayedReply(true);
    QDBusConnection connection = connection_;
    dispatch(service, pasteboard, userData, [message, connection](const Contents& after, const QString& problem) {
        QDBusConnection(connection).send(message.createReply({QVariant::fromValue(after), problem}));
    });
    error.clear();
    return now;
}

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
