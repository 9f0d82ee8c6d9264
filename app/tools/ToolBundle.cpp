#include "app/tools/ToolBundle.h"
#include "app/tools/ToolBundleEntry.h"
#include "graphics/Graphic.h"
#include "platform/foundation/Class.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <dlfcn.h>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSafeStatus(const struct stat& status, const QString& what, QString* reason)
{
    if (status.st_mode & (S_IWGRP | S_IWOTH)) {
        *reason = QStringLiteral("%1 is group- or world-writable").arg(what);
        return false;
    }
    if (status.st_uid != geteuid() && status.st_uid != 0) {
        *reason = QStringLiteral("%1 belongs to another user").arg(what);
        return false;
    }
    return true;
}

// The resolved path, when it stays inside the folder.
QString resolvedInside(const QString& path, const QString& folder, QString* reason)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty()) {
        *reason = QStringLiteral("%1 does not exist").arg(path);
        return {};
    }
    if (!resolved.startsWith(folder + QLatin1Char('/'))) {
        *reason = QStringLiteral("%1 leads outside the Tools folder").arg(path);
        return {};
    }
    return resolved;
}

// The shared library of a bundle entry: the entry itself, or Name.so inside a folder Name.bundle.
QString libraryOf(const QString& entryPath, const QString& folder, QString* reason)
{
    const QString resolved = resolvedInside(entryPath, folder, reason);
    if (resolved.isEmpty() || !QFileInfo(resolved).isDir())
        return resolved;
    if (!ToolBundle::isTrustedFolder(resolved, reason))
        return {};
    const QString library = resolved + QLatin1Char('/') + QFileInfo(entryPath).completeBaseName() + QStringLiteral(".so");
    return resolvedInside(library, folder, reason);
}

// Opens the library for reading and checks what was opened, so that what is checked is what loads. A
// special file is refused before it is opened: opening a FIFO for reading waits for a writer.
int openCheckedLibrary(const QString& library, QString* reason)
{
    struct stat status {};
    if (lstat(QFile::encodeName(library).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        *reason = QStringLiteral("%1 is not a regular file").arg(library);
        return -1;
    }
    const int fd = ::open(QFile::encodeName(library).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *reason = QStringLiteral("%1 cannot be opened").arg(library);
        return -1;
    }
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *reason = QStringLiteral("%1 is not a regular file").arg(library);
    } else if (isSafeStatus(status, library, reason)) {
        return fd;
    }
    ::close(fd);
    return -1;
}

QByteArray contentDigest(int fd)
{
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Loads the library by its resolved path (the loader knows a library by its name, so a descriptor's
// name would be mistaken for the last library loaded through the same descriptor number) and makes
// sure that what loaded is the file that was checked.
void* loadLibrary(int fd, const QString& library, QString* reason)
{
    void* handle = nullptr;
    try {
        handle = dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    } catch (...) {
        // A class the library registers as it loads may clash with one registered before.
        *reason = QStringLiteral("%1 failed while it was loading").arg(library);
        return nullptr;
    }
    if (!handle) {
        *reason = QStringLiteral("%1 does not load: %2").arg(library, QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    struct stat checked {}, loaded {};
    if (fstat(fd, &checked) != 0 || stat(QFile::encodeName(library).constData(), &loaded) != 0
        || checked.st_dev != loaded.st_dev || checked.st_ino != loaded.st_ino) {
        *reason = QStringLiteral("%1 changed while it was being loaded").arg(library);
        dlclose(handle);
        return nullptr;
    }
    return handle;
}

// Libraries loaded in this run by their content: the same bundle found again (by another manager, or
// copied under another name) gives the tool it gave the first time instead of registering twice.
QHash<QByteArray, QuilloToolBundleRegistration>& loadedBundles()
{
    static QHash<QByteArray, QuilloToolBundleRegistration> bundles;
    return bundles;
}

bool hasMatchingAbi(void* handle, QString* reason)
{
    const auto* abi = static_cast<const int*>(dlsym(handle, QuilloToolBundleAbiSymbol));
    if (!abi) {
        *reason = QStringLiteral("it exports no tool bundle version");
        return false;
    }
    if (*abi != QuilloToolBundleAbiVersion) {
        *reason = QStringLiteral("it was built for tool bundle version %1, this program loads version %2")
                      .arg(*abi).arg(QuilloToolBundleAbiVersion);
        return false;
    }
    return true;
}

bool runEntry(void* handle, QuilloToolBundleRegistration* registration, QString* reason)
{
    auto entry = reinterpret_cast<QuilloToolBundleEntryFunction>(dlsym(handle, QuilloToolBundleEntrySymbol));
    if (!entry) {
        *reason = QStringLiteral("it has no entry point");
        return false;
    }
    int answer = -1;
    try {
        answer = entry(QuilloToolBundleAbiVersion, registration);
    } catch (const std::exception& error) {
        *reason = QStringLiteral("its entry failed: %1").arg(QString::fromUtf8(error.what()));
        return false;
    } catch (...) {
        *reason = QStringLiteral("its entry failed");
        return false;
    }
    switch (answer) {
    case QuilloToolBundleLoaded:
        return true;
    case QuilloToolBundleWrongVersion:
        *reason = QStringLiteral("it does not take tool bundle version %1").arg(QuilloToolBundleAbiVersion);
        return false;
    case QuilloToolBundleNameTaken:
        *reason = QStringLiteral("another class already has the name of its class");
        return false;
    default:
        *reason = QStringLiteral("its entry answered %1").arg(answer);
        return false;
    }
    return true;
}

} // namespace

bool ToolBundle::isDrawingClass(const Class* toolClass, QString* reason)
{
    if (!toolClass) {
        *reason = QStringLiteral("it has no principal class");
        return false;
    }
    if (Class::named(toolClass->name()) != toolClass) {
        *reason = QStringLiteral("its class %1 is not the registered class of that name").arg(toolClass->name());
        return false;
    }
    if (!toolClass->isSubclassOf(&Graphic::staticClass()) || !toolClass->canMake()) {
        *reason = QStringLiteral("its class %1 is not a drawing class").arg(toolClass->name());
        return false;
    }
    return true;
}

bool ToolBundle::isTrustedFolder(const QString& folder, QString* reason)
{
    struct stat status {};
    if (lstat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        *reason = QStringLiteral("%1 is not a folder").arg(folder);
        return false;
    }
    if (!isSafeStatus(status, folder, reason))
        return false;
    // A folder above that others may write, or that another user owns, could have the whole folder
    // replaced; a sticky folder (as /tmp is) that others may write is safe, as nobody may move another's
    // entries there.
    for (QDir above(folder); above.cdUp();) {
        if (stat(QFile::encodeName(above.path()).constData(), &status) != 0)
            break;
        if ((status.st_mode & (S_IWGRP | S_IWOTH)) && !(status.st_mode & S_ISVTX)) {
            *reason = QStringLiteral("%1 is group- or world-writable").arg(above.path());
            return false;
        }
        if (status.st_uid != geteuid() && status.st_uid != 0) {
            *reason = QStringLiteral("%1 belongs to another user").arg(above.path());
            return false;
        }
        if (above.isRoot())
            break;
    }
    return true;
}

std::optional<ToolBundle> ToolBundle::open(const QString& path, const QString& toolsFolder, QString* reason)
{
    const QString library = libraryOf(path, toolsFolder, reason);
    if (library.isEmpty())
        return std::nullopt;
    const int fd = openCheckedLibrary(library, reason);
    if (fd < 0)
        return std::nullopt;
    const QByteArray digest = contentDigest(fd);
    if (auto loaded = loadedBundles().constFind(digest); !digest.isEmpty() && loaded != loadedBundles().cend()) {
        ::close(fd);
        return ToolBundle(path, loaded->toolClass, loaded->image);
    }
    void* handle = loadLibrary(fd, library, reason);
    ::close(fd);
    if (!handle)
        return std::nullopt;
    if (!hasMatchingAbi(handle, reason)) {
        dlclose(handle);
        return std::nullopt;
    }
    // From here on the bundle may have registered classes, so it stays loaded even when refused.
    QuilloToolBundleRegistration registration;
    if (!runEntry(handle, &registration, reason))
        return std::nullopt;
    if (!registration.toolClass || Class::named(registration.toolClass->name()) != registration.toolClass) {
        *reason = registration.toolClass
            ? QStringLiteral("its class %1 is not the registered class of that name").arg(registration.toolClass->name())
            : QStringLiteral("it has no principal class");
        return std::nullopt;
    }
    if (!digest.isEmpty())
        loadedBundles().insert(digest, registration);
    return ToolBundle(path, registration.toolClass, registration.image);
}
