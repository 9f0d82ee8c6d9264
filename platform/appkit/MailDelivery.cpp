/*
 * Runs the mail program as a child process and tells the caller once how the hand-off went. A
 * finished process, a failed start and a timer all lead to one shared teller; the first to come
 * takes the process off the running list and calls the outcome. waitForDeliveries() empties the
 * same list. List and hand-over time are statics without a lock, so calls belong on one thread.
 */
#include "platform/appkit/MailDelivery.h"
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

namespace {

// A hand-off under way, with what tells its outcome once.
struct Delivery {
    QPointer<QProcess> process;
    std::function<void(MailDelivery::Result)> tell;
};

QList<Delivery>& running()
{
    static QList<Delivery> deliveries;
    return deliveries;
}

// Also drops entries whose process has been deleted, which their QPointer shows as null.
void forget(const QProcess* process)
{
    running().removeIf([process](const Delivery& d) { return !d.process || d.process == process; });
}

int handOverMilliseconds = MailDelivery::DefaultHandOverTime;

}

bool MailDelivery::isPassableAddress(const QString& address)
{
    if (address.isEmpty() || address.startsWith(QLatin1Char('-'))) return false;
    return std::none_of(address.begin(), address.end(),
                        [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
}

QString MailDelivery::headerValue(const QString& value)
{
    QString cleaned = value;
    cleaned.remove(QLatin1Char('\r'));
    cleaned.remove(QLatin1Char('\n'));
    return cleaned;
}

QStringList MailDelivery::argumentsFor(const Message& message)
{
    return {QStringLiteral("--utf8"), QStringLiteral("--subject"), headerValue(message.subject),
            QStringLiteral("--body"), message.body, message.to};
}

void MailDelivery::deliver(const Message& message, Outcome outcome)
{
    const QString program = QStandardPaths::findExecutable(Program);
    if (!isPassableAddress(message.to) || program.isEmpty()) {
        outcome(Result::Failed);
        return;
    }
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(argumentsFor(message));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Shared, because the teller is copied into each handler and the list; all copies must see the
    // same flag.
    auto told = std::make_shared<bool>(false);
    auto tell = [process, outcome, told](Result result) {
        if (*told) return;
        *told = true;
        // Taken off before the outcome runs, so that an outcome which starts another delivery
        // finds this one gone.
        forget(process);
        outcome(result);
    };
    // A process still open is not deleted, which would end the mail program with it; it goes once it ends.
    QObject::connect(process, &QProcess::finished, process, [process, tell](int status, QProcess::ExitStatus how) {
        // A crash counts as failed, whatever status comes with it.
        tell(how == QProcess::NormalExit && status == 0 ? Result::HandedOver : Result::Failed);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
        // After a failed start no finished signal follows, so this handler must tell and delete; a
        // crash is left to the finished handler.
        if (error != QProcess::FailedToStart) return;
        tell(Result::Failed);
        process->deleteLater();
    });
    // The process is the timer's context, so nothing fires once it is deleted.
    QTimer::singleShot(handOverMilliseconds, process, [tell] { tell(Result::StillOpen); });
    // Listed before the start, since a failure may be reported from within start() and must find
    // the entry to remove.
    running().append({process, tell});
    process->start();
}

int MailDelivery::handOverTime()
{
    return handOverMilliseconds;
}

void MailDelivery::setHandOverTime(int milliseconds)
{
    handOverMilliseconds = std::max(0, milliseconds);
}

void MailDelivery::waitForDeliveries()
{
    while (!running().isEmpty()) {
        // A copy, because telling the outcome removes the entry from the list.
        const Delivery delivery = running().first();
        // Waiting delivers the process's signals, whose handler tells the outcome and takes it off the
        // list; one still running after the hand-over time is told still open and waited for no longer.
        if (delivery.process && delivery.process->state() != QProcess::NotRunning
            && !delivery.process->waitForFinished(handOverMilliseconds))
            delivery.tell(Result::StillOpen);
        // Removes the entry even if nothing was told, so that the loop moves on.
        forget(delivery.process.data());
    }
}
