/*
 * Passes addresses and files to the desktop after checking them, and looks up icons by file type.
 * A replacement opener, if set, takes the desktop's place after the same checks, so it receives
 * nothing that they turned down.
 */
#include "platform/appkit/Workspace.h"
#include <QIcon>
#include <QMimeDatabase>
#include <QPixmap>
#include <QDesktopServices>
#include <QFileInfo>

namespace {

std::function<bool(const QUrl&)>& urlOpener()
{
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

std::function<bool(const QString&)>& fileOpener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

}

bool Workspace::isOpenableURL(const QUrl& url)
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                                        QStringLiteral("mailto")};
    // The scheme is lowered first, so "HTTP" is accepted as well.
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

bool Workspace::openURL(const QString& address)
{
    // Surrounding white space is dropped, since strict parsing would reject it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!isOpenableURL(url))
        return false;
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

void Workspace::setURLOpener(std::function<bool(const QUrl&)> opener)
{
    urlOpener() = std::move(opener);
}

bool Workspace::openFile(const QString& path)
{
    // A directory fails this test too, not only a missing path.
    if (!QFileInfo(path).isFile())
        return false;
    if (fileOpener())
        return fileOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void Workspace::setFileOpener(std::function<bool(const QString&)> opener)
{
    fileOpener() = std::move(opener);
}

QImage Workspace::iconForFile(const QString& path, int side)
{
    // The type comes from the name alone: the file is not read and need not exist.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    return icon.isNull() ? QImage() : icon.pixmap(side, side).toImage();
}
