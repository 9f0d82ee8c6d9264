/*
 * Keeps a print information object in an archive file, finding its class by name at run time. read
 * and write turn an archiving Exception into a logged warning and a null or false result, and
 * readOrMakeDefault makes a new object when read yields none.
 */
#include "app/PrintInfoStore.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Class.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Unarchiver.h"
#include <QFile>
#include <QtDebug>

const Class* PrintInfoStore::printInfoClass()
{
    return Class::named(QStringLiteral("NSPrintInfo"));
}

Ref<Object> PrintInfoStore::read(const QString& path)
{
    const Class* expected = printInfoClass();
    QFile file(path);
    // The size is checked before readAll, so an oversized file is never loaded; one of exactly 1
    // MiB still passes.
    if (!expected || !file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize) return {};
    try {
        Unarchiver unarchiver(file.readAll());
        return unarchiver.decodeObjectExpecting(expected);
    } catch (const Exception& e) {
        qWarning("Can't read the page set-up in %s: %s", qPrintable(path), qPrintable(e.reason()));
        return {};
    }
}

Ref<Object> PrintInfoStore::readOrMakeDefault(const QString& path)
{
    if (Ref<Object> stored = read(path)) return stored;
    const Class* printInfo = printInfoClass();
    // canMake is asked first, so a class that can't be instantiated gives null.
    return printInfo && printInfo->canMake() ? printInfo->make() : Ref<Object>();
}

bool PrintInfoStore::write(const Object* printInfo, const QString& path)
{
    const Class* expected = printInfoClass();
    // Tests against the same class that read expects, so an object of another kind never replaces
    // the stored file.
    if (!printInfo || !expected || !printInfo->isKindOfClass(expected)) return false;
    try {
        return Archiver::archiveRootObjectToFile(printInfo, path);
    } catch (const Exception& e) {
        qWarning("Can't archive the page set-up: %s", qPrintable(e.reason()));
        return false;
    }
}
