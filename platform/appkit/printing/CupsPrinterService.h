#pragma once
#include "platform/appkit/printing/PrinterService.h"

// Printing through the CUPS scheduler of the machine (libcups).
class CupsPrinterService : public PrinterService {
public:
    Destinations destinations() override;
    bool submit(const QString& printer, const QString& title, const QByteArray& postScript, QString* error) override;
    bool submitWritten(const QString& printer, const QString& title, const JobWriter& writer, QString* error) override;
};
