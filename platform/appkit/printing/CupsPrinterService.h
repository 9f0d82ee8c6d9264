#pragma once
#include "platform/appkit/printing/PrinterService.h"

// Printing through the CUPS scheduler of the machine (libcups, loaded when first used; without it there
// are no destinations and a job is refused with the reason).
class CupsPrinterService : public PrinterService {
public:
    Destinations destinations() override;
    int resolution(const QString& printer) override;
    bool submit(const QString& printer, const QString& title, const QByteArray& postScript, QString* error) override;
    bool submitWritten(const QString& printer, const QString& title, const JobWriter& writer, QString* error) override;
};
