#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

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
    // Sends the PostScript as one job titled as given; NO with the scheduler's reason.
    virtual bool submit(const QString& printer, const QString& title, const QByteArray& postScript, QString* error) = 0;
};
