#include "platform/appkit/printing/CupsPrinterService.h"
#include <QIODevice>
#include <QLibrary>
#include <QPrinter>
#include <QPrinterInfo>
#include <cups/cups.h>
#include <type_traits>

namespace {

// The functions of libcups the service calls. The library is loaded when a printer is first asked
// for, not at launch: with the encryption and Kerberos libraries it needs it is megabytes that a run
// which never prints would hold.
struct CupsFunctions {
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsGetDests2) getDests2 = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsCreateJob) createJob = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsCancelJob2) cancelJob2 = nullptr;
    decltype(&cupsFinishDocument) finishDocument = nullptr;
    bool loaded = false;
};

// Null members and `loaded` false when the machine has no libcups (or one without these functions).
const CupsFunctions& cups()
{
    static const CupsFunctions functions = [] {
        CupsFunctions f;
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return f;
        auto resolve = [&library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            return function != nullptr;
        };
        f.loaded = resolve(f.lastErrorString, "cupsLastErrorString") && resolve(f.writeRequestData, "cupsWriteRequestData")
            && resolve(f.getDests2, "cupsGetDests2") && resolve(f.freeDests, "cupsFreeDests")
            && resolve(f.createJob, "cupsCreateJob") && resolve(f.startDocument, "cupsStartDocument")
            && resolve(f.cancelJob2, "cupsCancelJob2") && resolve(f.finishDocument, "cupsFinishDocument");
        return f;
    }();
    return functions;
}

QString lastCupsError()
{
    const char* text = cups().lastErrorString();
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
        if (cups().writeRequestData(CUPS_HTTP_DEFAULT, data, size_t(size)) != HTTP_STATUS_CONTINUE) {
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
    if (!cups().loaded)
        return found;
    cups_dest_t* dests = nullptr;
    const int count = cups().getDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance)
            continue;
        const QString name = QString::fromUtf8(dests[i].name);
        found.names.append(name);
        if (dests[i].is_default)
            found.defaultName = name;
    }
    cups().freeDests(count, dests);
    return found;
}

// Qt reads the default resolution from the printer's description and answers 72 when it names none:
// that answer, like any below it, is no resolution the printer told.
int CupsPrinterService::resolution(const QString& printer)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return 0;
    const int dpi = QPrinter(info, QPrinter::HighResolution).resolution();
    return dpi > 72 ? dpi : 0;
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
    if (!cups().loaded)
        return fail(error, QStringLiteral("printing needs the CUPS library (libcups), which is not installed"));
    const QByteArray name = printer.toUtf8();
    const QByteArray jobTitle = title.toUtf8();
    const int job = cups().createJob(CUPS_HTTP_DEFAULT, name.constData(), jobTitle.constData(), 0, nullptr);
    if (job == 0)
        return fail(error, lastCupsError());
    if (cups().startDocument(CUPS_HTTP_DEFAULT, name.constData(), job, jobTitle.constData(), CUPS_FORMAT_POSTSCRIPT, 1)
        != HTTP_STATUS_CONTINUE) {
        cups().cancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return fail(error, lastCupsError());
    }
    auto cancel = [&] {
        cups().finishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cups().cancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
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
    if (cups().finishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return fail(error, lastCupsError());
    return true;
}
