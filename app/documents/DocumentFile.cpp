#include "app/documents/DocumentFile.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FolderHelpers.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/SystemError.h"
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
    const QString folder = makeUniqueFolder(package.absolutePath(), AtomicFile::temporaryPrefixFor(package.fileName()),
                                            SharedFolderMode);
    if (folder.isEmpty())
        *errorText = systemError();
    return folder;
}

// A staging folder holding a document that was never saved (a save in progress) carries this member,
// and so does an old backup about to be swapped out; a staging folder without it that holds an
// archive holds the previous version of the document, which is then the only copy of it.
QString unsavedMarkIn(const QString& folder)
{
    return QDir(folder).filePath(AtomicFile::temporaryPrefixFor(QLatin1String(DocumentFile::ArchiveName)) + QLatin1String("unsaved"));
}

bool markUnsaved(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(unsavedMarkIn(folder)).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

bool isMarkedUnsaved(const QString& folder)
{
    struct stat info;
    return ::lstat(QFile::encodeName(unsavedMarkIn(folder)).constData(), &info) == 0;
}

bool holdsArchive(const QString& folder)
{
    struct stat info;
    return ::lstat(QFile::encodeName(archiveIn(folder)).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Removes a staging folder, its archive first, so that a removal cut short never leaves what looks
// like a previous version.
void removeStaging(const QString& folder)
{
    ::unlink(QFile::encodeName(archiveIn(folder)).constData());
    removePath(folder);
}

bool renameWith(const QString& from, const QString& to, unsigned flags)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(), flags) == 0;
}

// Fills a staging folder with the archive, synced and marked as not yet saved; on failure the folder
// is removed and errorText says why.
bool stageArchive(const QString& staging, const QByteArray& archive, QString* errorText)
{
    if (!markUnsaved(staging) || !AtomicFile::writeMember(archiveIn(staging), archive, errorText)) {
        if (errorText->isEmpty())
            *errorText = systemError();
        removeStaging(staging);
        return false;
    }
    AtomicFile::syncFolder(staging);
    reached(DocumentFile::SaveStep::Staged);
    return true;
}

// The previous version, in a staging folder, becomes the backup. An existing backup is swapped out in
// one step, so the backup's path holds a complete document at every moment; marked first, the old
// one is then removed wherever a kill leaves it.
bool makeBackup(const QString& previous, const QString& backup)
{
    const QFileInfo existing(backup);
    if (!existing.exists() && !existing.isSymLink())
        return renameWith(previous, backup, RENAME_NOREPLACE);
    if (existing.isDir() && !existing.isSymLink())
        markUnsaved(backup);
    if (!renameWith(previous, backup, RENAME_EXCHANGE))
        return false;
    ::unlink(QFile::encodeName(unsavedMarkIn(backup)).constData());
    removeStaging(previous);
    return true;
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
    const QString suffix = QLatin1Char('.') + QLatin1String(Extension);
    return withoutExtension(withoutTrailingSlashes(packagePath)) + QLatin1Char('~') + suffix;
}

QStringList DocumentFile::foldersForNamedFiles(const QString& archivePath)
{
    if (!QDir::isAbsolutePath(archivePath))
        return {};
    const QFileInfo archive(archivePath);
    QStringList folders{archive.absolutePath()};
    if (archive.fileName() == QLatin1String(ArchiveName) && QFileInfo(folders.front()).suffix() == QLatin1String(Extension))
        folders.append(backupPathFor(folders.front()));
    return folders;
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

namespace {

bool pathIsFree(const QString& path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT;
}

// The staging folders beside the document that hold a complete archive, newest first: with no document
// at the path they are what a first save, killed before its rename, left, and the only copy of it.
QStringList completeStagingFoldersOf(const QFileInfo& document)
{
    const QDir parent(document.absolutePath());
    QFileInfoList found;
    const QString prefix = AtomicFile::temporaryPrefixFor(document.fileName());
    for (const QFileInfo& info : parent.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time))
        if (info.fileName().startsWith(prefix) && !info.isSymLink() && holdsArchive(info.absoluteFilePath()))
            found.append(info);
    QStringList folders;
    for (const QFileInfo& info : found)
        folders.append(info.absoluteFilePath());
    return folders;
}

// Puts the staging folder at the path (which must be free) as a saved package.
bool putInPlace(const QString& staging, const QString& path)
{
    if (!renameWith(staging, path, RENAME_NOREPLACE))
        return false;
    ::unlink(QFile::encodeName(unsavedMarkIn(path)).constData());
    AtomicFile::syncFolder(QFileInfo(path).absolutePath());
    return true;
}

}

bool DocumentFile::recoverUnfinishedFirstSave(const QString& documentPath, Recovery recovery)
{
    QFileInfo document(documentPath);
    if (document.fileName().isEmpty())
        document = QFileInfo(QDir::cleanPath(documentPath));
    if (document.suffix() != QLatin1String(Extension) || !pathIsFree(document.absoluteFilePath()))
        return false;
    const QStringList staged = completeStagingFoldersOf(document);
    if (staged.isEmpty())
        return false;
    const QString target = recovery == Recovery::AsDocument ? document.absoluteFilePath()
                                                            : backupPathFor(document.absoluteFilePath());
    if (!pathIsFree(target) || !putInPlace(staged.front(), target)) {
        qWarning("an unfinished save of %s stays in %s", qPrintable(documentPath), qPrintable(staged.front()));
        return false;
    }
    qWarning("an unfinished save of %s is now %s", qPrintable(documentPath), qPrintable(target));
    return true;
}

void DocumentFile::removeLeftoversOf(const QString& documentPath)
{
    QFileInfo document(documentPath);
    if (document.fileName().isEmpty())
        document = QFileInfo(QDir::cleanPath(documentPath));
    const QDir parent(document.absolutePath());
    const QString prefix = AtomicFile::temporaryPrefixFor(document.fileName());
    // Without a document at the path, a complete staged archive is the only copy of one: it stays.
    const bool noDocument = pathIsFree(document.absoluteFilePath());
    const QStringList names = parent.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        const QString leftover = parent.filePath(name);
        const QFileInfo info(leftover);
        const bool complete = info.isDir() && !info.isSymLink() && holdsArchive(leftover);
        if (complete && noDocument)
            continue;
        const bool previousVersion = complete && !isMarkedUnsaved(leftover);
        if (!previousVersion)
            removeStaging(leftover);
        else if (!makeBackup(leftover, backupPathFor(document.absoluteFilePath())))
            qWarning("the previous version of %s stays in %s", qPrintable(documentPath), qPrintable(leftover));
    }
    if (isFolder(documentPath) && !document.isSymLink())
        removeEntriesStartingWith(documentPath, AtomicFile::temporaryPrefixFor(QLatin1String(ArchiveName)));
}

void DocumentFile::setSaveStepObserver(void (*observer)(SaveStep))
{
    saveStepObserver = observer;
}

DocumentFile::SaveResult DocumentFile::save(const QString& path, const QByteArray& archive, bool makeBackup)
{
    recoverUnfinishedFirstSave(path, Recovery::AsBackup);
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
// that fails before the swap leaves everything as it was; a kill after it leaves the old one where the
// next save or open makes it the backup.
DocumentFile::SaveResult DocumentFile::saveNewPackageWithBackup(const QString& package, const QByteArray& archive)
{
    SaveResult result;
    result.reportedPath = package;
    result.backupPath = backupPathFor(package);
    const QString staging = makeStagingFolder(QFileInfo(package), &result.errorText);
    if (staging.isEmpty() || !stageArchive(staging, archive, &result.errorText))
        return result;
    const QString parent = QFileInfo(package).absolutePath();
    if (!renameWith(staging, package, RENAME_EXCHANGE)) {
        // The file system cannot swap: the caller saves into the package.
        result.backupFailed = true;
        result.errorText = systemError();
        removeStaging(staging);
        return result;
    }
    ::unlink(QFile::encodeName(unsavedMarkIn(package)).constData());
    AtomicFile::syncFolder(parent);
    reached(SaveStep::Exchanged);
    // The new package is in place; the old one is at the staging name until it becomes the backup.
    result.ok = true;
    if (!makeBackup(staging, result.backupPath)) {
        result.backupFailed = true;
        removeStaging(staging);
    }
    AtomicFile::syncFolder(parent);
    reached(SaveStep::BackedUp);
    updateDirectoryTime(package);
    return result;
}

// A new package is built beside the path and renamed into place, so the path holds a whole document or
// nothing. Where no folder can be made there, the archive is written as the plain file.
DocumentFile::SaveResult DocumentFile::saveWhereNoPackage(const QString& path, const QByteArray& archive)
{
    SaveResult result;
    result.reportedPath = path;
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        result.ok = AtomicFile::writeMember(path, archive, &result.errorText);
        return result;
    }
    QString stagingError;
    const QString staging = makeStagingFolder(info, &stagingError);
    if (staging.isEmpty()) {
        result.ok = AtomicFile::writeMember(path, archive, &result.errorText);
        return result;
    }
    if (!stageArchive(staging, archive, &result.errorText))
        return result;
    if (!renameWith(staging, path, RENAME_NOREPLACE)) {
        result.errorText = systemError();
        removeStaging(staging);
        return result;
    }
    ::unlink(QFile::encodeName(unsavedMarkIn(path)).constData());
    AtomicFile::syncFolder(info.absolutePath());
    updateDirectoryTime(path);
    result.ok = true;
    return result;
}

bool DocumentFile::updateDirectoryTime(const QString& path)
{
    if (path.isEmpty())
        return false;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0) == 0;
}
