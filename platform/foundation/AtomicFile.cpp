/*
 * Replaces files by writing a temporary file and renaming it over the target, so a failed write
 * leaves the old contents in place. The write() overloads go through writeSaved and QSaveFile.
 * writeMember does the steps itself, which lets its caller choose when data is forced to disk, and
 * the sync functions force a folder or a whole file system.
 */
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/SystemError.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Returns false so that callers can record the reason and leave in one statement.
bool failWith(QString* errorText, const QString& why)
{
    if (errorText)
        *errorText = why;
    return false;
}

// A short write continues from where it stopped: if 4096 of 10000 bytes went out, the next call
// starts at offset 4096.
bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, std::size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, as a loop making no progress would not end.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

mode_t currentUmask()
{
    // The mask can be read only by setting it, so the second call puts it back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}

namespace {

bool writeSaved(const QString& path, const std::function<bool(QIODevice&)>& contents, QString* errorText,
                QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk, a size limit) is seen at the write and not lost in
    // a flush.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Empty permissions mean no request, and QSaveFile's own choice stands.
    if (written && permissions)
        written = file.setPermissions(permissions);
    // The commit runs only after contents has succeeded, so partial data never replaces the
    // target.
    written = written && contents(file) && file.commit();
    if (!written) {
        if (errorText)
            *errorText = file.errorString();
        file.cancelWriting();
    }
    return written;
}

}

bool AtomicFile::write(const QString& path, const QByteArray& data, QString* errorText,
                       QFileDevice::Permissions permissions)
{
    return writeSaved(path, [&data](QIODevice& file) { return file.write(data) == data.size(); }, errorText, permissions);
}

bool AtomicFile::write(const QString& path, const std::function<bool(QIODevice&)>& contents, QString* errorText)
{
    return writeSaved(path, contents, errorText, {});
}

// For "a.txt" this gives ".a.txt.saving-", to which writeMember adds a random ending.
QString AtomicFile::temporaryPrefixFor(const QString& fileName)
{
    return QLatin1Char('.') + fileName + QStringLiteral(".saving-");
}

// Syncing the folder makes a rename inside it durable; syncing the file covers just its contents.
bool AtomicFile::syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// One call flushes the whole file system, so it can cover many files written with Sync::Later.
bool AtomicFile::syncFileSystemOf(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    return synced;
}

bool AtomicFile::writeMember(const QString& path, const QByteArray& data, QString* errorText, Sync sync)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    struct stat existing {};
    // The mode for a new file: with a mask of 022, 0666 becomes 0644.
    mode_t mode = 0666 & ~currentUmask();
    // lstat looks at a link itself, and the rename below replaces the link, not the file it points
    // to. An existing regular file passes its permission bits on to the new one.
    if (::lstat(target.constData(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
            return failWith(errorText, QStringLiteral("%1 is not a regular file").arg(path));
        if (S_ISREG(existing.st_mode))
            mode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return failWith(errorText, systemError());
    }
    // The temporary file lies in the target's folder because a rename cannot cross file systems.
    // mkostemp fills in the X characters in place.
    QByteArray temporary = QFile::encodeName(info.absolutePath() + QLatin1Char('/') + temporaryPrefixFor(info.fileName()))
        + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failWith(errorText, systemError());
    // mkostemp creates the file with mode 0600, so the wanted mode is set explicitly. The sync
    // comes before the rename, so the final name does not point to data that is not yet on disk.
    bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, data) && (sync == Sync::Later || ::fsync(fd) == 0);
    // Read before close, which may overwrite errno.
    QString why = written ? QString() : systemError();
    // A failed close counts as a failed write, but does not replace an earlier reason.
    if (::close(fd) != 0 && written) {
        written = false;
        why = systemError();
    }
    if (written && ::rename(temporary.constData(), target.constData()) != 0) {
        written = false;
        why = systemError();
    }
    if (!written) {
        ::unlink(temporary.constData());
        return failWith(errorText, why.isEmpty() ? QStringLiteral("the file could not be written") : why);
    }
    // The new file is already in place, so the outcome of this sync does not alter the result.
    if (sync == Sync::Now)
        syncFolder(info.absolutePath());
    return true;
}
