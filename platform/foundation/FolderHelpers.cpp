/*
 * Makes folders with one of two modes and takes paths apart as text. For a nested path,
 * createWritableDirectory has existingPath find the nearest ancestor that exists and
 * directoriesToAdd list the names below it, then calls directoryOK on each, outermost first, since
 * mkdir makes one level only.
 */
#include "platform/foundation/FolderHelpers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Any mode but 0755 becomes 0700, so a request for 0777 gives a private folder.
mode_t allowedMode(mode_t mode) { return mode == SharedFolderMode ? SharedFolderMode : PrivateFolderMode; }

}

bool makeFolder(const QString& path, mode_t mode)
{
    return !path.isEmpty() && ::mkdir(QFile::encodeName(path).constData(), allowedMode(mode)) == 0;
}

QString makeUniqueFolder(const QString& parent, const QString& prefix, mode_t mode)
{
    QByteArray pattern = QFile::encodeName(QDir(parent).filePath(prefix + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(pattern.data()))
        return {};
    // mkdtemp makes the folder 0700, so only the shared mode needs a chmod.
    if (allowedMode(mode) != PrivateFolderMode && ::chmod(pattern.constData(), allowedMode(mode)) != 0) {
        // rmdir may overwrite errno, which must still tell the caller why chmod failed.
        const int why = errno;
        ::rmdir(pattern.constData());
        errno = why;
        return {};
    }
    return QFile::decodeName(pattern);
}

bool directoryOK(const QString& path, mode_t mode)
{
    if (path.isEmpty()) return false;
    if (QFileInfo(path).isDir()) return true;
    // EEXIST can mean that another process made the folder after the test above, which counts as
    // success.
    return makeFolder(path, mode) || (errno == EEXIST && QFileInfo(path).isDir());
}

QString existingPath(const QString& path)
{
    QString candidate = QDir::cleanPath(path);
    while (!candidate.isEmpty() && !QFileInfo::exists(candidate)) {
        int slash = candidate.lastIndexOf(QLatin1Char('/'));
        if (slash < 0) return {};
        // A slash at 0 leaves the root: "/x" becomes "/", not an empty path.
        candidate = slash == 0 ? QStringLiteral("/") : candidate.left(slash);
    }
    return candidate;
}

QStringList directoriesToAdd(const QString& path, const QString& existing)
{
    if (path.isEmpty() || existing.isEmpty()) return {};
    const QString target = QDir::cleanPath(path);
    const QString base = QDir::cleanPath(existing);
    if (target == base) return {};
    // The closing slash keeps "/a/b" from passing as a parent of "/a/bc".
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (!target.startsWith(prefix)) return {};
    return target.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

bool createWritableDirectory(const QString& path, mode_t mode)
{
    QFileInfo info(path);
    if (info.isDir() && info.isWritable()) return true;
    QString folder = existingPath(path);
    if (folder.isEmpty()) return false;
    for (const QString& name : directoriesToAdd(path, folder)) {
        folder = QDir(folder).filePath(name);
        if (!directoryOK(folder, mode)) return false;
    }
    return true;
}

QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString withoutExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // With no slash, slash is -1, so ".profile" gives 0 > 0 and stays whole; in "a.b/c" the dot
    // lies before the slash and is ignored.
    return dot > slash + 1 ? path.left(dot) : path;
}
