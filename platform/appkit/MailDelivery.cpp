#include "platform/appkit/MailDelivery.h"
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace {

QList<QPointer<QProcess>>& running()
{
    static QList<QPointer<QProcess>> processes;
    return processes;
}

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
        outcome(false);
        return;
    }
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(argumentsFor(message));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    auto told = std::make_shared<bool>(false);
    auto finish = [process, outcome, told](bool handedOver) {
        if (*told) return;
        *told = true;
        running().removeAll(process);
        process->deleteLater();
        outcome(handedOver);
    };
    QObject::connect(process, &QProcess::finished, process, [finish](int status, QProcess::ExitStatus how) {
        finish(how == QProcess::NormalExit && status == 0);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) finish(false);
    });
    running().append(process);
    process->start();
}

void MailDelivery::waitForDeliveries()
{
    while (!running().isEmpty()) {
        QPointer<QProcess> process = running().first();
        if (!process) {
            running().removeFirst();
            continue;
        }
        // Waiting delivers the process's signals, whose handler takes it off the list.
        if (process->state() != QProcess::NotRunning) process->waitForFinished(-1);
        running().removeAll(process);
    }
}
