/*
 * Answers the printer service in use, a CUPS one unless another was set, and provides the default
 * way to gather a written job in memory and submit it whole.
 */
#include "platform/appkit/printing/PrinterService.h"
#include "platform/appkit/printing/CupsPrinterService.h"
#include <QBuffer>

namespace {
PrinterService* chosen = nullptr;
}

PrinterService& PrinterService::shared()
{
    static CupsPrinterService cups;
    return chosen ? *chosen : cups;
}

void PrinterService::setShared(PrinterService* service)
{
    chosen = service;
}

bool PrinterService::submitWritten(const QString& printer, const QString& title, const JobWriter& writer, QString* error)
{
    QBuffer job;
    job.open(QIODevice::WriteOnly);
    // A failed writer ends here, so a partial job is not submitted.
    if (!writer(job)) {
        if (error)
            *error = QStringLiteral("the job could not be made");
        return false;
    }
    return submit(printer, title, job.data(), error);
}
