/*
 * Keeps a menu's file items, its list of entries and a folder on disk in step. buildEffectsList
 * stores the kind, the opener and the folder and makes the first entries, so it has to come after
 * setMenu and before the commands that add or delete. An entry's title is its key: menu items,
 * chosen files and name clashes are looked up by it, while the delete panel's rows go by list
 * order. The disk is changed before the list, so a failed copy or removal leaves the entries
 * alone. Both panels load on first use and are then kept.
 */
#include "app/panels/Effects.h"
#include "app/documents/DocumentFile.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/views/Panel.h"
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

QUILLO_DEFINE_CLASS(Effects, InterfaceOwner)

namespace {
// Art files are graphic lists; none is near this large.
constexpr qint64 MaxCopiedFile = qint64(256) << 20;

// The delete list's rows, and the room about the list: its buttons below it, a margin above.
constexpr float DeleteRowHeight = 22;
constexpr float DeleteListBottom = 46;
constexpr float DeleteListTopMargin = 10;
// A typed name becomes a file name of the folder: one that stays in it and shows in a menu.
constexpr int MaxTypedTitle = 200;

// Only the last extension is dropped: "rose.v2.tiff" gives "rose.v2".
QString titleOf(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

// The test for a leading dot also turns away "." and "..", and a slash would make the name a path
// into another folder. The length counts UTF-16 units: 200 pass, 201 do not.
bool isFileTitle(const QString& title)
{
    if (title.isEmpty() || title.size() > MaxTypedTitle || title.startsWith(QLatin1Char('.'))) return false;
    return std::none_of(title.begin(), title.end(), [](QChar c) { return c == QLatin1Char('/') || c.category() == QChar::Other_Control; });
}

// The panel of the interface file, made once; unset, with a warning, when the file does not load or
// leaves the outlet the panel's owner needs unset.
template <class Outlet>
bool loadPanelOnce(Ref<Panel>& panel, const QString& name, InterfaceOwner* owner, const Ref<Outlet>& outlet)
{
    if (panel) return true;
    QString error;
    // The outlet is a reference to the owner's member, which loading fills in, so the test below
    // sees its value after the load.
    panel = InterfaceLoader::loadPanel(name, owner, &error);
    if (panel && outlet) return true;
    qWarning().noquote() << "The panel" << name << "does not load:" << error;
    // With the panel unset again the next call tries the load anew instead of taking the early
    // return.
    panel = nullptr;
    return false;
}

void alertCantSave(const QString& destination)
{
    // The path goes in after the lookup, so a translation can place it anywhere in the sentence.
    NSRunAlertPanel(localized("Quillo", "Image"), localized("Quillo", "Can't save image file: %@.").replace(QStringLiteral("%@"), destination),
                    localized("Quillo", "OK"));
}
}

Effects::Effects()
{
    registerActions();
    addOutlet(QStringLiteral("deleteListMatrix"), &deleteListMatrix_);
    addOutlet(QStringLiteral("alternateNameField"), &alternateNameField_);
}

Effects::~Effects() = default;

void Effects::registerActions()
{
    addAction(QStringLiteral("openEffect"), [this](Object* s) { openEffect(s); });
    addAction(QStringLiteral("openAll"), [this](Object* s) { openAll(s); });
    addAction(QStringLiteral("addEffect"), [this](Object* s) { addEffect(s); });
    addAction(QStringLiteral("deleteEffect"), [this](Object* s) { deleteEffect(s); });
    addAction(QStringLiteral("runDeletePanel"), [this](Object* s) { runDeletePanel(s); });
    addAction(QStringLiteral("acceptDelete"), [this](Object* s) { acceptDelete(s); });
    addAction(QStringLiteral("cancelDelete"), [this](Object* s) { cancelDelete(s); });
    addAction(QStringLiteral("setResult"), [this](Object* s) { setResult(s); });
}

void Effects::setMenu(Menu* menu)
{
    menu_ = menu;
    if (!menu_) return;
    // Items with the openEffect action are files, not fixed commands, and are left as they are.
    for (const Ref<MenuItem>& item : menu_->itemArray())
        if (respondsToAction(item->action()) && item->action() != QLatin1String("openEffect")) item->setTarget(this);
}

bool Effects::isListable(const QString& path) const
{
    const QFileInfo info(path);
    // isFile and isDir follow links, so a link has to be turned away before they are asked; the
    // archive inside a document folder gets the same test.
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
    // Set only once the folder is usable. While it is empty, addEffectNamed and addSavedImage
    // refuse and validateMenuItem disables the add command.
    folder_ = QDir::cleanPath(folder);
    // Taken before this call adds its file items, which go in below.
    menuCount_ = menu_->numberOfItems();
    QStringList names = QDir(folder_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // Character codes decide the order: "Zebra" comes before "apple", and "rose.TIFF" before
    // "rose.tiff". Those two share the title "rose", so the first is listed and the second raises
    // the alert of titleIsFree.
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        const QString path = QDir(folder_).filePath(name);
        if (isListable(path) && titleIsFree(titleOf(path))) addEffectToList(path, titleOf(path));
    }
    return true;
}

// Titles are compared exactly, case included. Entries are added only after titleIsFree has passed
// their title, so the first match is the only one.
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
    if (deletePanel_) fillDeleteList();
}

void Effects::openEffect(Object* sender)
{
    // A null sender, or one that is no menu item, gives null here and ends in the warning with an
    // empty title.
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
    // The copy holds its own references, so an opener that adds or removes entries does not
    // disturb the loop.
    const QList<Ref<DocInfo>> entries = effectsList_;
    for (const Ref<DocInfo>& entry : entries) {
        // The limit is the current time, so this polls for input once before each file, the first
        // included, and does not wait for it.
        if (EventQueue::shared().nextEvent(NSLeftMouseDownMask | NSKeyDownMask, EventClock::shared().now(),
                                           RunLoop::EventTrackingMode, true))
            return;
        if (open_) open_(entry->path());
    }
}

bool Effects::addEffectNamed(const QString& path, const QString& named)
{
    if (!menu_ || folder_.isEmpty()) return false;
    const QString title = named.isEmpty() ? titleOf(path) : named;
    if (!titleIsFree(title)) return false;
    const QString suffix = QFileInfo(path).suffix();
    // The title "Rose" for "scan.tiff" gives "Rose.tiff" in the folder; for a file without an
    // extension it gives plain "Rose".
    const QString destination = QDir(folder_).filePath(suffix.isEmpty() ? title : title + QLatin1Char('.') + suffix);
    QString why;
    const QByteArray contents = RegularFile::read(path, MaxCopiedFile, RegularFile::FollowLinks, &why);
    // Only a null array counts as a failed read; an empty one would still be written. The copy
    // gets read and write permission for its owner alone, whatever the source had.
    if (contents.isNull() || !AtomicFile::write(destination, contents, &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qWarning("Can't copy %s to %s: %s", qPrintable(path), qPrintable(destination), qPrintable(why));
        alertCantSave(destination);
        return false;
    }
    addEffectToList(destination, title);
    return true;
}

// A typed name that would leave the folder or hide the file is refused as a file that can't be saved.
bool Effects::addSavedImage(const QString& path)
{
    if (!menu_ || folder_.isEmpty()) return false;
    QString title = titleOf(path);
    // A free name goes straight in. For a taken one the naming panel asks once: if the typed name
    // is taken too, addEffectNamed shows its alert and nothing is added.
    if (!entryTitled(title)) return addEffectNamed(path);
    if (!getAlternateName(title)) return false;
    if (!isFileTitle(title)) {
        alertCantSave(QDir(folder_).filePath(title));
        return false;
    }
    return addEffectNamed(path, title);
}

void Effects::addEffect(Object*)
{
    OpenPanelRequest request;
    request.title = localized("Quillo", "Add Image");
    request.allowsMultipleSelection = true;
    request.allowedFileTypes = {fileType_};
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    if (!answer.ok) return;
    // Each file stands alone: a taken name or a failed copy shows its alert and the loop goes on
    // with the next.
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
    // Both sides of the comparison are canonical, so the folder matches even when the panel
    // reached it through a link.
    const QString ours = QFileInfo(folder_).canonicalFilePath();
    for (const QString& path : answer.paths) {
        const QFileInfo chosen(path);
        DocInfo* entry = entryTitled(titleOf(path));
        // A matching title is not enough, since "rose.TIFF" and "rose.tiff" share one: the file
        // name must be the entry's own, extension included.
        if (!entry || chosen.absoluteDir().canonicalPath() != ours || QFileInfo(entry->path()).fileName() != chosen.fileName())
            continue;
        bool abort = false;
        if (deleteEntryFile(entry, &abort)) removeEffectFromList(entry->title());
        if (abort) break;
    }
}

// A file that cannot be deleted says why; OK goes on with the other files, Abort stops there.
bool Effects::deleteEntryFile(DocInfo* entry, bool* abort)
{
    QFile file(entry->path());
    if (file.remove()) return true;
    const QString why = QStringLiteral("%1: %2").arg(entry->path(), file.errorString());
    const int answer = NSRunAlertPanel(localized("Quillo", "File Error"), why, localized("Quillo", "OK"), localized("Quillo", "Abort"));
    // Every answer but OK counts as Abort. acceptDelete handles a single file and passes no flag.
    if (abort) *abort = answer != NSAlertDefaultReturn;
    return false;
}

bool Effects::removeEffectFromList(const QString& title)
{
    DocInfo* entry = entryTitled(title);
    if (!entry) return false;
    // The entry takes itself out while the list still holds a reference to it; dropping that
    // reference first could free it.
    entry->removeSelf();
    effectsList_.removeOne(Ref<DocInfo>(entry));
    if (deletePanel_) fillDeleteList();
    return true;
}

bool Effects::loadDeletePanel()
{
    if (deletePanel_) return true;
    if (!loadPanelOnce(deletePanel_, QStringLiteral("DeleteImage"), this, deleteListMatrix_)) return false;
    // Entries added or removed before the load were not shown, as those paths refill only a panel
    // that exists.
    fillDeleteList();
    return true;
}

// The list grows upwards from above its buttons; the panel keeps its top edge where it was.
void Effects::fillDeleteList()
{
    QStringList titles;
    for (const Ref<DocInfo>& entry : effectsList_) titles << entry->title();
    deleteListMatrix_->renewRows(int(titles.size()), 1);
    deleteListMatrix_->setTitles(titles);
    // A row selected earlier may now stand for another entry, and Delete would take that one.
    deleteListMatrix_->deselectAllCells();
    const NSRect list = deleteListMatrix_->frame();
    const float listHeight = DeleteRowHeight * float(titles.size());
    deleteListMatrix_->setFrame(NSMakeRect(list.origin.x, DeleteListBottom, list.size.width, listHeight));
    NSRect frame = deletePanel_->frame();
    // Three entries give a list 66 high and a panel of 46 + 66 + 10 = 122. A panel that was 100
    // high at y 300 moves to y 278, so its top stays at 400.
    const float height = DeleteListBottom + listHeight + DeleteListTopMargin;
    frame.origin.y += frame.size.height - height;
    frame.size.height = height;
    deletePanel_->setFrame(frame, deletePanel_->isVisible());
}

void Effects::runDeletePanel(Object*)
{
    if (effectsList_.isEmpty() || !loadDeletePanel()) return;
    deletePanel_->makeKeyAndOrderFront();
}

void Effects::acceptDelete(Object*)
{
    // The rows follow the order of effectsList_, as fillDeleteList takes the titles from it, so
    // the row is also the index of the entry. Without a list the row is -1 and nothing is deleted.
    const int row = deleteListMatrix_ ? deleteListMatrix_->selectedRow() : -1;
    if (row < 0 || row >= effectsList_.size()) return;
    // A reference of its own keeps the entry alive while the list gives up its one.
    const Ref<DocInfo> entry = effectsList_[row];
    if (deleteEntryFile(entry.get())) removeEffectFromList(entry->title());
    if (effectsList_.isEmpty()) deletePanel_->orderOut();
}

void Effects::cancelDelete(Object*)
{
    if (!deletePanel_) return;
    deleteListMatrix_->deselectAllCells();
    deletePanel_->orderOut();
}

bool Effects::loadNamingPanel()
{
    return loadPanelOnce(namingPanel_, QStringLiteral("AlternateName"), this, alternateNameField_);
}

bool Effects::getAlternateName(QString& name)
{
    if (!NSApp || !loadNamingPanel()) return false;
    alternateNameField_->setStringValue(name);
    alternateNameField_->selectText();
    // Cleared before the run, so a run that ends without a button counts as a refusal, just like
    // the first button, column 0.
    namingResult_ = 0;
    NSApp->runModalForWindow(namingPanel_.get());
    namingPanel_->orderOut();
    const QString typed = alternateNameField_->stringValue();
    // The caller's name is left untouched on a refusal and replaced only on success.
    if (typed.isEmpty() || namingResult_ == 0) return false;
    name = typed;
    return true;
}

void Effects::setResult(Object* sender)
{
    auto* buttons = dynamic_cast<Matrix*>(sender);
    // The column is stored before the run is stopped, because getAlternateName reads it as soon as
    // its modal run returns. A sender that is no matrix counts as column 0, a refusal.
    namingResult_ = buttons ? buttons->selectedColumn() : 0;
    if (NSApp) NSApp->stopModal();
    if (namingPanel_) namingPanel_->orderOut();
}

bool Effects::validateMenuItem(MenuItem* item)
{
    if (item->action() == QLatin1String("deleteEffect") || item->action() == QLatin1String("runDeletePanel"))
        item->setEnabled(!effectsList_.isEmpty());
    // A menu whose folder is not known yet (or could not be made) takes no files.
    if (item->action() == QLatin1String("addEffect")) item->setEnabled(!folder_.isEmpty());
    // Items of other commands keep the state they had, and that state is the answer.
    return item->isEnabled();
}
