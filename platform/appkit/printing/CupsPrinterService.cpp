#include "platform/appkit/printing/CupsPrinterService.h"
#include <cups/cups.h>

namespace {

QString lastCupsError()
{
    const char* text = cupsLastErrorString();
    return text && *text ? QString::fromUtf8(text) : QStringLiteral("the print server refused the job");
}

bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

}

PrinterService::Destinations CupsPrinterService::destinations()
{
    Destinations found;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance)
            continue;
        const QString name = QString::fromUtf8(dests[i].name);
        found.names.append(name);
        if (dests[i].is_default)
            found.defaultName = name;
    }
    cupsFreeDests(count, dests);
    return found;
}

// The job is streamed to the scheduler; nothing is written to disk on the way.
bool CupsPrinterService::submit(const QString& printer, const QString& title, const QByteArray& postScript, QString* error)
{
    const QByteArray name = printer.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    if (job == 0)
        return fail(error, lastCupsError());
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_POSTSCRIPT, 1)
        != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return fail(error, lastCupsError());
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, postScript.constData(), size_t(postScript.size())) != HTTP_STATUS_CONTINUE) {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return fail(error, lastCupsError());
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return fail(error, lastCupsError());
    return true;
}
