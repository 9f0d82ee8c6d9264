#include "app/services/ServicesDispatcher.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/foundation/StringTable.h"

namespace {
// Text handed over as a byte string often ends in the C terminator its writer added (a desktop's
// command-line callers do so); the text ends before it.
QByteArray withoutTerminator(const QString& type, const QByteArray& data)
{
    const bool text = type == NSStringPboardType || type == NSRTFPboardType || type == NSTabularTextPboardType;
    return text && data.endsWith('\0') ? data.chopped(1) : data;
}

// The pasteboard of a call: the known types of the caller's data, in the order given.
Pasteboard* fill(const ServicesDispatcher::Contents& contents)
{
    Pasteboard* pasteboard = Pasteboard::named(ServicesDispatcher::PasteboardName);
    QStringList types;
    for (auto it = contents.constBegin(); it != contents.constEnd(); ++it)
        if (Pasteboard::knowsMimeType(it.key()))
            types << Pasteboard::typeForMimeType(it.key());
    pasteboard->declareTypes(types, nullptr);
    for (auto it = contents.constBegin(); it != contents.constEnd(); ++it)
        if (Pasteboard::knowsMimeType(it.key())) {
            const QString type = Pasteboard::typeForMimeType(it.key());
            pasteboard->setData(withoutTerminator(type, it.value()), type);
        }
    return pasteboard;
}

ServicesDispatcher::Contents contentsOf(Pasteboard* pasteboard)
{
    ServicesDispatcher::Contents contents;
    for (const QString& type : pasteboard->types())
        contents.insert(Pasteboard::mimeTypeForType(type), pasteboard->dataForType(type));
    return contents;
}
}

bool ServicesDispatcher::modalPanelRuns()
{
    return (NSApp && NSApp->modalWindow()) || RunLoop::current().currentMode() == RunLoop::ModalPanelMode;
}

bool ServicesDispatcher::trackingLoopRuns()
{
    return EventQueue::shared().isWaiting() || RunLoop::current().currentMode() != RunLoop::DefaultMode;
}

QString ServicesDispatcher::busyMessage()
{
    return localized(QStringLiteral("Quillo"), QStringLiteral("Quillo is busy"));
}

void ServicesDispatcher::run(Service service, const Contents& pasteboard, const QString& userData, const Answer& answer)
{
    Pasteboard* board = fill(pasteboard);
    QString error;
    (provider_.*service)(board, userData, &error);
    const Contents after = error.isEmpty() ? contentsOf(board) : Contents();
    // The call's data goes now, not with the next call.
    board->declareTypes({}, nullptr);
    answer(after, error);
}

bool ServicesDispatcher::dispatch(Service service, const Contents& pasteboard, const QString& userData, Answer answer)
{
    if (modalPanelRuns()) {
        answer({}, busyMessage());
        return true;
    }
    if (!trackingLoopRuns()) {
        run(service, pasteboard, userData, answer);
        return true;
    }
    // A perform of the default mode waits until the loop under way is over.
    RunLoop::current().performAfterDelay([this, service, pasteboard, userData, answer] {
        if (modalPanelRuns())
            answer({}, busyMessage());
        else
            run(service, pasteboard, userData, answer);
    }, 0, {RunLoop::DefaultMode}, this);
    return false;
}
