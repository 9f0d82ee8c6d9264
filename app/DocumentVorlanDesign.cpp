/*
 * Holds what a document needs from creation to release: its name and folder, its print settings,
 * reading and writing, the questions before closing, and the edited mark of its window. Loading
 * reads an archive into view_ and printInfo_, then builds the window and enters the document in
 * the open list. Saving goes through saveDocument, which subclasses supply and which takes the
 * target from the document's own name, so saving elsewhere changes the name first and puts it back
 * when needed. Closing moves the document to a second list that is emptied from the run loop, so
 * it outlives the event that closed it.
 */
#include "app/DocumentVorlanDesign.h"
#include "app/AppGravix.h"
#include "app/DocumentFile.h"
#include "graphics/ApplicationServices.h"
#include "graphics/DateText.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "graphics/InspectorServices.h"
#include "graphics/VDDefaults.h"
#include "canvas/TiledScrollView.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/RunLoop.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FolderHelpers.h"
#include "platform/foundation/NamedFileFolders.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

QUILLO_DEFINE_CLASS(DocumentVorlanDesign, ChangeManager)

namespace {


// One counter serves the whole process, so generated names do not repeat among documents opened in
// the same run.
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

// Gives null when there is no application object, so callers must check.
InspectorServices* inspectorServices()
{
    AppVorlanDesign* app = application();
    return app ? app->inspector() : nullptr;
}

// Keeps the application's loading flag set while a document reads its archive.
class LoadingScope {
public:
    LoadingScope()
    {
        if (AppVorlanDesign* app = application())
            app->setIsLoadingDocument(true);
    }
    // Clearing the flag in the destructor covers early returns and exceptions during reading.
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

// The shared print settings are copied, so that changing this document's layout leaves other
// documents alone.
DocumentVorlanDesign::DocumentVorlanDesign() : printInfo_(PrintInfo::sharedPrintInfo()->copy())
{
    addAction(QStringLiteral("save"), [this](Object* s) { save(s); });
    addAction(QStringLiteral("saveAs"), [this](Object* s) { saveAs(s); });
    addAction(QStringLiteral("saveTo"), [this](Object* s) { saveTo(s); });
    addAction(QStringLiteral("revertToSaved"), [this](Object* s) { revertToSaved(s); });
    addAction(QStringLiteral("insertDate"), [this](Object* s) { insertDate(s); });
    addAction(QStringLiteral("close"), [this](Object* s) { close(s); });
    // A missing sender is replaced by the document, because hideRuler treats a null sender as the
    // end of text editing.
    addAction(QStringLiteral("hideRuler"), [this](Object* s) { hideRuler(s ? s : this); });
    // The end of editing a text: the rulers as hideRuler without a sender leaves them.
    addAction(QStringLiteral("hideTextRuler"), [this](Object*) { hideRuler(nullptr); });
    addAction(QStringLiteral("refreshWindow"), [this](Object* s) { refreshWindow(s); });
    addAction(QStringLiteral("changeGrid"), [this](Object* s) { changeGrid(s); });
    addAction(QStringLiteral("changeAlign"), [this](Object* s) { changeAlign(s); });
    addAction(QStringLiteral("runInspectorPanel"), [this](Object* s) { runInspectorPanel(s); });
    addAction(QStringLiteral("saveLink"), [this](Object* s) { saveLink(s); });
    addAction(QStringLiteral("attributesChanged"), [this](Object*) { attributesChanged(); });
}

DocumentVorlanDesign::~DocumentVorlanDesign()
{
    // Calls still waiting in the run loop are cancelled first, as they would reach a destroyed
    // object. The window may live longer than the document, so it must also lose its delegate
    // pointer.
    RunLoop::current().cancelPerformsForTarget(this);
    reset();
    if (window_ && window_->delegate() == this)
        window_->setDelegate(nullptr);
    DocumentZone::reuseZone(zone_);
}

// ---- Making documents

const QList<Ref<DocumentVorlanDesign>>& DocumentVorlanDesign::openDocuments()
{
    // This is the live list, not a copy. Closing a document takes it out, so code that closes
    // documents while walking the list should walk a copy.
    return openList();
}

void DocumentVorlanDesign::releaseClosedDocuments()
{
    // Taken out of the list first: a document going away may close others.
    QList<Ref<DocumentVorlanDesign>> closed;
    // The documents are released when the local list goes out of scope. Any that close during that
    // time enter the now empty closed list and wait for the next release.
    closed.swap(closedList());
}

void DocumentVorlanDesign::addToOpenDocuments()
{
    if (!openList().contains(Ref<DocumentVorlanDesign>(this)))
        openList().append(Ref<DocumentVorlanDesign>(this));
}

void DocumentVorlanDesign::getPI()
{
    // The application's default settings come first and the shared ones second. In both cases the
    // document gets its own copy.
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

QString DocumentVorlanDesign::ensureFilename()
{
    // Names are generated only when both parts are missing; a document with just one of them is
    // left as it is.
    if (name_.isEmpty() && directory_.isEmpty())
        setNameAndDirectory(QString(), QString());
    return filename();
}

QString DocumentVorlanDesign::filename() const
{
    if (name_.isEmpty())
        return QString(QLatin1String(""));
    if (directory_.isEmpty())
        return name_;
    // A folder that already ends in a slash, such as the root, gets no second one: "/" and "a"
    // give "/a".
    return directory_.endsWith(QLatin1Char('/')) ? directory_ + name_ : directory_ + QLatin1Char('/') + name_;
}

QString DocumentVorlanDesign::untitledName() const
{
    return localized("vorlanLib", "Untitled");
}

// An empty argument means "keep what is there", and a default is made only if nothing is there.
// The first generated name is "Untitled_1" plus the file suffix, with "Untitled" localized. The
// folder comes from DefaultSavePath, then from the application's current directory. The counter
// goes up only when a numbered name is really made.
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

// The window title and the zone's name both show the full path, so code that sets name_ or
// directory_ directly must call this afterwards.
void DocumentVorlanDesign::updateWindowTitle()
{
    const QString path = std::as_const(*this).filename();
    if (window_)
        window_->setTitleWithRepresentedFilename(path);
    if (zone_)
        zone_->setName(path);
}

bool DocumentVorlanDesign::setName(const QString& path)
{
    if (path.isNull())
        return false;
    const QString trimmed = withoutTrailingSlashes(path);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    const QString name = trimmed.mid(slash + 1);
    // The part before the last slash is the folder. "/a/b" gives "/a" and "b", "/b" gives "/" and
    // "b", and plain "b" gives an empty folder, which keeps the present one.
    const QString folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
    setNameAndDirectory(name, folder);
    return true;
}

bool DocumentVorlanDesign::isSameAs(const QString& path)
{
    const QString mine = std::as_const(*this).filename();
    if (mine.isEmpty() || path.isEmpty())
        return false;
    // Canonical paths resolve links, so two routes to one file compare as equal. They are empty
    // for a file that does not exist, and then the absolute paths are compared instead.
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

// Sets the members directly, because setNameAndDirectory takes an empty value as a request to keep
// or invent one and could not restore an unnamed document.
void DocumentVorlanDesign::restoreIdentity(const SavedIdentity& saved)
{
    name_ = saved.name;
    directory_ = saved.directory;
    haveSavedDocument_ = saved.haveSaved;
    updateWindowTitle();
}

bool DocumentVorlanDesign::anyPageHasGraphics() const
{
    return view_ && !view_->isEmpty();
}

NSRect DocumentVorlanDesign::contentRect() const
{
    // Until there is a window, the rectangle read from the archive is given.
    if (!window_)
        return contentRect_;
    return window_->frame();
}

// ---- The archive

bool DocumentVorlanDesign::loadDocument(const QByteArray& data, NSRect* frame)
{
    NSRect scratch;
    try {
        Unarchiver coder(data);
        // readArchive writes through its frame pointer, so a caller that wants no frame gets a
        // scratch one. Errors thrown by the reader end here and become false, which lets
        // readAnyForm go on to the old format.
        return readArchive(coder, frame ? frame : &scratch);
    } catch (const Exception& e) {
        qWarning().noquote() << "ERROR, DOC: Error" << e.reason() << "for reading in document:";
        return false;
    }
}

bool DocumentVorlanDesign::loadOldDocument(const QString&, NSRect*, bool)
{
    qWarning("Subclasses of DocumentVorlanDesign must implement loadOldDocument");
    return false;
}

bool DocumentVorlanDesign::readArchive(Unarchiver& coder, NSRect* frame)
{
    int version = 0;
    // The values must be read in the order they are stored: version, print settings, window
    // rectangle, page.
    coder.decodeValues("i", &version);
    Ref<PrintInfo> printInfo = readPrintInfo(coder);
    const NSRect rect = coder.decodeRect();
    Ref<GraphicViewVorlanDesign> page = coder.decodeObjectOfClass<GraphicViewVorlanDesign>();
    if (!page)
        coder.raiseDamaged(QStringLiteral("the document holds no page"));
    // The members are set only after everything has been read, so an archive that breaks off
    // halfway leaves the document unchanged.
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
        // An unusable paper size is removed from the settings instead of rejecting them, so
        // margins and other entries survive.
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
    return PrintInfo::sharedPrintInfo()->copy();
}

bool DocumentVorlanDesign::saveDocument()
{
    qWarning("Subclasses of DocumentVorlanDesign must save themselves");
    return false;
}

bool DocumentVorlanDesign::readAnyForm(const QByteArray& data, NSRect* frame, const QString& title, bool replace)
{
    if (data.isNull())
        return false;
    // The old format is tried only if the present one fails. Null data means there was nothing to
    // read and fails at once.
    return loadDocument(data, frame) || loadOldDocument(title, frame, replace);
}

Ref<DocumentVorlanDesign> DocumentVorlanDesign::loadFromStream(const QByteArray& data, bool replace, const QString& title)
{
    // Holds the document throughout loading and is also the result. On failure nothing else here
    // has kept it, so it may be released on return.
    Ref<DocumentVorlanDesign> keep(this);
    LoadingScope loading;
    // While this scope lives, files that the archive refers to by name are looked up in folders
    // derived from the title.
    NamedFileFolders::Scope namedFiles(DocumentFile::foldersForNamedFiles(title));
    NSRect frame;
    if (!readAnyForm(data, &frame, title, replace) || !view_) {
        NSRunAlertPanel(localized("vorlanLib", "Open"), localized("vorlanLib", "Can't open file."), localized("vorlanLib", "OK"));
        return nullptr;
    }
    createWindowForView(view_.get(), &frame);
    if (application() && application()->startWithRulers())
        hideRuler(this);
    else
        resetScrollers();
    if (replace) {
        // A document that replaces another has its graphics shifted by 15 in both directions.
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
    return keep;
}

// ---- Commands

// A document read from another kind of file (the earlier product's) has no file of its own yet: its name
// lacks the extension, and writing under it would put an archive beside the file it came from.
bool DocumentVorlanDesign::save(Object* sender)
{
    clearEditor();
    // The suffix is the part after the last dot, so "plan.old" also goes through saveAs unless the
    // document's own suffix is "old".
    if (!haveSavedDocument_ || QFileInfo(name_).suffix() != fileSuffix())
        return saveAs(sender);
    if (!saveDocument())
        return false;
    // The document counts as clean only after a successful write; a failed one keeps its edited
    // mark.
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

bool DocumentVorlanDesign::saveAs(Object*)
{
    clearEditor();
    // An untitled document is named first, so that the panel has a name and folder to propose.
    ensureFilename();
    SavePanelRequest request = saveAsPanel();
    request.directory = directory_;
    request.file = Presenter::withRequiredType(name_, fileSuffix());
    const PanelAnswer answer = Presenter::current()->runSavePanel(request);
    if (!answer.ok || answer.path().isEmpty())
        return false;
    // saveDocument writes under the document's own name, so the new name must be set before
    // writing. The old identity is kept to go back to if the write fails, and then the next save
    // still goes to the former file.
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

// Writes a copy and leaves the document's name, its saved state and its edited mark as they were.
void DocumentVorlanDesign::saveTo(Object*)
{
    clearEditor();
    ensureFilename();
    const QString path = askSaveToPath(saveToPanel());
    if (!path.isEmpty())
        saveToPath(path, false);
}

QString DocumentVorlanDesign::askSaveToPath(SavePanelRequest request)
{
    request.directory = directory_;
    // The name is proposed without its extension, as the extension of the chosen path decides the
    // format in saveToPath.
    request.file = nameWithoutExtension();
    const PanelAnswer answer = Presenter::current()->runSavePanel(request);
    return answer.ok ? answer.path() : QString();
}

// The path's extension picks the format: "eps", "tiff" or the document's own. False means the
// extension is not one of these; saveToUsing tells the user about a failed write by itself.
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

void DocumentVorlanDesign::saveCopyTo(const QString& path)
{
    // The document takes the copy's name only for the time of the write, then gets its own back
    // whether or not the write worked.
    const SavedIdentity previous = identity();
    setName(path);
    saveDocument();
    restoreIdentity(previous);
}

// The file is replaced only once every byte of the new one is written; any failure is reported.
bool DocumentVorlanDesign::saveToUsing(const QString& path, const PageData& data, bool selection)
{
    QByteArray bytes;
    if (!path.isEmpty() && data && view_)
        bytes = data(view_.get(), selection ? view_->slist() : view_->glist());
    QString error;
    // Null bytes stand for any reason there is nothing to write: no path, no producer of data, no
    // page, or a producer that gave nothing. The file at the path is then not touched.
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
    // Taken from the old page so that the reverted one can be scrolled to the same place.
    const NSRect visible = view_ ? view_->visibleRect() : NSRect();
    clearEditor();
    const QByteArray data = DocumentFile::readArchive(DocumentFile::archivePathOf(std::as_const(*this).filename()));
    if (data.isNull())
        return;
    // The new object has the same class as this one, so a subclass reads its archive with its own
    // code.
    Ref<DocumentVorlanDesign> fresh = refCast<DocumentVorlanDesign>(isa()->make());
    NSRect frame;
    {
        LoadingScope loading;
        if (!fresh || !fresh->readAnyForm(data, &frame, QString(), false) || !fresh->view())
            return;
    }
    // The undo list is emptied before the page is replaced, since its changes refer to the page
    // and graphics about to go.
    reset(this);
    takeContentsOf(*fresh);
    if (window_)
        window_->disableFlushWindow();
    if (TiledScrollView* scroll = tiledScrollView())
        scroll->setDocumentView(view_);
    view_->scrollRectToVisible(visible);
    resetScrollers();
    view_->cleanUpDirt();
    if (window_) {
        window_->enableFlushWindow();
        window_->flushWindow();
        window_->makeFirstResponder(view_.get());
    }
    // Emptied again once the page is shown, so that the reverted document starts with no changes
    // to undo.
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
    // The box ends 24 from the right and top edges: on a page of 612 by 792 it starts at 388, 744
    // and reaches 588, 768.
    date->initFrame(NSMakeRect(page.size.width - 224, page.size.height - 48, 200, 24), TextGraphic::selectedFont());
    view_->deselectAll(this);
    {
        // The insertion happens while the scope is alive, which makes it one undoable change. The
        // block ends it before the inspector is updated.
        ChangeScope change(makeRef<CreateGraphicsChange>(view_.get(), date.get()), view_.get());
        view_->insertGraphic(date.get());
    }
    view_->updateInspector();
}

// Moves the page over and clears the other document's pointer, so that the page has one owner.
// Name, folder and window stay those of this document.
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

// Goes through the window, which asks windowShouldClose; the close() without a sender asks
// nothing.
void DocumentVorlanDesign::close(Object*)
{
    if (window_)
        window_->performClose(this);
}

// ---- Closing

bool DocumentVorlanDesign::windowShouldClose(Window*)
{
    // close() takes the document out of the open list, so this reference keeps it alive until the
    // function returns.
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
    const QString message = localized("vorlanLib", "%@ has changes. Save them?");
    const int answer = NSRunAlertPanel(localized("vorlanLib", "Close"), QString(message).replace(QLatin1String("%@"), name_),
                                       localized("vorlanLib", "Save"), localized("vorlanLib", "Don't Save"),
                                       cancellable ? localized("vorlanLib", "Cancel") : QString());
    if (cancellable && answer == NSAlertOtherReturn)
        return false;
    if (window)
        window->endEditingFor(nullptr);
    // A save that fails, or whose panel is cancelled, stops the closing even when no Cancel button
    // was offered, so the changes are not lost. "Don't Save" goes straight on.
    if (answer == NSAlertDefaultReturn && !save(this))
        return false;
    return true;
}

void DocumentVorlanDesign::close()
{
    Ref<DocumentVorlanDesign> keep(this);
    if (InspectorServices* inspector = inspectorServices())
        inspector->flushInspectors();
    reset(this);
    // The delegate is checked because the window may already belong to someone else. Clearing it
    // before orderOut keeps later window messages from reaching a closed document.
    if (window_ && window_->delegate() == this) {
        window_->setDelegate(nullptr);
        window_->orderOut(this);
    }
    // Only a document that was still in the open list moves to the closed one, so calling close()
    // twice schedules no second entry.
    if (openList().removeAll(keep) > 0) {
        closedList().append(keep);
        scheduleRelease();
    }
}

// Once the event that closed the document has been handled, as an autorelease would.
void DocumentVorlanDesign::scheduleRelease()
{
    // The id is shared by all documents. One pending call is enough, because
    // releaseClosedDocuments empties the whole list when it runs.
    static RunLoop::Id pending = 0;
    RunLoop& loop = RunLoop::current();
    if (pending && loop.isScheduled(pending))
        return;
    // The modal panel mode is included so that documents closed while a panel runs are released
    // without waiting for it to end.
    pending = loop.performAfterDelay([] { releaseClosedDocuments(); }, 0,
                                     {RunLoop::DefaultMode, RunLoop::ModalPanelMode});
}

// ---- Undo-list hooks

void DocumentVorlanDesign::setWindowEdited(bool edited)
{
    if (window_)
        window_->setDocumentEdited(edited);
}

void DocumentVorlanDesign::changeWasDone()
{
    // The base class goes first, since it updates the count behind isDirty(). Undoing back to the
    // saved state therefore takes the edited mark off the window again.
    ChangeManager::changeWasDone();
    setWindowEdited(isDirty());
}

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
    // The document offers just its file name, so it answers only requests that send file names and
    // expect nothing back, and only once it has a file.
    if (haveSavedDocument_ && sendType == FilenamesPboardType && returnType.isEmpty())
        return this;
    return nullptr;
}

bool DocumentVorlanDesign::writeSelectionToPasteboard(Object* object, const QStringList& types)
{
    auto* pasteboard = dynamic_cast<Pasteboard*>(object);
    if (!pasteboard || !haveSavedDocument_ || !types.contains(FilenamesPboardType))
        return false;
    // The service reads the file on disk, so unsaved edits reach it only if the user saves here.
    // Declining still hands over the file in its last saved state.
    if (isDirty()) {
        const int answer = NSRunAlertPanel(localized("vorlanLib", "Service"),
                                           localized("vorlanLib", "Do you wish to save this document before your request is serviced?"),
                                           localized("vorlanLib", "Save"), localized("vorlanLib", "Don't Save"));
        if (answer == NSAlertDefaultReturn)
            saveDocument();
    }
    // The type is declared before its data is set, as a pasteboard takes data only for declared
    // types.
    pasteboard->declareTypes({FilenamesPboardType}, nullptr);
    return pasteboard->setData(nonLossyAscii(std::as_const(*this).filename()), FilenamesPboardType);
}

// ---- Menu validation

bool DocumentVorlanDesign::validateMenuItem(MenuItem& item)
{
    const QString& action = item.action;
    const bool pageHasGraphics = view_ && !view_->isEmpty();
    // Commands are matched by the action strings registered in the constructor. Revert needs both
    // unsaved changes and a file, the same test revertToSaved makes before it asks.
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
        // One item serves both directions, so its title is rewritten to say what choosing it would
        // do now.
        updateMenuCell(item, localized("vorlanLib", rulerIsShown() ? "Hide Ruler" : "Show Ruler"));
    } else if (action == QLatin1String("alignLeft") || action == QLatin1String("alignRight") || action == QLatin1String("alignCenter"))
        item.enabled = drawFieldEditor_ && drawFieldEditor_->superview();
    else
        return ChangeManager::validateMenuItem(item);
    return item.enabled;
}
