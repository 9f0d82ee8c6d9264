#include "platform/appkit/printing/CupsPrinterService.h"
#include <QIODevice>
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

// The document of a job the scheduler has started, as a device to write its data onto.
class RequestData : public QIODevice {
public:
    RequestData() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, size_t(size)) != HTTP_STATUS_CONTINUE) {
            setErrorString(lastCupsError());
            return -1;
        }
        return size;
    }
};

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

bool CupsPrinterService::submit(const QString& printer, const QString& title, const QByteArray& postScript, QString* error)
{
    return submitWritten(printer, title, [&postScript](QIODevice& output) {
        return output.write(postScript) == postScript.size();
    }, error);
}

// The job is streamed to the scheduler as the writer makes it; nothing is written to disk on the way.
bool CupsPrinterService::submitWritten(const QString& printer, const QString& title, const JobWriter& writer, QString* error)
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
    auto cancel = [&] {
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
    };
    RequestData document;
    bool written = false;
    try {
        written = writer(document);
    } catch (...) {
        cancel();
        throw;
    }
    if (!written) {
        cancel();
        return fail(error, lastCupsError());
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return fail(error, lastCupsError());
    return true;
}
