/*
 * Asks the dynamic loader which library file holds this code and gives that file's folder, looked
 * up on the first call and kept for the life of the process.
 */
#include "bundles/Star/StarBundleFolder.h"
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

QString StarBundleFolder::path()
{
    static const QString folder = [] {
        Dl_info info {};
        // Any address inside this library names it.
        if (!dladdr(reinterpret_cast<void*>(&StarBundleFolder::path), &info) || !info.dli_fname)
            return QString();
        // canonicalPath resolves symbolic links and is empty for a file that does not exist;
        // pathOf then gives an empty path too.
        return QFileInfo(QFile::decodeName(info.dli_fname)).canonicalPath();
    }();
    return folder;
}

QString StarBundleFolder::pathOf(const QString& name)
{
    const QString folder = path();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
}
