// What one web export may write into its folder, and the pictures it copies there.
#include "web/ExportFolder.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/SafeFileName.h"
#include "platform/foundation/StringTable.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

QString exportFolderText(const char* key) { return localized(QStringLiteral("Quillo"), QString::fromLatin1(key)); }

// lstat looks at the entry itself and does not follow it, so a link whose target is gone still
// counts as something that would be replaced.
bool folderEntryExists(const QString& path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

// "stem-n.ext" for n from 2, the name itself for 1.
QString numberedFileName(const QString& name, int n)
{
    if (n < 2)
        return name;
    // Only the last suffix is split off: "a.b.png" with 2 becomes "a.b-2.png", and "photo" becomes
    // "photo-2".
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    return QStringLiteral("%1-%2").arg(info.completeBaseName()).arg(n) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

}

ExportFolder::ExportFolder(const QString& folder, const QString& documentFolder)
    : folder_(folder), documentFolder_(documentFolder.isEmpty() ? QString() : QFileInfo(documentFolder).canonicalFilePath())
{
}

QString ExportFolder::imagesPath() const { return QDir(folder_).filePath(QStringLiteral("images")); }

bool ExportFolder::imagesFolderIsOwn() const
{
    // The link test is needed because exists and isDir follow links, so a link to a folder
    // elsewhere would pass them. A folder that is not there yet counts as the export's own.
    const QFileInfo images(imagesPath());
    return !images.isSymLink() && (!images.exists() || images.isDir());
}

bool ExportFolder::existsUnwritten(const QString& path) const { return !written_.contains(path) && folderEntryExists(path); }

// Settles the question for the rest of the export: afterwards exactly one of replaceAllowed_ and
// refused_ is true, whereas both are false before it.
bool ExportFolder::askToReplace(const QString& example)
{
    // Set before the panel runs, so that a call to mayWrite while it is still open does not put up
    // a second one.
    asked_ = true;
    const QString message = exportFolderText("The folder %1 already holds files that this export writes, such as %2. Replace them?")
                                .arg(QDir::toNativeSeparators(folder_), QFileInfo(example).fileName());
    // Any result other than the default button counts as a refusal.
    replaceAllowed_ = NSRunAlertPanel(exportFolderText("Export as HTML"), message, exportFolderText("Replace"),
                                      localized(QStringLiteral("vorlanLib"), QStringLiteral("Cancel")), QString())
                      == NSAlertDefaultReturn;
    refused_ = !replaceAllowed_;
    return replaceAllowed_;
}

// A refusal is tested first and blocks new files too, so the export stops as a whole instead of
// going on with only some of its files.
bool ExportFolder::mayWrite(const QString& path)
{
    if (refused_)
        return false;
    if (!existsUnwritten(path) || replaceAllowed_)
        return true;
    return !asked_ && askToReplace(path);
}

// The first path already there brings up the panel, and its answer covers the paths after it. An
// empty list is allowed.
bool ExportFolder::mayWriteAll(const QStringList& paths)
{
    for (const QString& path : paths)
        if (!mayWrite(path))
            return false;
    return true;
}

bool ExportFolder::insideDocumentFolder(const QString& canonical) const
{
    // The added slash keeps out a neighbour with the same beginning: with "/docs/a" as the folder,
    // "/docs/ab/x.png" is outside. Without a document folder every picture is outside.
    return !documentFolder_.isEmpty() && canonical.startsWith(documentFolder_ + QLatin1Char('/'));
}

// Does not ask about replacing; the caller must have had a yes from mayWrite. Only a successful
// write is recorded, after which the same path may be written again without a question.
bool ExportFolder::write(const QString& path, const QByteArray& bytes, QString* why)
{
    if (!AtomicFile::writeMember(path, bytes, why, AtomicFile::Sync::Later))
        return false;
    unsynced_ = true;
    wrote(path);
    return true;
}

void ExportFolder::finish()
{
    // A failed sync is only logged, and the flag is cleared either way, so a second call does
    // nothing unless more was written.
    if (unsynced_ && !AtomicFile::syncFileSystemOf(folder_))
        qWarning("The files of the export to %s could not be synced.", qPrintable(folder_));
    unsynced_ = false;
}

QString ExportFolder::copyPicture(const QString& source, QString* whyNot)
{
    // Links are followed before the test, so that one beside the document cannot lead elsewhere.
    const QString canonical = QFileInfo(source).canonicalFilePath();
    // Keyed by the canonical path, so two links to one file share one copy. A source that does not
    // exist has an empty canonical path and is turned away below.
    if (const auto copied = copiedPictures_.constFind(canonical); !canonical.isEmpty() && copied != copiedPictures_.cend())
        return *copied;
    if (canonical.isEmpty() || !insideDocumentFolder(canonical)) {
        *whyNot = exportFolderText("it is not in the document's folder");
        return {};
    }
    // The bytes tested as a picture are the very ones compared and written below; the source is
    // not read a second time.
    const QByteArray bytes = RegularFile::read(canonical, PlatformImage::MaxFileBytes, RegularFile::RefuseLinks);
    Ref<PlatformImage> probe = makeRef<PlatformImage>();
    if (bytes.isEmpty() || !probe->initWithData(bytes)) {
        *whyNot = exportFolderText("it is not a picture that can be read");
        return {};
    }
    // One name per source: a name another source took in this export gets a number; a file already
    // there with the same bytes is this picture from an earlier export and stays.
    const QDir images(imagesPath());
    const QString base = safeFileName(QFileInfo(canonical).fileName(), 120);
    const QList<QString> taken = copiedPictures_.values();
    QString name;
    // The empty name makes the loop run at least once. If "a.png" was taken by a picture from
    // another folder, n = 1 gives "a.png" again and n = 2 gives "a-2.png".
    for (int n = 1; name.isEmpty() || taken.contains(name); ++n)
        name = numberedFileName(base, n);
    const QString destination = images.filePath(name);
    // A link at the destination is never taken as the same picture, even if its target holds equal
    // bytes; it goes through mayWrite like other existing entries.
    const bool same = QFileInfo(destination).isFile() && !QFileInfo(destination).isSymLink()
                      && RegularFile::read(destination, PlatformImage::MaxFileBytes, RegularFile::RefuseLinks) == bytes;
    if (!same) {
        if (!mayWrite(destination)) {
            *whyNot = exportFolderText("the file it would replace was kept");
            return {};
        }
        // A failure leaves the source out of copiedPictures_, so its name stays free and a later
        // call tries the copy again.
        if (!write(destination, bytes)) {
            qWarning("Can't copy %s to %s.", qPrintable(source), qPrintable(destination));
            *whyNot = exportFolderText("it could not be copied");
            return {};
        }
    }
    // Needed for a picture that was already there with the same bytes: it did not pass through
    // write, and unrecorded it would raise the replace question later.
    wrote(destination);
    copiedPictures_.insert(canonical, name);
    return name;
}
