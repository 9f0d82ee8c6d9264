#include "platform/appkit/printing/CupsPrinterService.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

bool libcupsIsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcups.so");
}

// libcups comes with the first question to the service, not with the program; loaded then, it answers
// as linked in: a job for a printer the scheduler does not have (or with no scheduler running) is
// refused with a reason, and none saying that the library is missing.
TEST(CupsPrinterService, LoadsLibcupsOnFirstUseAndRefusesAJobForAnUnknownPrinter)
{
    EXPECT_FALSE(libcupsIsLoaded()) << "nothing of the program loads it before";
    CupsPrinterService service;
    const PrinterService::Destinations found = service.destinations();
    EXPECT_TRUE(libcupsIsLoaded());
    EXPECT_FALSE(found.names.contains(QStringLiteral("QuilloNoSuchPrinter")));

    QString error;
    EXPECT_FALSE(service.submit(QStringLiteral("QuilloNoSuchPrinter"), QStringLiteral("Test"), QByteArrayLiteral("%!PS\nshowpage\n"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(error.contains(QLatin1String("not installed"))) << error.toStdString();
}

}
