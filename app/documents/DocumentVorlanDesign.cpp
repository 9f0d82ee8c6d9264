/*
 * Carries a document from the reading of its archive to its release after closing, with its names,
 * saving, reverting, rulers, field editors and menu state. Loading tries the current archive form,
 * then the older one, and builds a window only when a page was read. A process-wide list keeps
 * open documents alive; closing moves them to a second list, which the run loop empties later. The
 * undo hooks keep the window's edited mark in step with the changes. Window size and scroller
 * layout are handed to DocumentWindowPlacement.
 */
#include "app/documents/DocumentVorlanDesign.h"
#include "app/AppGravix.h"
#include "app/documents/DocumentFile.h"
#include "app/documents/DocumentWindowPlacement.h"
#include "app/documents/DrawSpellText.h"
#include "graphics/ApplicationServices.h"
#include "graphics/text/DateText.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "graphics/InspectorServices.h"
#include "graphics/VDDefaults.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/scrolling/RulerView.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "canvas/scrolling/ZoomScrollerAccessory.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FolderHelpers.h"
#include "platform/foundation/NamedFileFolders.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/appkit/text/TextRuler.h"
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QtDebug>

QUILLO_DEFINE_CLASS(DocumentVorlanDesign, ChangeManager)

namespace {

// Counts the numbered untitled names given out in this process. setNameAndDirectory raises it
// before using it, so the first number is 1.
int& untitledCounter()
{
    static int counter = 0;
    return counter;
}

bool& servicesFlag()
{
    static bool registered = false;
    return registered;
}

// Both lists live for the whole process and are never destroyed: documents left in them at exit would
// otherwise go after the application and the run loop they refer to.
QList<Ref<DocumentVorlanDesign>>& openList()
{
    static auto* documents = new QList<Ref<DocumentVorlanDesign>>;
    return *documents;
}

QList<Ref<DocumentVorlanDesign>>& closedList()
{
    static auto* documents = new QList<Ref<DocumentVorlanDesign>>;
    return *documents;
}

// Null while there is no application, so callers test the result before they use it.
InspectorServices* inspectorServices()
{
    AppVorlanDesign* app = application();
    return app ? app->inspector() : nullptr;
}

// Keeps the application's loading flag set while a document reads its archive.
class LoadingScope {
public:
    // Setting the flag here and clearing it in the destructor means that an early return or an
    // exception during the reading cannot leave it on.
    LoadingScope()
    {
        if (AppVorlanDesign* app = application())
            app->setIsLoadingDocument(true);
    }
    ~LoadingScope()
    {
        if (AppVorlanDesign* app = application())
            app->setIsLoadingDocument(false);
    }
};

// The platform's non-lossy ASCII: characters beyond ASCII as \uXXXX, a backslash doubled.
QByteArray nonLossyAscii(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            bytes += "\\\\";
        else if (c.unicode() < 0x80)
            bytes += char(c.unicode());
        else
            bytes += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1();
    }
    return bytes;
}

}

DocumentVorlanDesign::DocumentVorlanDesign() : printInfo_(PrintInfo::sharedPrintInfo()->copy())
{
    // Commands are registered by name, and validateMenuItem compares several of the same names, so
    // a command that is renamed has to be renamed in both places.
    addAction(QStringLiteral("save"), [this](Object* s) { save(s); });
    addAction(QStringLiteral("saveAs"), [this](Object* s) { saveAs(s); });
    addAction(QStringLiteral("saveTo"), [this](Object* s) { saveTo(s); });
    addAction(QStringLiteral("revertToSaved"), [this](Object* s) { revertToSaved(s); });
    addAction(QStringLiteral("insertDate"), [this](Object* s) { insertDate(s); });
    addAction(QStringLiteral("close"), [this](Object* s) { close(s); });
    // A command that arrives without a sender passes the document itself, because hideRuler takes
    // a null sender to mean that text editing has ended and not that the rulers are to be toggled.
    addAction(QStringLiteral("hideRuler"), [this](Object* s) { hideRuler(s ? s : this); });
    // The end of editing a text: the rulers as hideRuler without a sender leaves them.
    addAction(QStringLiteral("hideTextRuler"), [this](Object*) { hideRuler(nullptr); });
    // The start of editing a rich text: its own ruler takes the top while the page's rulers are shown.
    addAction(QStringLiteral("showTextRuler"), [this](Object* text) { showTextRuler(text); });
    addAction(QStringLiteral("refreshWindow"), [this](Object* s) { refreshWindow(s); });
    addAction(QStringLiteral("changeGrid"), [this](Object* s) { changeGrid(s); });
    addAction(QStringLiteral("changeAlign"), [this](Object* s) { changeAlign(s); });
    addAction(QStringLiteral("runInspectorPanel"), [this](Object* s) { runInspectorPanel(s); });
    addAction(QStringLiteral("saveLink"), [this](Object* s) { saveLink(s); });
    addAction(QStringLiteral("attributesChanged"), [this](Object*) { attributesChanged(); });
}

DocumentVorlanDesign::~DocumentVorlanDesign()
{
    // The delayed calls of resetCursor hold a plain pointer to this document. They are registered
    // with it as their target, so they can be cancelled here before it is gone.
    RunLoop::current().cancelPerformsForTarget(this);
    reset();
    // After close the delegate is already cleared. The test also leaves alone a window that has
    // meanwhile been given another delegate.
    if (window_ && window_->delegate() == this)
        window_->setDelegate(nullptr);
    DocumentZone::reuseZone(zone_);
}

// ---- Making documents

const QList<Ref<DocumentVorlanDesign>>& DocumentVorlanDesign::openDocuments()
{
    return openList();
}

// The local list is destroyed at the end of the function, which drops its references. A document
// closed during that goes into the emptied static list and waits for a later call.
void DocumentVorlanDesign::releaseClosedDocuments()
{
    // Taken out of the list first: a document going away may close others.
    QList<Ref<DocumentVorlanDesign>> closed;
    closed.swap(closedList());
}

// A document is listed at most once, so loading into a document that is already open adds no
// second reference.
void DocumentVorlanDesign::addToOpenDocuments()
{
    if (!openList().contains(Ref<DocumentVorlanDesign>(this)))
        openList().append(Ref<DocumentVorlanDesign>(this));
}

// Takes a copy of the application's default settings when it has any, and otherwise of the shared
// ones, so that changing this document's settings changes neither source.
void DocumentVorlanDesign::getPI()
{
    if (auto* app = dynamic_cast<AppGravix*>(NSApp))
        if (Ref<PrintInfo> info = app->defaultPrintInfo()) {
            printInfo_ = info->copy();
            return;
        }
    printInfo_ = PrintInfo::sharedPrintInfo()->copy();
}

void DocumentVorlanDesign::registerForServicesMenu()
{
    servicesFlag() = true;
}

bool DocumentVorlanDesign::servicesRegistered()
{
    return servicesFlag();
}

Ref<GraphicViewVorlanDesign> DocumentVorlanDesign::makePage(NSRect frame) const
{
    return makeRef<GraphicViewVorlanDesign>(frame);
}

// ---- Names and files

int DocumentVorlanDesign::untitledCount()
{
    return untitledCounter();
}

// Fills in defaults only when both the name and the folder are missing. A document that has one of
// them keeps it, and the other stays empty.
QString DocumentVorlanDesign::ensureFilename()
{
    if (name_.isEmpty() && directory_.isEmpty())
        setNameAndDirectory(QString(), QString());
    return filename();
}

// Without a name the path is empty even if a folder is set, and isSameAs takes that as having no
// file. No second slash is added to a folder that ends in one: "/" and "a" give "/a".
QString DocumentVorlanDesign::filename() const
{
    if (name_.isEmpty())
        return QString(QLatin1String(""));
    if (directory_.isEmpty())
        return name_;
    return directory_.endsWith(QLatin1Char('/')) ? directory_ + name_ : directory_ + QLatin1Char('/') + name_;
}

QString DocumentVorlanDesign::untitledName() const
{
    return localized("vorlanLib", "Untitled");
}

// Name and folder are handled separately. A value that is given replaces the old one, an empty
// value keeps it, and an empty value with nothing stored gets a default. For a name that is the
// plain untitled name or a numbered one, so Untitled with the counter at 0 starts as Untitled_1.
// For a folder it is DefaultSavePath, then the application's current directory. The answer is true
// in every case.
bool DocumentVorlanDesign::setNameAndDirectory(const QString& name, const QString& folder)
{
    if (!name.isEmpty() || name_.isEmpty()) {
        QString newName = name;
        if (newName.isEmpty())
            newName = wantsPlainTitle() ? untitledName()
                                        : QStringLiteral("%1_%2.%3").arg(untitledName()).arg(++untitledCounter()).arg(fileSuffix());
        if (newName != name_)
            name_ = newName;
    }
    if (!folder.isEmpty() || directory_.isEmpty()) {
        QString newFolder = folder;
        if (newFolder.isEmpty()) {
            newFolder = VDGetDefaultStringValue(QStringLiteral("DefaultSavePath"));
            if (newFolder.isEmpty())
                newFolder = application() ? application()->currentDirectory() : QString();
        }
        if (newFolder != directory_)
            directory_ = newFolder;
    }
    updateWindowTitle();
    return true;
}

void DocumentVorlanDesign::updateWindowTitle()
{
    // as_const selects the const filename above, which joins the stored name and folder and
    // changes neither.
    const QString path = std::as_const(*this).filename();
    if (window_)
        window_->setTitleWithRepresentedFilename(path);
    if (zone_)
        zone_->setName(path);
}

// Splits the path at its last slash once trailing slashes are gone. "/a/b.x" gives "b.x" in "/a",
// "/b.x" gives the folder "/", and "b.x" gives no folder, so the present one stays. A null path is
// refused; an empty one keeps the name and folder that are already set.
bool DocumentVorlanDesign::setName(const QString& path)
{
    if (path.isNull())
        return false;
    const QString trimmed = withoutTrailingSlashes(path);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    const QString name = trimmed.mid(slash + 1);
    const QString folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
    setNameAndDirectory(name, folder);
    return true;
}

// Compares resolved paths, so a file and a symbolic link to it count as the same. The canonical
// path is empty for a file that does not exist, and then the absolute paths are compared as text.
// An unnamed document matches nothing.
bool DocumentVorlanDesign::isSameAs(const QString& path)
{
    const QString mine = std::as_const(*this).filename();
    if (mine.isEmpty() || path.isEmpty())
        return false;
    const QString resolvedMine = QFileInfo(mine).canonicalFilePath();
    const QString resolvedOther = QFileInfo(path).canonicalFilePath();
    if (resolvedMine.isEmpty() || resolvedOther.isEmpty())
        return QFileInfo(mine).absoluteFilePath() == QFileInfo(path).absoluteFilePath();
    return resolvedMine == resolvedOther;
}

QString DocumentVorlanDesign::nameWithoutExtension() const
{
    return withoutExtension(name_);
}

// Takes back a setName after a failed save or after saving a copy. Name, folder and saved flag
// return together, and the title is set again because setName had changed it.
void DocumentVorlanDesign::restoreIdentity(const SavedIdentity& saved)
{
    name_ = saved.name;
    directory_ = saved.directory;
    haveSavedDocument_ = saved.haveSaved;
    updateWindowTitle();
}

// Zero stands for a document that has no page.
float DocumentVorlanDesign::viewZoom() const
{
    return view_ ? view_->zoom() : 0;
}

bool DocumentVorlanDesign::anyPageHasGraphics() const
{
    return view_ && !view_->isEmpty();
}

NSRect DocumentVorlanDesign::contentRect() const
{
    // Once there is a window its present frame is the answer. Until then it is the stored
    // rectangle, which readArchive fills.
    if (!window_)
        return contentRect_;
    return window_->frame();
}

// ---- The archive

bool DocumentVorlanDesign::loadDocument(const QByteArray& data, NSRect* frame)
{
    // Takes the value when the caller passes no frame, so readArchive can write through its
    // pointer without a test.
    NSRect scratch;
    // Emptied before the read and filled only after a successful one, so that graphics left out by
    // an earlier load are not reported again.
    graphicsLeftOut_.clear();
    try {
        Unarchiver coder(data);
        const bool read = readArchive(coder, frame ? frame : &scratch);
        if (read)
            graphicsLeftOut_ = coder.elementsLeftOut();
        return read;
    } catch (const Exception& e) {
        // An Exception from the reader ends here as a false answer, which lets readAnyForm go on
        // to the older form.
        qWarning().noquote() << "ERROR, DOC: Error" << e.reason() << "for reading in document:";
        return false;
    }
}

bool DocumentVorlanDesign::loadOldDocument(const QString&, NSRect*, bool)
{
    qWarning("Subclasses of DocumentVorlanDesign must implement loadOldDocument");
    return false;
}

// The order of the reads is the layout of the archive: version, print settings, window rectangle,
// page. The values are held in locals and stored after the last read, so an exception part way
// through leaves the members of this document as they were.
bool DocumentVorlanDesign::readArchive(Unarchiver& coder, NSRect* frame)
{
    int version = 0;
    coder.decodeValues("i", &version);
    Ref<PrintInfo> printInfo = readPrintInfo(coder);
    const NSRect rect = coder.decodeRect();
    Ref<GraphicViewVorlanDesign> page = coder.decodeObjectOfClass<GraphicViewVorlanDesign>();
    if (!page)
        coder.raiseDamaged(QStringLiteral("the document holds no page"));
    printInfo_ = printInfo;
    view_ = page;
    *frame = rect;
    contentRect_ = rect;
    return true;
}

Ref<PrintInfo> DocumentVorlanDesign::readPrintInfo(Unarchiver& coder) const
{
    // Settings that do not read are read past, so that the rest of the document still reads.
    QString failure;
    Ref<Object> object = coder.decodeObjectOrSkip(nullptr, &failure);
    if (Ref<PrintInfo> printInfo = refCast<PrintInfo>(object)) {
        // Only the paper size entry is dropped when it cannot be used; the other print settings of
        // the document stay.
        if (printInfo->hasEntry(PrintInfo::PaperSizeKey) && !PrintInfo::isUsablePaperSize(printInfo->paperSize())) {
            qWarning("The document's paper size %g x %g is not usable; the page size stands for it",
                     double(printInfo->paperSize().width), double(printInfo->paperSize().height));
            printInfo->removePaperSize();
        }
        return printInfo;
    }
    if (object)
        qWarning().noquote() << "The document holds a" << object->className() << "in place of its print settings";
    else if (!failure.isEmpty())
        qWarning().noquote() << "The document's print settings do not read:" << failure;
    // Reached when the settings did not read or were an object of another kind. The document then
    // goes on with a copy of the shared settings instead of failing to open.
    return PrintInfo::sharedPrintInfo()->copy();
}

bool DocumentVorlanDesign::saveDocument()
{
    // Because the answer here is false, save and saveAs treat the document as not written and
    // leave its changes marked.
    qWarning("Subclasses of DocumentVorlanDesign must save themselves");
    return false;
}

// The older reader runs only after the current one has failed, and it is given the title, not the
// bytes. Null data fails at once without trying either.
bool DocumentVorlanDesign::readAnyForm(const QByteArray& data, NSRect* frame, const QString& title, bool replace)
{
    if (data.isNull())
        return false;
    return loadDocument(data, frame) || loadOldDocument(title, frame, replace);
}

// The steps build on each other: the page is read, the window is made around it, rulers and
// scrollers are laid out, and the selection is brought into view. Only then does the document
// count as saved and join the open list. If no page was read, an alert is shown, the answer is
// null and the open list stays as it was.
Ref<DocumentVorlanDesign> DocumentVorlanDesign::loadFromStream(QByteArray data, bool replace, const QString& title)
{
    // Holds the document through the alerts and window calls below, and is also the reference
    // handed back to the caller.
    Ref<DocumentVorlanDesign> keep(this);
    LoadingScope loading;
    NamedFileFolders::Scope namedFiles(DocumentFile::foldersForNamedFiles(title));
    NSRect frame;
    const bool read = readAnyForm(data, &frame, title, replace);
    // Gives up this function's hold on the archive before the window is built, since nothing below
    // needs the bytes.
    data = QByteArray();
    if (!read || !view_) {
        NSRunAlertPanel(localized("vorlanLib", "Open"), localized("vorlanLib", "Can't open file."), localized("vorlanLib", "OK"));
        return nullptr;
    }
    createWindowForView(view_.get(), &frame);
    if (application() && application()->startWithRulers())
        hideRuler(this);
    else
        resetScrollers();
    // With replace set, each graphic is shifted by 15 units both ways, so one at 100, 200 ends up
    // at 115, 215.
    if (replace) {
        const NSPoint offset{15, 15};
        for (const Ref<Graphic>& graphic : view_->glist())
            graphic->moveBy(&offset);
    }
    const QString loading_ = localized("vorlanLib", "...Loading...");
    if (window_)
        window_->setTitle(title.isEmpty() ? loading_ : QStringLiteral("%1 %2").arg(loading_, title));
    initThingForLoadingWithTitle(title);
    view_->getSelection();
    view_->recacheSelection();
    if (!view_->hasEmptySelection())
        view_->scrollSelectionToVisible();
    else
        scrollToTop();
    view_->cleanUpDirt();
    haveSavedDocument_ = true;
    addToOpenDocuments();
    tellGraphicsLeftOut();
    return keep;
}

// The document opens without them, unchanged until the person edits it: closing it without saving keeps
// the file as it was.
void DocumentVorlanDesign::tellGraphicsLeftOut()
{
    if (graphicsLeftOut_.isEmpty())
        return;
    // Takes the reader's position off the front of a reason, so that "damaged archive at byte 120:
    // no font" is listed as "- no font".
    static const QRegularExpression streamPlace(QStringLiteral("^damaged archive at byte \\d+: "));
    QStringList lines;
    for (QString why : std::as_const(graphicsLeftOut_))
        lines.append(QStringLiteral("- ") + why.remove(streamPlace));
    // The lines are already built, so the list can be emptied before the alert, and the same
    // graphics are not reported twice.
    graphicsLeftOut_.clear();
    if (window_)
        window_->makeKeyAndOrderFront();
    NSRunAlertPanel(localized("vorlanLib", "Open"),
                    localized("vorlanLib", "Some graphics of this document could not be read and were left out:")
                        + QStringLiteral("\n") + lines.join(QLatin1Char('\n')),
                    localized("vorlanLib", "OK"));
}

// ---- Commands

// A document read from another kind of file (the earlier product's) has no file of its own yet: its name
// lacks the extension, and writing under it would put an archive beside the file it came from. Nor is a
// file of the program's own resources written over.
bool DocumentVorlanDesign::save(Object* sender)
{
    clearEditor();
    if (!haveSavedDocument_ || QFileInfo(name_).suffix() != fileSuffix() || Resources::holds(filename()))
        return saveAs(sender);
    if (!saveDocument())
        return false;
    clean(this);
    return true;
}

SavePanelRequest DocumentVorlanDesign::saveAsPanel() const
{
    SavePanelRequest request;
    request.title = localized("vorlanLib", "Save");
    request.requiredFileType = fileSuffix();
    return request;
}

SavePanelRequest DocumentVorlanDesign::saveToPanel() const
{
    SavePanelRequest request;
    request.title = localized("vorlanLib", "Save To");
    request.requiredFileType = fileSuffix();
    return request;
}

// saveDocument takes no path, so the chosen name has to be set before writing, and the previous
// identity is put back if the writing fails. The defaults are filled in first to give the panel a
// folder and a file name to offer. A cancelled panel answers false, which
// windowShouldCloseCancellable relies on to keep the document open.
bool DocumentVorlanDesign::saveAs(Object*)
{
    clearEditor();
    ensureFilename();
    SavePanelRequest request = saveAsPanel();
    request.directory = directory_;
    request.file = Presenter::withRequiredType(name_, fileSuffix());
    const PanelAnswer answer = Presenter::current()->runSavePanel(request);
    if (!answer.ok || answer.path().isEmpty())
        return false;
    const SavedIdentity previous = identity();
    setName(answer.path());
    if (!saveDocument()) {
        restoreIdentity(previous);
        return false;
    }
    haveSavedDocument_ = true;
    clean(this);
    return true;
}

void DocumentVorlanDesign::saveTo(Object*)
{
    clearEditor();
    ensureFilename();
    const QString path = askSaveToPath(saveToPanel());
    if (!path.isEmpty())
        saveToPath(path, false);
}

// Offers the name without its extension in the document's folder. Cancelling gives an empty
// string, on which saveTo does nothing.
QString DocumentVorlanDesign::askSaveToPath(SavePanelRequest request)
{
    request.directory = directory_;
    request.file = nameWithoutExtension();
    const PanelAnswer answer = Presenter::current()->runSavePanel(request);
    return answer.ok ? answer.path() : QString();
}

// The extension chooses the form: eps and tiff get page data, and the document's own suffix gets a
// full copy. The match is by exact case, so x.TIFF is not taken for tiff. The answer tells whether
// the extension was known, not whether the file was written.
bool DocumentVorlanDesign::saveToPath(const QString& path, bool selection)
{
    const QString extension = QFileInfo(path).suffix();
    if (extension == QLatin1String("eps"))
        saveToUsing(path, dataForPS(), selection);
    else if (extension == QLatin1String("tiff"))
        saveToUsing(path, dataForTIFF(), selection);
    else if (extension == fileSuffix())
        saveCopyTo(path);
    else
        return false;
    return true;
}

// Borrows the other name for a single saveDocument call and then puts the old identity back, so
// the document goes on under its own name. clean is not called here, because the document's own
// file has not been brought up to date.
void DocumentVorlanDesign::saveCopyTo(const QString& path)
{
    const SavedIdentity previous = identity();
    setName(path);
    saveDocument();
    restoreIdentity(previous);
}

// The file is replaced only once every byte of the new one is written; any failure is reported.
bool DocumentVorlanDesign::saveToUsing(const QString& path, const PageData& data, bool selection)
{
    // Stays null when there is no path, no page or no function to make the data, and that is
    // treated like a failed write. The alert is the same in each case, but only a write error has
    // a reason to log.
    QByteArray bytes;
    if (!path.isEmpty() && data && view_)
        bytes = data(view_.get(), selection ? view_->slist() : view_->glist());
    QString error;
    if (bytes.isNull() || !AtomicFile::write(path, bytes, &error)) {
        if (!error.isEmpty())
            qWarning().noquote() << "Save To" << path << "failed:" << error;
        NSRunAlertPanel(localized("vorlanLib", "Save To"), localized("vorlanLib", "Can't save file."), localized("vorlanLib", "OK"));
        return false;
    }
    return true;
}

// Reads the saved file into a document of its own first, so that a file that does not read leaves the
// document, its undo list and its window as they were.
void DocumentVorlanDesign::revertToSaved(Object*)
{
    if (!haveSavedDocument_ || !isDirty())
        return;
    const QString message = localized("vorlanLib", "%@ has been edited.  Are you sure you want to undo changes?");
    const int answer = NSRunAlertPanel(localized("vorlanLib", "Revert"), QString(message).replace(QLatin1String("%@"), name_),
                                       localized(QStringLiteral("vorlanLib"), QStringLiteral("REVERT_BUTTON"), QStringLiteral("Revert")),
                                       localized("vorlanLib", "Cancel"));
    if (answer != NSAlertDefaultReturn)
        return;
    // Remembered before the page is replaced, so that the new page can be scrolled to the same
    // place.
    const NSRect visible = view_ ? view_->visibleRect() : NSRect();
    clearEditor();
    const QByteArray data = DocumentFile::readArchive(DocumentFile::archivePathOf(std::as_const(*this).filename()));
    if (data.isNull())
        return;
    // Makes a document of the same class as this one, so that the reader of a subclass is the one
    // that runs.
    Ref<DocumentVorlanDesign> fresh = refCast<DocumentVorlanDesign>(isa()->make());
    NSRect frame;
    {
        // The block ends the loading flag before the pages are exchanged. A failed read returns
        // from inside it, with the changes and the page still in place.
        LoadingScope loading;
        if (!fresh || !fresh->readAnyForm(data, &frame, QString(), false) || !fresh->view())
            return;
    }
    // The recorded changes refer to the old page, so they are dropped before that page is given
    // up.
    reset(this);
    takeContentsOf(*fresh);
    // Drawing is held back until the page, its scroll position and the scrollers have all been
    // replaced, so that the change shows in one step.
    if (window_)
        window_->disableFlushWindow();
    if (TiledScrollView* scroll = tiledScrollView())
        scroll->setDocumentView(view_);
    view_->scrollRectToVisible(visible);
    resetScrollersKeepingWindowSize();
    view_->cleanUpDirt();
    if (window_) {
        window_->enableFlushWindow();
        window_->flushWindow();
        window_->makeFirstResponder(view_.get());
    }
    // Done a second time, so that nothing recorded while the new page was being put in place can
    // be undone.
    reset(this);
    setWindowEdited(false);
    updateInspectorOfPage();
}

void DocumentVorlanDesign::insertDate(Object*)
{
    clearEditor();
    if (!view_)
        return;
    const NSRect page = view_->bounds();
    Ref<DateText> date = makeRef<DateText>();
    // Puts the date in the upper right corner. On a page of 800 by 600 the frame starts at 576,
    // 552 and ends at 776, 576, which leaves 24 units free at the right and at the top.
    date->initFrame(NSMakeRect(page.size.width - 224, page.size.height - 48, 200, 24), TextGraphic::selectedFont());
    view_->deselectAll(this);
    {
        // The insertion runs inside the scope, which records it as one undoable change. Clearing
        // the selection comes before the scope and is not part of it.
        ChangeScope change(makeRef<CreateGraphicsChange>(view_.get(), date.get()), view_.get());
        view_->insertGraphic(date.get());
    }
    view_->updateInspector();
}

// Moves the page over instead of copying it. The other document is left without a page, so it is
// only fit to be let go afterwards.
void DocumentVorlanDesign::takeContentsOf(DocumentVorlanDesign& other)
{
    view_ = other.view_;
    printInfo_ = other.printInfo_;
    other.view_ = nullptr;
}

void DocumentVorlanDesign::updateInspectorOfPage()
{
    if (view_)
        view_->updateInspector();
}

// Goes through the window, so that windowShouldClose gets to ask about unsaved changes. The close
// without an argument does not ask.
void DocumentVorlanDesign::close(Object*)
{
    if (window_)
        window_->performClose(this);
}

// ---- Closing

bool DocumentVorlanDesign::windowShouldClose(Window*)
{
    // Closing takes the document off the open list, so it holds itself until the answer has been
    // returned.
    Ref<DocumentVorlanDesign> keep(this);
    const bool mayClose = windowShouldCloseCancellable(nullptr, true);
    if (mayClose)
        close();
    return mayClose;
}

// Asks when there are unsaved changes that would be lost: the document has a file, or some page (not
// only the current one) holds graphics.
bool DocumentVorlanDesign::windowShouldCloseCancellable(Window* window, bool cancellable)
{
    // The text being typed is part of the document: editing ends before its changes are checked.
    clearEditor();
    if (!needsSaveQuestion())
        return true;
    // Save closes only if the saving works, Don't Save closes at once, and Cancel keeps the
    // document open. Without cancellable the third title is empty, and that answer is not looked
    // at.
    const QString message = localized("vorlanLib", "%@ has changes. Save them?");
    const int answer = NSRunAlertPanel(localized("vorlanLib", "Close"), QString(message).replace(QLatin1String("%@"), name_),
                                       localized("vorlanLib", "Save"), localized("vorlanLib", "Don't Save"),
                                       cancellable ? localized("vorlanLib", "Cancel") : QString());
    if (cancellable && answer == NSAlertOtherReturn)
        return false;
    if (window)
        window->endEditingFor(nullptr);
    // A save that fails, or that is cancelled in its panel, stops the closing too, so the changes
    // are not lost. This holds even when no Cancel was offered.
    if (answer == NSAlertDefaultReturn && !save(this))
        return false;
    return true;
}

// Closes without a question. The inspectors are flushed first, while the changes and the window
// are still there, then the changes are dropped and the window is hidden. Only a document that was
// on the open list moves to the closed one, so calling this again schedules nothing more.
void DocumentVorlanDesign::close()
{
    Ref<DocumentVorlanDesign> keep(this);
    if (InspectorServices* inspector = inspectorServices())
        inspector->flushInspectors();
    reset(this);
    if (window_ && window_->delegate() == this) {
        window_->setDelegate(nullptr);
        window_->orderOut(this);
    }
    if (openList().removeAll(keep) > 0) {
        closedList().append(keep);
        scheduleRelease();
    }
}

// Once the event that closed the document has been handled, as an autorelease would.
void DocumentVorlanDesign::scheduleRelease()
{
    // One pending call serves all documents: closing three during one event releases them
    // together. The modal mode is listed as well, so the release does not have to wait for a modal
    // panel to end.
    static RunLoop::Id pending = 0;
    RunLoop& loop = RunLoop::current();
    if (pending && loop.isScheduled(pending))
        return;
    pending = loop.performAfterDelay([] { releaseClosedDocuments(); }, 0,
                                     {RunLoop::DefaultMode, RunLoop::ModalPanelMode});
}

// ---- Undo-list hooks

void DocumentVorlanDesign::setWindowEdited(bool edited)
{
    if (window_)
        window_->setDocumentEdited(edited);
}

// The base class records the change first, so that isDirty then answers for the state after it.
void DocumentVorlanDesign::changeWasDone()
{
    ChangeManager::changeWasDone();
    setWindowEdited(isDirty());
}

// The mark is taken from isDirty and not simply set, since undoing may lead back to the saved
// state. changeWasRedone does the same in the other direction.
void DocumentVorlanDesign::changeWasUndone()
{
    ChangeManager::changeWasUndone();
    setWindowEdited(isDirty());
}

void DocumentVorlanDesign::changeWasRedone()
{
    ChangeManager::changeWasRedone();
    setWindowEdited(isDirty());
}

// save and saveAs call this after a successful write, so the edited mark goes off only when the
// file holds the changes.
void DocumentVorlanDesign::clean(Object* sender)
{
    ChangeManager::clean(sender);
    setWindowEdited(false);
}

void DocumentVorlanDesign::dirty(Object* sender)
{
    ChangeManager::dirty(sender);
    setWindowEdited(true);
}

// ---- Services

Object* DocumentVorlanDesign::validRequestorForSendType(const QString& sendType, const QString& returnType)
{
    // Offers the document only to services that take file names and return nothing. Without a
    // saved file there is no path to send.
    if (haveSavedDocument_ && sendType == FilenamesPboardType && returnType.isEmpty())
        return this;
    return nullptr;
}

bool DocumentVorlanDesign::writeSelectionToPasteboard(Object* object, const QStringList& types)
{
    auto* pasteboard = dynamic_cast<Pasteboard*>(object);
    if (!pasteboard || !haveSavedDocument_ || !types.contains(FilenamesPboardType))
        return false;
    // The service is given a path and not the contents, so a changed document is offered for
    // saving first. With Don't Save the service finds the file as it was last written.
    if (isDirty()) {
        const int answer = NSRunAlertPanel(localized("vorlanLib", "Service"),
                                           localized("vorlanLib", "Do you wish to save this document before your request is serviced?"),
                                           localized("vorlanLib", "Save"), localized("vorlanLib", "Don't Save"));
        if (answer == NSAlertDefaultReturn)
            saveDocument();
    }
    pasteboard->declareTypes({FilenamesPboardType}, nullptr);
    // The path goes out as plain ASCII with other characters escaped, so whoever reads this
    // pasteboard entry has to undo the escapes.
    return pasteboard->setData(nonLossyAscii(std::as_const(*this).filename()), FilenamesPboardType);
}

// ---- Menu validation

bool DocumentVorlanDesign::validateMenuItem(MenuItem& item)
{
    // Decides for the commands named below and leaves all others to ChangeManager. Reverting needs
    // both changes and a file, saving a link needs a file and a selection, and the text alignments
    // need the drawing field editor to be in a view, that is, a text being edited.
    const QString& action = item.action;
    const bool pageHasGraphics = view_ && !view_->isEmpty();
    if (action == QLatin1String("save"))
        item.enabled = isDirty();
    else if (action == QLatin1String("revertToSaved"))
        item.enabled = isDirty() && haveSavedDocument_;
    else if (action == QLatin1String("saveAs"))
        item.enabled = hasGraphicsOrFile();
    else if (action == QLatin1String("saveTo"))
        item.enabled = pageHasGraphics;
    else if (action == QLatin1String("close") || action == QLatin1String("insertDate"))
        item.enabled = true;
    else if (action == QLatin1String("saveLink"))
        item.enabled = haveSavedDocument_ && view_ && !view_->hasEmptySelection();
    else if (action == QLatin1String("hideRuler")) {
        item.enabled = true;
        // One visible ruler is enough for the Hide title. While a rich text is edited only the
        // vertical one is shown, and the command would still hide it.
        updateMenuCell(item, localized("vorlanLib", rulerIsShown() ? "Hide Ruler" : "Show Ruler"));
    } else if (action == QLatin1String("alignLeft") || action == QLatin1String("alignRight") || action == QLatin1String("alignCenter"))
        item.enabled = drawFieldEditor_ && drawFieldEditor_->superview();
    else
        return ChangeManager::validateMenuItem(item);
    return item.enabled;
}

// Despite the name, this is the step by which new windows are cascaded, kept by
// DocumentWindowPlacement, and not a count of the open documents.
int DocumentVorlanDesign::docCount()
{
    return DocumentWindowPlacement::cascadeStep();
}

void DocumentVorlanDesign::setDocCount(int count)
{
    DocumentWindowPlacement::cascadeStep() = count;
}

// Gives the size of the primary screen with its origin put at zero. An empty rectangle means that
// there is no screen, and validateRect then leaves the frame alone.
NSRect DocumentVorlanDesign::mainScreenFrame()
{
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return NSRect();
    const QRect area = screen->geometry();
    return NSMakeRect(0, 0, float(area.width()), float(area.height()));
}

void DocumentVorlanDesign::finishInitializing()
{
    setNameAndDirectory(QString(), QString());
    // hideRuler toggles when it has a sender, so while no vertical ruler is visible this call
    // shows the rulers. It also lays out the scrollers after a change, which is why resetScrollers
    // is called only in the other case.
    if (application() && application()->startWithRulers())
        hideRuler(this);
    else
        resetScrollers();
    if (view_)
        view_->display();
}

void DocumentVorlanDesign::addToolsInWindow(Window* window, View* scrollView)
{
    scrollView->setFrame(NSMakeRect(0, 0, window->contentSize().width, window->contentSize().height));
    window->setContentView(Ref<View>(scrollView));
}

NSSize DocumentVorlanDesign::getContentSize(GraphicViewVorlanDesign* page, View* scrollView) const
{
    // The size is that of the whole page without scrollers, rounded outwards to whole units. A
    // missing page counts as an empty frame, and room for rulers is added only when a scroll view
    // is passed.
    const NSRect frame = NSIntegralRect(page ? page->frame() : NSRect());
    NSSize size = scrollFrameSizeForContentSize(frame.size, false, false);
    return scrollView ? withVisibleRulers(size) : size;
}

// The horizontal ruler takes height and the vertical one takes width. With rulers 20 wide and both
// shown, 400 by 300 becomes 420 by 320.
NSSize DocumentVorlanDesign::withVisibleRulers(NSSize size) const
{
    if (horizontalRulerVisible())
        size.height += rulerWidth();
    if (verticalRulerVisible())
        size.width += rulerWidth();
    return size;
}

// Keeps the frame on the screen, with a band free at the right for the panels.
void DocumentVorlanDesign::validateRect(NSRect* frame, Window*)
{
    if (!frame)
        return;
    const NSRect screen = mainScreenFrame();
    if (NSIsEmptyRect(screen))
        return;
    // On a screen 1000 high, a frame at 500 with a height of 600 reaches 1100 and moves down to
    // 400. One with a height of 1200 is cut to 1000 and put at 0.
    if (NSMaxY(*frame) > NSMaxY(screen)) {
        if (frame->size.height > screen.size.height) {
            frame->size.height = screen.size.height;
            frame->origin.y = 0;
        } else {
            frame->origin.y = NSMaxY(screen) - frame->size.height;
        }
    }
    // Catches a frame whose top is on the screen but whose bottom is below it, such as one at -50,
    // which is lifted to 0.
    if (frame->origin.y < 0) {
        frame->origin.y = 0;
        if (frame->size.height > screen.size.height)
            frame->size.height = screen.size.height;
    }
    // The band matters only once a frame crosses an edge of the screen. On a screen 1000 wide with
    // a band of 100, a frame at 500 with a width of 600 moves to 300 and ends at 900, while one
    // that ends at 950 stays where it is.
    const float usableWidth = screen.size.width - RightScreenBand;
    if (NSMaxX(*frame) > NSMaxX(screen)) {
        if (frame->size.width > usableWidth) {
            frame->size.width = usableWidth;
            frame->origin.x = 0;
        } else {
            frame->origin.x = NSMaxX(screen) - RightScreenBand - frame->size.width;
        }
    }
    if (frame->origin.x < 0) {
        frame->origin.x = 0;
        if (frame->size.width > usableWidth)
            frame->size.width = usableWidth;
    }
}

void DocumentVorlanDesign::windowDidResize(Window* window)
{
    if (window != window_.get())
        return;
    // The scrollers are fitted to the new size first, then the tools panel follows the window's
    // new corner.
    resetScrollersAfterResize();
    moveTools();
}

void DocumentVorlanDesign::windowDidMove(Window*)
{
    moveTools();
}

void DocumentVorlanDesign::moveTools()
{
    Window* panel = toolsPanel();
    if (!panel || !window_)
        return;
    const NSRect frame = window_->frame();
    // Sets the panel 10 units to the left of the window and 10 above its top. For a window at x
    // 300 with its top at 700, a panel 80 wide gets its top left corner at 210, 710.
    panel->setFrameTopLeftPoint({frame.origin.x - panel->frame().size.width - 10, NSMaxY(frame) + 10});
}

void DocumentVorlanDesign::scrollToTop()
{
    // Heights grow upwards here, so the top of a page 800 high is the unit square at y 799.
    if (view_)
        view_->scrollRectToVisible(NSMakeRect(0, view_->frame().size.height - 1, 1, 1));
}

void DocumentVorlanDesign::refreshWindow(Object*)
{
    if (!window_)
        return;
    window_->disableFlushWindow();
    window_->display();
    window_->enableFlushWindow();
    window_->flushWindow();
}

// Ends text editing and gives the keyboard back to the page. Commands that save, close, revert or
// insert call it first, so that they work on finished text. Without a window it does nothing.
void DocumentVorlanDesign::clearEditor()
{
    if (!window_)
        return;
    window_->endEditingFor(nullptr);
    if (view_)
        window_->makeFirstResponder(view_.get());
}

bool DocumentVorlanDesign::isEditingText() const
{
    // A subview in the page's edit view is the sign that a text is being edited, so there is no
    // separate flag to keep in step.
    return view_ && view_->editView() && !view_->editView()->subviews().empty();
}

bool DocumentVorlanDesign::needsAnotherDisplay() const
{
    if (!view_)
        return false;
    // Any zoom other than 1 is enough. At zoom 1 the answer depends on whether some text graphic
    // is oversampled.
    if (view_->zoom() != 1)
        return true;
    for (const Ref<Graphic>& graphic : view_->glist())
        if (GraphicKinds::isKindNamed(graphic.get(), "TextGraphic") && graphic->overSample())
            return true;
    return false;
}

QString DocumentVorlanDesign::miniwindowTitle() const
{
    // Only the document's own suffix is taken off: if that is abc, plan.abc is shown as plan, and
    // plan.eps keeps its full name.
    const QString suffix = QLatin1Char('.') + fileSuffix();
    return name_.endsWith(suffix) ? name_.left(name_.size() - suffix.size()) : name_;
}

// ---- Rulers

bool DocumentVorlanDesign::rulerIsShown() const
{
    return horizontalRulerVisible() || verticalRulerVisible();
}

// With a sender this toggles the rulers; with null it brings both back after text editing,
// provided they were in use. The vertical ruler alone tells whether they are, because the
// horizontal one gives way to a text's own ruler during editing.
void DocumentVorlanDesign::hideRuler(Object* sender)
{
    bool changed = false;
    auto* editor = dynamic_cast<TextView*>(drawFieldEditor_.get());
    const bool editingRichText = editor && editor->isRichText() && editor->superview() && isEditingText();
    if (sender) {
        // While a text is being edited only the vertical ruler is turned on, which leaves the top
        // free for the text's own ruler.
        if (!verticalRulerVisible())
            changed = showRulers(!isEditingText(), true);
        else
            changed = showRulers(false, false);
        // The text being edited shows its own ruler exactly while the page's are shown.
        if (editingRichText && editor->isRulerVisible() != verticalRulerVisible()) {
            toggleTextRuler(*editor);
            changed = true;
        }
    } else if (verticalRulerVisible()) {
        // The text's ruler leaves the top before the page's horizontal ruler comes back there.
        if (editor && editor->isRulerVisible()) toggleTextRuler(*editor);
        changed = showRulers(true, true);
    }
    if (changed)
        resetScrollers();
    if (view_ && view_->hasGuides())
        view_->cleanUpDirt();
    if (window_)
        window_->setAcceptsMouseMovedEvents(sender && verticalRulerVisible());
}

void DocumentVorlanDesign::showTextRuler(Object* text)
{
    // Both rulers have to be visible, so a second call finds the horizontal one gone and changes
    // nothing. For a text that is not rich, the horizontal ruler goes without another taking its
    // place.
    if (!horizontalRulerVisible() || !verticalRulerVisible()) return;
    showRulers(false, true);
    auto* editor = dynamic_cast<TextView*>(text);
    if (editor && editor->isRichText() && !editor->isRulerVisible()) toggleTextRuler(*editor);
}

// The text's ruler in the page's units, across the top of the scroll view, or away again.
void DocumentVorlanDesign::toggleTextRuler(TextView& editor)
{
    // The toggle comes first because the lines after it go by the new state: a ruler now visible
    // gets the page's units and is handed to the scroll view, and a hidden one is taken away with
    // null. Without a scroll view only the editor's own state changes.
    editor.toggleRuler();
    TiledScrollView* scroll = tiledScrollView();
    if (!scroll) return;
    if (editor.isRulerVisible() && view_) editor.ruler()->setUnits(view_->units());
    scroll->setTextRuler(editor.isRulerVisible() ? editor.ruler() : nullptr);
    editor.updateRuler();
}

// ---- Field editors and cursor

View* DocumentVorlanDesign::windowWillReturnFieldEditor(Window*, Object* object)
{
    // Each editor is made on first use with a zero frame.
    auto* graphic = dynamic_cast<Graphic*>(object);
    // Text graphics and the application share the drawing editor, the one that hideRuler and
    // validateMenuItem look at. Other graphics get the plain editor, and any other object gets
    // null.
    if ((graphic && GraphicKinds::isKindNamed(graphic, "TextGraphic")) || (object && object == NSApp)) {
        if (!drawFieldEditor_)
            drawFieldEditor_ = makeRef<DrawSpellText>(NSRect());
        return drawFieldEditor_.get();
    }
    if (graphic) {
        if (!plainFieldEditor_)
            plainFieldEditor_ = makeRef<DrawSpellText>(NSRect());
        return plainFieldEditor_.get();
    }
    return nullptr;
}

Ref<Object> DocumentVorlanDesign::cursor() const
{
    // Editing a text takes precedence over the cursor the application has chosen. Without an
    // application the arrow is used.
    if (isEditingText())
        return Ref<Object>(AppCursor::shared(AppCursor::IBeam));
    AppVorlanDesign* app = application();
    return app ? Ref<Object>(app->cursor()) : Ref<Object>(AppCursor::shared(AppCursor::Arrow));
}

// Without a scroll view this tries again every 0.1 seconds until the countdown reaches 0, so the
// 50 given by windowDidBecomeKey allows about 5 seconds. Once there is a scroll view the cursor is
// set and the repeating ends.
void DocumentVorlanDesign::resetCursor(int countdown)
{
    if (scrollView_) {
        Ref<Object> shown = cursor();
        setDocumentCursor(shown);
        auto* appCursor = dynamic_cast<AppCursor*>(shown.get());
        // The page takes the keyboard when nothing in the window has it, or when the arrow is
        // shown. A text being edited shows the I-beam instead, so it keeps the keyboard.
        if (window_ && view_
            && (!window_->firstResponder() || window_->firstResponder() == window_.get()
                || (appCursor && appCursor->kind() == AppCursor::Arrow)))
            window_->makeFirstResponder(view_.get());
        return;
    }
    if (countdown > 0)
        RunLoop::current().performAfterDelay([this, countdown] { resetCursor(countdown - 1); }, 0.1,
                                             {RunLoop::DefaultMode}, this);
}

void DocumentVorlanDesign::windowDidBecomeKey(Window*)
{
    // The shared print settings follow the key window, so that code reading them finds those of
    // this document.
    PrintInfo::setSharedPrintInfo(printInfo_);
    if (window_ && view_)
        window_->makeFirstResponder(view_.get());
    if (window_ && rulerIsShown())
        window_->setAcceptsMouseMovedEvents(true);
    RunLoop::current().performAfterDelay([this] { resetCursor(50); }, 0.1, {RunLoop::DefaultMode}, this);
    moveTools();
}

void DocumentVorlanDesign::windowDidResignKey(Window*)
{
    // windowDidBecomeKey turns these events on again if a ruler is shown then.
    if (window_)
        window_->setAcceptsMouseMovedEvents(false);
}

void DocumentVorlanDesign::changeGrid(Object*)
{
    if (InspectorServices* inspector = inspectorServices(); inspector && view_)
        inspector->loadGridInspectorForView(view_.get());
}

void DocumentVorlanDesign::changeAlign(Object*)
{
    if (InspectorServices* inspector = inspectorServices(); inspector && view_)
        inspector->loadAlignInspector(view_.get());
}

void DocumentVorlanDesign::runInspectorPanel(Object*)
{
    if (InspectorServices* inspector = inspectorServices())
        inspector->orderFront();
}

// ---- The scroll view

const Class* DocumentVorlanDesign::scrollClass() const
{
    return &TiledScrollView::staticClass();
}

const Class* DocumentVorlanDesign::zoomClass() const
{
    return &ZoomScrollerAccessory::staticClass();
}

float DocumentVorlanDesign::rulerWidth()
{
    return RulerView::width();
}

// Null when there is no scroll view yet or when it is of another class. The ruler and scroller
// methods below test for that and then do nothing or answer false.
TiledScrollView* DocumentVorlanDesign::tiledScrollView() const
{
    return dynamic_cast<TiledScrollView*>(scrollView_.get());
}

View* DocumentVorlanDesign::scrollContentView() const
{
    TiledScrollView* scroll = tiledScrollView();
    return scroll ? scroll->contentView() : nullptr;
}

bool DocumentVorlanDesign::horizontalRulerVisible() const
{
    TiledScrollView* scroll = tiledScrollView();
    return scroll && scroll->horizontalRulerIsVisible();
}

bool DocumentVorlanDesign::verticalRulerVisible() const
{
    TiledScrollView* scroll = tiledScrollView();
    return scroll && scroll->verticalRulerIsVisible();
}

// The answer is read back from the scroll view and not assumed from the arguments. Asking for the
// state already shown gives false, which spares hideRuler a new layout.
bool DocumentVorlanDesign::showRulers(bool horizontal, bool vertical)
{
    TiledScrollView* scroll = tiledScrollView();
    if (!scroll)
        return false;
    const bool before[2] = {scroll->horizontalRulerIsVisible(), scroll->verticalRulerIsVisible()};
    scroll->showHorizontalRuler(horizontal);
    scroll->showVerticalRuler(vertical);
    return before[0] != scroll->horizontalRulerIsVisible() || before[1] != scroll->verticalRulerIsVisible();
}

void DocumentVorlanDesign::setScrollers(bool horizontal, bool vertical)
{
    if (TiledScrollView* scroll = tiledScrollView()) {
        scroll->setHasHorizontalScroller(horizontal);
        scroll->setHasVerticalScroller(vertical);
    }
}

NSSize DocumentVorlanDesign::scrollFrameSizeForContentSize(NSSize content, bool horizontalScroller, bool verticalScroller) const
{
    // Works out the size without needing a scroll view, so getContentSize can be asked before one
    // exists.
    return ScrollView::frameSizeForContentSize(content, horizontalScroller, verticalScroller, NSNoBorder);
}

// A cursor object of another kind is ignored, and the scroll view keeps the cursor it has.
void DocumentVorlanDesign::setDocumentCursor(Ref<Object> cursor)
{
    TiledScrollView* scroll = tiledScrollView();
    auto* appCursor = dynamic_cast<AppCursor*>(cursor.get());
    if (scroll && appCursor)
        scroll->setDocumentCursor(appCursor->cursor());
}

void DocumentVorlanDesign::initThings()
{
    // A placement object is made for this one call, as in the methods below, so it carries nothing
    // over to the next. Whatever has to last is kept in the document or in shared state such as
    // the cascade step.
    DocumentWindowPlacement(*this).initThings();
}

Window* DocumentVorlanDesign::createWindowForView(GraphicViewVorlanDesign* page, const NSRect* rect)
{
    return DocumentWindowPlacement(*this).createWindowForView(page, rect);
}

NSSize DocumentVorlanDesign::resetScrollersAndGetSize()
{
    return DocumentWindowPlacement(*this).resetScrollersAndGetSize();
}

void DocumentVorlanDesign::resetScrollers()
{
    DocumentWindowPlacement(*this).resetScrollers();
}

void DocumentVorlanDesign::resetScrollersAfterResize()
{
    DocumentWindowPlacement(*this).resetScrollersAfterResize();
}

void DocumentVorlanDesign::resetScrollersKeepingWindowSize()
{
    // revertToSaved uses this form, so that putting in the saved page does not resize the window.
    DocumentWindowPlacement(*this).resetScrollersKeepingWindowSize();
}

void DocumentVorlanDesign::sizeWindow(Window* window, float width, float height)
{
    DocumentWindowPlacement(*this).sizeWindow(window, width, height);
}

NSSize DocumentVorlanDesign::windowWillResizeToSize(Window* window, NSSize proposed)
{
    return DocumentWindowPlacement(*this).windowWillResizeToSize(window, proposed);
}

Ref<View> DocumentVorlanDesign::makeScrollView(NSRect frame)
{
    return DocumentWindowPlacement(*this).makeScrollView(frame);
}
