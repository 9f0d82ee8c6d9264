/*
 * Reads and writes the page set-up as an archive file, turning archiver exceptions into a logged
 * warning and an empty result or false.
 */
#include "app/printing/PrintInfoStore.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <QFile>
#include <QtDebug>

Ref<PrintInfo> PrintInfoStore::read(const QString& path)
{
    QFile file(path);
    // The size is checked on the open file, before readAll takes it into memory.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize) return {};
    try {
        Unarchiver unarchiver(file.readAll());
        return unarchiver.decodeObjectOfClass<PrintInfo>();
    } catch (const Exception& e) {
        qWarning("Can't read the page set-up in %s: %s", qPrintable(path), qPrintable(e.reason()));
        return {};
    }
}

Ref<PrintInfo> PrintInfoStore::readOrMakeDefault(const QString& path)
{
    Ref<PrintInfo> stored = read(path);
    // Whatever made read return nothing, the caller gets the default set-up, so a missing file and
    // a damaged one look alike here.
    return stored ? stored : PrintInfo::defaultPrintInfo();
}

bool PrintInfoStore::write(const PrintInfo* printInfo, const QString& path)
{
    if (!printInfo || path.isEmpty()) return false;
    try {
        return Archiver::archiveRootObjectToFile(printInfo, path);
    } catch (const Exception& e) {
        qWarning("Can't archive the page set-up: %s", qPrintable(e.reason()));
        return false;
    }
}
