/*
 * Finds and makes folders by path. createWritableDirectory gets the deepest ancestor that exists
 * from existingPath and the names still to make from directoriesToAdd, then has directoryOK make
 * them outermost first, because mkdir creates one level at a time.
 */
#include "app/FolderHelpers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

bool directoryOK(const QString& path, mode_t mode)
{
    if (path.isEmpty()) return false;
    if (QFileInfo(path).isDir()) return true;
    // The process umask can still take bits away from the mode.
    return ::mkdir(QFile::encodeName(path).constData(), mode) == 0;
}

QString existingPath(const QString& path)
{
    QString candidate = QDir::cleanPath(path);
    while (!candidate.isEmpty() && !QFileInfo::exists(candidate)) {
        int slash = candidate.lastIndexOf(QLatin1Char('/'));
        // A relative path can run out of slashes: with neither "a/b" nor "a" there, the search
        // ends empty.
        if (slash < 0) return {};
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
    // The closing slash keeps "/a/bc" from counting as below "/a/b". The root already ends in one,
    // so "/" and "/x/y" give x and y.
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
