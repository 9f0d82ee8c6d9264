#include "app/DocumentFile.h"
#include "app/FolderHelpers.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/RegularFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

void (*saveStepObserver)(DocumentFile::SaveStep) = nullptr;

void reached(DocumentFile::SaveStep step)
{
    if (saveStepObserver)
        saveStepObserver(step);
}

QString archiveIn(const QString& folder)
{
    return QDir(folder).filePath(QLatin1String(DocumentFile::ArchiveName));
}

bool isFolder(const QString& path)
{
    QFileInfo info(path);
    return info.exists() && info.isDir();
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Removes a file, or a folder with everything in it, without following links out of it.
bool removePath(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool makeFolder(const QString& path)
{
    return ::mkdir(QFile::encodeName(path).constData(), 0755) == 0;
}

// Removes the entries of folder whose names start with prefix.
void removeEntriesStartingWith(const QString& folder, const QString& prefix)
{
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        if (name.startsWith(prefix))
            removePath(QDir(folder).filePath(name));
}

// A folder made beside the package, named so that a killed save's leftover can be found.
QString makeStagingFolder(const QFileInfo& package, QString* errorText)
{
    QByteArray pattern = QFile::encodeName(QDir(package.absolutePath()).filePath(
                             AtomicFile::temporaryPrefixFor(package.fileName())))
        + "XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        *errorText = systemError();
        return {};
    }
    ::chmod(pattern.constData(), 0755);
    return QFile::decodeName(pattern);
}

}

DocumentFile::Location DocumentFile::locateForOpening(const QString& path)
{
    if (isFolder(path))
        return {archiveIn(path), path};
    QFileInfo info(path);
    const QString parent = info.absolutePath();
    if (info.fileName() == QLatin1String(ArchiveName) && QFileInfo(parent).suffix() == QLatin1String(Extension))
        return {path, parent};
    return {path, path};
}

QString DocumentFile::archivePathOf(const QString& documentPath)
{
    return isFolder(documentPath) ? archiveIn(documentPath) : documentPath;
}

QString DocumentFile::backupPathFor(const QString& packagePath)
{
    QString stem = withoutTrailingSlashes(packagePath);
    const QString suffix = QLatin1Char('.') + QLatin1String(Extension);
    const qsizetype slash = stem.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = stem.lastIndexOf(QLatin1Char('.'));
    if (dot > slash + 1)
        stem.truncate(dot);
    return stem + QLatin1Char('~') + suffix;
}

bool DocumentFile::canRead(const QString& archivePath)
{
    const QFileInfo info(archivePath);
    return info.isFile() && info.isReadable() && info.size() <= MaxArchiveSize;
}

QByteArray DocumentFile::readArchive(const QString& archivePath)
{
    return RegularFile::read(archivePath, MaxArchiveSize, RegularFile::RefuseLinks);
}

void DocumentFile::removeLeftoversOf(const QString& documentPath)
{
    QFileInfo document(documentPath);
    if (document.fileName().isEmpty())
        document = QFileInfo(QDir::cleanPath(documentPath));
    removeEntriesStartingWith(document.absolutePath(), AtomicFile::temporaryPrefixFor(document.fileName()));
    if (isFolder(documentPath) && !document.isSymLink())
        removeEntriesStartingWith(documentPath, AtomicFile::temporaryPrefixFor(QLatin1String(ArchiveName)));
}

void DocumentFile::setSaveStepObserver(void (*observer)(SaveStep))
{
    saveStepObserver = observer;
}

DocumentFile::SaveResult DocumentFile::save(const QString& path, const QByteArray& archive, bool makeBackup)
{
    removeLeftoversOf(path);
    if (!isFolder(path))
        return saveWhereNoPackage(path, archive);
    if (!makeBackup)
        return saveIntoPackage(path, archive);
    SaveResult result = saveNewPackageWithBackup(path, archive);
    if (result.ok || !result.backupFailed)
        return result;
    // No backup could be made: the document is still saved, into its package.
    SaveResult plain = saveIntoPackage(path, archive);
    plain.backupFailed = true;
    plain.backupPath = result.backupPath;
    return plain;
}

DocumentFile::SaveResult DocumentFile::saveIntoPackage(const QString& package, const QByteArray& archive)
{
    SaveResult result;
    result.reportedPath = package;
    if (!QFileInfo(package).isWritable()) {
        result.errorText = QStringLiteral("Permission denied");
        return result;
    }
    result.ok = AtomicFile::writeMember(archiveIn(package), archive, &result.errorText);
    if (result.ok)
        updateDirectoryTime(package);
    return result;
}

// The new package is built completely beside the old one; then the two swap places in one step, so that
// a document is at the path at every moment, and the old one, now beside it, becomes the backup. A step
// that fails before the swap leaves everything as it was.
DocumentFile::SaveResult DocumentFile::saveNewPackageWithBackup(const QString& package, const QByteArray& archive)
{
    SaveResult result;
    result.reportedPath = package;
    result.backupPath = backupPathFor(package);
    const QString staging = makeStagingFolder(QFileInfo(package), &result.errorText);
    if (staging.isEmpty())
        return result;
    if (!AtomicFile::writeMember(archiveIn(staging), archive, &result.errorText)) {
        removePath(staging);
        return result;
    }
    AtomicFile::syncFolder(staging);
    reached(SaveStep::Staged);
    const QString parent = QFileInfo(package).absolutePath();
    if (!removePath(result.backupPath)
        || ::renameat2(AT_FDCWD, QFile::encodeName(staging).constData(), AT_FDCWD,
                       QFile::encodeName(package).constData(), RENAME_EXCHANGE) != 0) {
        // No backup can be made (or the file system cannot swap): the caller saves into the package.
        result.backupFailed = true;
        result.errorText = systemError();
        removePath(staging);
        return result;
    }
    AtomicFile::syncFolder(parent);
    reached(SaveStep::Exchanged);
    // The new package is in place; the old one is at the staging name until it becomes the backup.
    result.ok = true;
    if (::rename(QFile::encodeName(staging).constData(), QFile::encodeName(result.backupPath).constData()) != 0) {
        result.backupFailed = true;
        removePath(staging);
    }
    AtomicFile::syncFolder(parent);
    reached(SaveStep::BackedUp);
    updateDirectoryTime(package);
    return result;
}

DocumentFile::SaveResult DocumentFile::saveWhereNoPackage(const QString& path, const QByteArray& archive)
{
    SaveResult result;
    result.reportedPath = path;
    if (makeFolder(path)) {
        if (AtomicFile::writeMember(archiveIn(path), archive, &result.errorText)) {
            updateDirectoryTime(path);
            result.ok = true;
        } else {
            QDir().rmdir(path);
        }
        return result;
    }
    result.ok = AtomicFile::writeMember(path, archive, &result.errorText);
    return result;
}

bool DocumentFile::updateDirectoryTime(const QString& path)
{
    if (path.isEmpty())
        return false;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0) == 0;
}
