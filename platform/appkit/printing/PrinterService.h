#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QIODevice;

// The printers of the machine and the way a job reaches one of them. The program's own is CUPS: the
// destinations its scheduler lists, and a job sent as PostScript. Tests put a service of their own in
// its place.
class PrinterService {
public:
    virtual ~PrinterService() = default;

    struct Destinations {
        QStringList names;
        QString defaultName;  // empty when the scheduler names none
    };

    // The current service: the one set, else CUPS.
    static PrinterService& shared();
    // Null puts CUPS back; the service stays the caller's.
    static void setShared(PrinterService* service);

    // No destinations when no scheduler answers.
    virtual Destinations destinations() = 0;
    // The pixels an inch the printer prints at, as its description gives them; 0 when it names none.
    virtual int resolution(const QString& /*printer*/) { return 0; }
    // Sends the PostScript as one job titled as given; NO with the scheduler's reason.
    virtual bool submit(const QString& printer, const QString& title, const QByteArray& postScript, QString* error) = 0;

    // Writes the job's PostScript onto the device it is given.
    using JobWriter = std::function<bool(QIODevice& output)>;
    // Sends one job whose PostScript the writer makes as it goes, so that its size is not held in
    // memory; NO with the reason when the scheduler refused it or the writer failed (the job is then
    // cancelled). This one gathers the text and hands it to submit.
    virtual bool submitWritten(const QString& printer, const QString& title, const JobWriter& writer, QString* error);
};
