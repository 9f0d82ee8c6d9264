/*
 * Hands out the service last set, or a CUPS one built at first use when that is null.
 */
#include "platform/appkit/PrinterService.h"
#include "platform/appkit/CupsPrinterService.h"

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
