#include "platform/appkit/printing/PrinterService.h"
#include "platform/appkit/printing/CupsPrinterService.h"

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
