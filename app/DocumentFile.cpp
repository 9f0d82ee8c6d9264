#include "app/DocumentFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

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
    QString stem = packagePath;
    while (stem.size() > 1 && stem.endsWith(QLatin1Char('/')))
        stem.chop(1);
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
    QFile file(archivePath);
    if (!canRead(archivePath) || !file.open(QIODevice::ReadOnly) || file.size() > MaxArchiveSize)
        return QByteArray();
    QByteArray data = file.readAll();
    return data.isNull() ? QByteArray("") : data;
}

bool DocumentFile::writeAtomically(const QString& path, const QByteArray& data, QString* errorText)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk, a size limit) is seen here and not lost in a flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(data) != data.size() || !file.commit()) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

DocumentFile::SaveResult DocumentFile::save(const QString& path, const QByteArray& archive, bool makeBackup)
{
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
    result.ok = writeAtomically(archiveIn(package), archive, &result.errorText);
    if (result.ok)
        updateDirectoryTime(package);
    return result;
}

// The new package is built completely beside the old one; then the old one becomes the backup and the
// new one takes its place. A step that fails puts everything back as it was.
DocumentFile::SaveResult DocumentFile::saveNewPackageWithBackup(const QString& package, const QByteArray& archive)
{
    SaveResult result;
    result.reportedPath = package;
    result.backupPath = backupPathFor(package);
    const QFileInfo info(package);
    QTemporaryDir staging(QDir(info.absolutePath()).filePath(QStringLiteral(".%1.saving-XXXXXX").arg(info.fileName())));
    if (!staging.isValid()) {
        result.errorText = staging.errorString();
        return result;
    }
    ::chmod(QFile::encodeName(staging.path()).constData(), 0755);
    if (!writeAtomically(archiveIn(staging.path()), archive, &result.errorText))
        return result;
    if (!removePath(result.backupPath) || !QFile::rename(package, result.backupPath)) {
        result.backupFailed = true;
        result.errorText = systemError();
        return result;
    }
    if (!QFile::rename(staging.path(), package)) {
        result.errorText = systemError();
        QFile::rename(result.backupPath, package);
        return result;
    }
    staging.setAutoRemove(false);
    updateDirectoryTime(package);
    result.ok = true;
    return result;
}

DocumentFile::SaveResult DocumentFile::saveWhereNoPackage(const QString& path, const QByteArray& archive)
{
    SaveResult result;
    result.reportedPath = path;
    if (makeFolder(path)) {
        if (writeAtomically(archiveIn(path), archive, &result.errorText)) {
            updateDirectoryTime(path);
            result.ok = true;
        } else {
            QDir().rmdir(path);
        }
        return result;
    }
    result.ok = writeAtomically(path, archive, &result.errorText);
    return result;
}

bool DocumentFile::updateDirectoryTime(const QString& path)
{
    if (path.isEmpty())
        return false;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0) == 0;
}
