#include "app/panels/Effects.h"
#include "app/documents/DocumentFile.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FolderHelpers.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/StringTable.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>
#include <algorithm>

QUILLO_DEFINE_CLASS(Effects, Responder)

namespace {
// Art files are graphic lists; none is near this large.
constexpr qint64 MaxCopiedFile = qint64(256) << 20;

QString titleOf(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}
}

void Effects::registerActions()
{
    addAction(QStringLiteral("openEffect"), [this](Object* s) { openEffect(s); });
    addAction(QStringLiteral("openAll"), [this](Object* s) { openAll(s); });
    addAction(QStringLiteral("addEffect"), [this](Object* s) { addEffect(s); });
    addAction(QStringLiteral("deleteEffect"), [this](Object* s) { deleteEffect(s); });
}

void Effects::setMenu(Menu* menu)
{
    menu_ = menu;
    if (!menu_) return;
    for (const Ref<MenuItem>& item : menu_->itemArray())
        if (respondsToAction(item->action()) && item->action() != QLatin1String("openEffect")) item->setTarget(this);
}

bool Effects::isListable(const QString& path) const
{
    const QFileInfo info(path);
    if (info.isSymLink() || info.suffix().compare(fileType_, Qt::CaseInsensitive) != 0) return false;
    if (info.isFile()) return true;
    // Documents are folders holding their archive.
    const QFileInfo archive(QDir(path).filePath(QString::fromLatin1(DocumentFile::ArchiveName)));
    return fileType_ == QLatin1String(DocumentFile::Extension) && info.isDir() && archive.isFile() && !archive.isSymLink();
}

bool Effects::buildEffectsList(const QString& folder, const QString& extension, Opener open)
{
    fileType_ = extension;
    open_ = std::move(open);
    if (!menu_) {
        qWarning("Couldn't find menu for:%s filetype:%s", qPrintable(folder), qPrintable(extension));
        return false;
    }
    if (folder.isEmpty() || !directoryOK(QDir::cleanPath(folder), PrivateFolderMode)) return false;
    folder_ = QDir::cleanPath(folder);
    menuCount_ = menu_->numberOfItems();
    QStringList names = QDir(folder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        const QString path = QDir(folder_).filePath(name);
        if (isListable(path) && titleIsFree(titleOf(path))) addEffectToList(path, titleOf(path));
    }
    return true;
}

DocInfo* Effects::entryTitled(const QString& title) const
{
    for (const Ref<DocInfo>& entry : effectsList_)
        if (entry->title() == title) return entry.get();
    return nullptr;
}

bool Effects::titleIsFree(const QString& title) const
{
    if (!entryTitled(title)) return true;
    NSRunAlertPanel(localized("Quillo", "Add Image"), localized("Quillo", "Image name %@ is already in use").replace(QStringLiteral("%@"), title),
                    localized("Quillo", "OK"));
    return false;
}

void Effects::addEffectToList(const QString& path, const QString& title)
{
    effectsList_.append(DocInfo::newPath(path, title, menu_, this));
}

void Effects::openEffect(Object* sender)
{
    auto* item = dynamic_cast<MenuItem*>(sender);
    DocInfo* entry = item ? entryTitled(item->title()) : nullptr;
    if (!entry) {
        qWarning("%s not found", qPrintable(item ? item->title() : QString()));
        return;
    }
    if (open_) open_(entry->path());
}

// A press or a key that arrived while a file opened stops the rest.
void Effects::openAll(Object*)
{
    const QList<Ref<DocInfo>> entries = effectsList_;
    for (const Ref<DocInfo>& entry : entries) {
        if (EventQueue::shared().nextEvent(NSLeftMouseDownMask | NSKeyDownMask, EventClock::shared().now(),
                                           RunLoop::EventTrackingMode, true))
            return;
        if (open_) open_(entry->path());
    }
}

bool Effects::addEffectNamed(const QString& path)
{
    if (!menu_ || folder_.isEmpty()) return false;
    const QString title = titleOf(path);
    if (!titleIsFree(title)) return false;
    const QString destination = QDir(folder_).filePath(QFileInfo(path).fileName());
    QString why;
    const QByteArray contents = RegularFile::read(path, MaxCopiedFile, RegularFile::FollowLinks, &why);
    if (contents.isNull() || !AtomicFile::write(destination, contents, &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning("Can't copy %s to %s: %s", qPrintable(path), qPrintable(destination), qPrintable(why));
        NSRunAlertPanel(localized("Quillo", "Image"), localized("Quillo", "Can't save image file: %@.").replace(QStringLiteral("%@"), destination),
                        localized("Quillo", "OK"));
        return false;
    }
    addEffectToList(destination, title);
    return true;
}

void Effects::addEffect(Object*)
{
    OpenPanelRequest request;
    request.title = localized("Quillo", "Add Image");
    request.allowsMultipleSelection = true;
    request.allowedFileTypes = {fileType_};
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    if (!answer.ok) return;
    for (const QString& path : answer.paths) addEffectNamed(path);
}

// The panel reaches any folder: only a file of this menu's folder that an entry names is deleted.
void Effects::deleteEffect(Object*)
{
    if (effectsList_.isEmpty()) return;
    OpenPanelRequest request;
    request.title = localized("Quillo", "Delete Image");
    request.allowsMultipleSelection = true;
    request.directory = folder_;
    request.allowedFileTypes = {fileType_};
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    if (!answer.ok) return;
    const QString ours = QFileInfo(folder_).canonicalFilePath();
    for (const QString& path : answer.paths) {
        const QFileInfo chosen(path);
        DocInfo* entry = entryTitled(titleOf(path));
        if (!entry || chosen.absoluteDir().canonicalPath() != ours || QFileInfo(entry->path()).fileName() != chosen.fileName())
            continue;
        if (!QFile::remove(entry->path())) {
            NSRunAlertPanel(localized("Quillo", "File Error"), localized("Quillo", "Can't delete %@.").replace(QStringLiteral("%@"), entry->path()),
                            localized("Quillo", "OK"));
            continue;
        }
        removeEffectFromList(entry->title());
    }
}

bool Effects::removeEffectFromList(const QString& title)
{
    DocInfo* entry = entryTitled(title);
    if (!entry) return false;
    entry->removeSelf();
    effectsList_.removeOne(Ref<DocInfo>(entry));
    return true;
}

bool Effects::validateMenuItem(MenuItem* item)
{
    if (item->action() == QLatin1String("deleteEffect")) item->setEnabled(!effectsList_.isEmpty());
    // A menu whose folder is not known yet (or could not be made) takes no files.
    if (item->action() == QLatin1String("addEffect")) item->setEnabled(!folder_.isEmpty());
    return item->isEnabled();
}
