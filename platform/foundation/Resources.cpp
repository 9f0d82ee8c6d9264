/*
 * Lists the candidate folders from the environment, the executable's place and the built-in path,
 * and picks the first that exists. directory() keeps its answer beside the settings it came from,
 * so a later setBuiltInDirectory() or changed variable makes it search again. pathFor() joins
 * names onto that one folder, while holds() tests a file against the whole list.
 */
#include "platform/foundation/Resources.h"
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QString& builtInDirectory()
{
    static QString path;
    return path;
}

QStringList candidates()
{
    QStringList list;
    QString fromEnvironment = qEnvironmentVariable("QUILLO_RESOURCES");
    if (!fromEnvironment.isEmpty())
        list << fromEnvironment;
    // The canonical path follows the /proc link to the real executable, so a program started
    // through a symbolic link still looks beside its own file.
    QString executableDir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    if (!executableDir.isEmpty())
        for (const QString& beside : {executableDir + QStringLiteral("/../share/quillo/resources"),
                                      executableDir + QStringLiteral("/resources"), executableDir + QStringLiteral("/../resources")})
            if (QFileInfo(beside + QStringLiteral("/interface")).isDir())
                list << beside;
    if (!builtInDirectory().isEmpty())
        list << builtInDirectory();
    QString source = qEnvironmentVariable("QUILLO_SOURCE_DIR");
    if (!source.isEmpty())
        list << source + QStringLiteral("/resources");
    return list;
}

} // namespace

QString Resources::directory()
{
    // Resolved once for the settings that choose it (every string-table lookup asks for it): again only
    // when one of them changes, or while no folder was found.
    struct Found {
        QString fromEnvironment, builtIn, source, directory;
    };
    static Found found;
    const QString fromEnvironment = qEnvironmentVariable("QUILLO_RESOURCES");
    const QString source = qEnvironmentVariable("QUILLO_SOURCE_DIR");
    if (!found.directory.isEmpty() && found.fromEnvironment == fromEnvironment && found.builtIn == builtInDirectory()
        && found.source == source)
        return found.directory;
    found = {fromEnvironment, builtInDirectory(), source, QString()};
    for (const QString& candidate : candidates())
        if (QFileInfo(candidate).isDir()) {
            // pathFor() compares prefixes after cleanPath, which would rewrite a folder such as
            // bin/../resources so that it no longer matched; the canonical form stays as it is.
            found.directory = QDir(candidate).canonicalPath();
            break;
        }
    return found.directory;
}

QString Resources::pathFor(const QString& relativePath)
{
    QString folder = directory();
    if (folder.isEmpty() || QDir::isAbsolutePath(relativePath))
        return {};
    // With the folder /a/resources, "../x" becomes /a/x, which lacks the prefix /a/resources/ and
    // is refused. The slash ending the prefix also keeps out /a/resources2.
    QString path = QDir::cleanPath(folder + QLatin1Char('/') + relativePath);
    if (!path.startsWith(folder + QLatin1Char('/')))
        return {};
    return path;
}

bool Resources::holds(const QString& path)
{
    const QFileInfo file(path);
    // A file that does not exist yet has no canonical path, so its cleaned absolute path stands
    // in.
    const QString resolved = file.exists() ? file.canonicalFilePath() : QDir::cleanPath(file.absoluteFilePath());
    if (resolved.isEmpty())
        return false;
    for (const QString& candidate : candidates()) {
        const QString folder = QDir(candidate).canonicalPath();
        // A missing candidate has an empty canonical path; without this test the prefix would be
        // "/" and match every absolute path.
        if (!folder.isEmpty() && resolved.startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

void Resources::setBuiltInDirectory(const QString& path)
{
    builtInDirectory() = path;
}
