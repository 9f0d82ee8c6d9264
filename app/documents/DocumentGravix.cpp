/*
 * Implements the multi-page document: it makes and opens documents, archives and reads them back,
 * and routes menu actions to the code that carries them out. State lives in the document itself,
 * chiefly the page list, the page shown (view_), the print info and the web settings. Much of the
 * rest is a thin front: printing, page handling, page number markers, window tools, export and
 * import each go to a helper built around the document for one call. Opening runs from a path
 * through DocumentFile to bytes, then through coreRead and readStream to pages; saving runs the
 * other way through coreSave. The two must agree on the order of values in the stream, and view_
 * is expected to be one of the pages in the list.
 */
#include "app/documents/DocumentGravix.h"
#include "app/documents/DocumentHtmlExport.h"
#include "app/panels/ApplicationPanels.h"
#include "app/documents/BogonView.h"
#include "app/documents/DocumentExport.h"
#include "app/documents/DocumentImport.h"
#include "app/pages/DocumentPages.h"
#include "app/printing/DocumentPrinting.h"
#include "app/documents/DocumentWindowTools.h"
#include "app/pages/PageNumberMarkers.h"
#include "app/printing/PrintJobScope.h"
#include "app/AppGravix.h"
#include "app/documents/DocumentFile.h"
#include "app/documents/OpenTemplateAccessory.h"
#include "app/tools/ToolBar.h"
#include "app/pages/ZoomMultiPageAccessory.h"
#include "graphics/Graphic.h"
#include "canvas/page/GraphicKinds.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/ListConversion.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include "graphics/ApplicationServices.h"
#include "graphics/InspectorServices.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/EPSImageCache.h"
#include <QFileInfo>
#include <QtDebug>
#include <algorithm>

QUILLO_DEFINE_CLASS(DocumentGravix, DocumentVorlanDesign)

namespace {

// The wall-clock time that all the EPS pictures of a document being opened may take to render.
constexpr int EPSPictureMilliseconds = 20000;

// Identifiers beyond this come from damaged or hostile files; the counter never follows them.
constexpr int MaxIdentifier = 1 << 30;

// Takes the larger of the graphic's own number and the result for each component, recursively, so
// a graphic inside a group inside another group counts too. A group numbered 4 holding graphics 9
// and 6 gives 9.
int largestIdentifierIn(const Graphic* graphic)
{
    int largest = graphic->identifier();
    for (const Graphic* component : GraphicKinds::components(graphic))
        largest = std::max(largest, largestIdentifierIn(component));
    return largest;
}

}

// Ties action names to methods. validateMenuItem compares the same strings, so renaming an action
// here or in registerPageCommands means renaming it there too; otherwise the item falls through to
// the base class's answer.
DocumentGravix::DocumentGravix()
{
    addAction(QStringLiteral("showOrHideTools"), [this](Object* s) { showOrHideTools(s); });
    addAction(QStringLiteral("saveTemplate"), [this](Object* s) { saveTemplate(s); });
    addAction(QStringLiteral("prepareForMailing"), [this](Object* s) { prepareForMailing(s); });
    addAction(QStringLiteral("openImage"), [this](Object* s) { openImage(s); });
    addAction(QStringLiteral("import"), [this](Object* s) { import(s); });
    addAction(QStringLiteral("printDocument"), [this](Object* s) { printDocument(s); });
    addAction(QStringLiteral("changeLayout"), [this](Object* s) { changeLayout(s); });
    addAction(QStringLiteral("saveImage"), [this](Object* s) { saveImage(s); });
    addAction(QStringLiteral("saveFX"), [this](Object* s) { saveFX(s); });
    addAction(QStringLiteral("loadLayerInspector"), [this](Object* s) { loadLayerInspector(s); });
    addAction(QStringLiteral("saveHTML"), [this](Object* s) { saveHTML(s); });
    addAction(QStringLiteral("changeIsHTML"), [this](Object* s) { changeIsHTML(s); });
    addAction(QStringLiteral("changeShowTables"), [this](Object* s) { changeShowTables(s); });
    addAction(QStringLiteral("alignToTable"), [this](Object* s) { alignToTable(s); });
    addAction(QStringLiteral("inspectPageHTML"), [this](Object* s) { inspectPageHTML(s); });
    addAction(QStringLiteral("loadHTMLInspector"), [this](Object* s) { loadHTMLInspector(s); });
    registerPageCommands();
}

DocumentGravix::~DocumentGravix() = default;

// ---- Making and opening

namespace {
// Returned by reference so that newDocument can both reset and advance the one count that
// numCreated reports.
int& createdCount()
{
    static int count = 0;
    return count;
}

// Each new window steps 20 points right and down from the saved frame; one that would pass the right
// edge of the screen (where windows start) steps left instead, and one that would pass the bottom goes
// up, so that it neither leaves the screen nor lands on the window before.
NSPoint cascadedOrigin(const NSRect& frame, int step)
{
    // The step is measured from the saved frame, not from the previous window, and y grows upward.
    // With a saved y of 50, a screen bottom at 0 and step 3, y would be 50 - 60 = -10, so it
    // becomes 50 + 60 = 110. Each axis is corrected on its own, and an empty screen rectangle
    // turns both tests off.
    const NSRect screen = DocumentVorlanDesign::mainScreenFrame();
    NSPoint origin = NSMakePoint(frame.origin.x + 20 * step, frame.origin.y - 20 * step);
    if (!NSIsEmptyRect(screen) && origin.x + frame.size.width > NSMaxX(screen) - DocumentVorlanDesign::RightScreenBand)
        origin.x = frame.origin.x - 20 * step;
    if (!NSIsEmptyRect(screen) && origin.y < NSMinY(screen))
        origin.y = frame.origin.y + 20 * step;
    return origin;
}

}

int DocumentGravix::numCreated()
{
    return createdCount();
}

// Creates the window, gives it the saved "Document" frame if one exists, then shifts it by the
// number of documents made since the count last restarted. The autosave name is set only after the
// frame has been restored and shifted.
Ref<DocumentGravix> DocumentGravix::newDocument()
{
    Ref<DocumentGravix> document = createDoc();
    Window* window = document->window();
    if (window->setFrameUsingName(QStringLiteral("Document"))) {
        NSRect frame = window->frame();
        validateRect(&frame, window);
        window->setFrame(frame, false);
    }
    auto* app = dynamic_cast<AppVorlanDesign*>(NSApp);
    // With no layouts reported, or an application of another type, the count restarts: step
    // becomes 0 and the window stays exactly at the saved frame.
    if (!app || app->layoutCount() == 0)
        createdCount() = 0;
    // Read before the count is advanced, so the first window is at step 0, the second 20 points
    // away and the third 40.
    const int step = createdCount();
    if (step > 0)
        window->setFrameOrigin(cascadedOrigin(window->frame(), step));
    ++createdCount();
    window->setFrameAutosaveName(QStringLiteral("Document"));
    window->makeKeyAndOrderFront();
    document->scrollToTop();
    document->updateInspector();
    return document;
}

Ref<DocumentGravix> DocumentGravix::newFromStream(QByteArray data, bool replace, const QString& title)
{
    return newFromStreamOfClass<DocumentGravix>(std::move(data), replace, title);
}

// Opens a document from a package folder, the archive inside one, or a plain archive file. Gives
// null when nothing is at the path, when the archive can't be read (after an alert) or when the
// stream yields no document.
Ref<DocumentGravix> DocumentGravix::newFromFile(const QString& path)
{
    // This has to come before the location is worked out. locateForOpening asks whether the path
    // is a folder, and a package left by an unfinished first save becomes one only once it has
    // been moved into place.
    DocumentFile::recoverUnfinishedFirstSave(path, DocumentFile::Recovery::AsDocument);
    // Given "Poster.quillo" as a folder, this reads "Poster.quillo/document.quillo" but names the
    // document "Poster.quillo". Given the inner archive's path, it comes to the same pair.
    const DocumentFile::Location location = DocumentFile::locateForOpening(path);
    // Uses the document's path rather than the archive's, so that leftovers beside the package are
    // found even when the inner archive was the path given.
    DocumentFile::removeLeftoversOf(location.documentPath);
    QByteArray data = DocumentFile::readArchive(location.archivePath);
    if (data.isNull()) {
        // Nothing there is no document; something there that is not read (a link, a pipe) is told.
        const QFileInfo archive(location.archivePath);
        // exists() follows links and is false for a link whose target is gone, so isSymLink() is
        // needed for such a link to be reported too.
        if (archive.exists() || archive.isSymLink())
            NSRunAlertPanel(localized("vorlanLib", "Open"), localized("vorlanLib", "Can't open file."), localized("vorlanLib", "OK"));
        return nullptr;
    }
    // The EPS pictures the document starts rendering while it opens share one time budget.
    EPSImageCache::TimeBudget pictures(EPSImageCache::shared(), EPSPictureMilliseconds);
    // While it is being read the document goes by the archive's path; setName then gives it the
    // document's path, which for a package is the folder.
    Ref<DocumentGravix> document = newFromStream(std::move(data), false, location.archivePath);
    if (!document)
        return nullptr;
    document->setName(location.documentPath);
    document->window()->makeKeyAndOrderFront();
    if (document->needsAnotherDisplay())
        document->view()->cleanUpDirt();
    return document;
}

// Unlike newFromFile, this does no recovery or tidying and shows no alert here for an unreadable
// file: the result is just null. The document is named newName rather than after the file it was
// read from.
Ref<DocumentGravix> DocumentGravix::newFromV1File(const QString& path, const QString& newName)
{
    QByteArray data = DocumentFile::readArchive(path);
    if (data.isNull())
        return nullptr;
    Ref<DocumentGravix> document = newFromStream(std::move(data), true, path);
    if (document)
        document->setName(newName);
    return document;
}

// Makes pages of the type that pageList_ holds and that currentPage() casts to. A page of another
// type would make currentPage() give null.
Ref<GraphicViewVorlanDesign> DocumentGravix::makePage(NSRect frame) const
{
    return makeRef<GraphicViewGravix>(frame);
}

// Once the base class has run, the page in view_ becomes the list's only entry, so that
// currentPageIndex() finds it. The list is filled before updatePages() works on it.
void DocumentGravix::initThings()
{
    DocumentVorlanDesign::initThings();
    pageList_ = {Ref<GraphicViewGravix>(currentPage())};
    isHTML_ = true;
    updatePages();
}

void DocumentGravix::initThingForLoadingWithTitle(const QString&)
{
    updatePages();
    updateInspector();
    // A page that lost its background image while it was read (the file was gone) has changed.
    bool changed = false;
    // The call stands to the left of || on purpose: the other way round, the first changed page
    // would short-circuit the rest, and their changes would not be taken. The document is marked
    // changed once, after the loop.
    for (const Ref<GraphicViewGravix>& page : pageList_)
        changed = page->takeChangedWhileRead() || changed;
    if (changed)
        dirty(this);
}

// Does nothing while a change is in progress; only a change of attributes outside one marks the
// document from here.
void DocumentGravix::attributesChanged()
{
    if (!hasChangeInProgress()) dirty(this);
}

void DocumentGravix::updateInspector()
{
    // The application may be of another type or have no inspector, and either case is skipped. The
    // inspector is told to reload before the view updates it, so that the request is already
    // pending by then.
    if (auto* app = dynamic_cast<AppVorlanDesign*>(NSApp))
        if (InspectorServices* inspector = app->inspector())
            inspector->shouldLoadViewInspectorNextTime();
    if (view_)
        view_->updateInspector();
}

// The current page stays alive for the window that still shows it.
void DocumentGravix::close()
{
    const Ref<GraphicViewVorlanDesign> page = view_;
    pageList_.removeAll(Ref<GraphicViewGravix>(currentPage()));
    DocumentVorlanDesign::close();
}

// Moves the pages over instead of copying them. Another kind of document goes through the base
// class; from one of this kind come the print info, the pages, the page shown and the master
// record of the web settings.
void DocumentGravix::takeContentsOf(DocumentVorlanDesign& other)
{
    auto* read = dynamic_cast<DocumentGravix*>(&other);
    if (!read) {
        DocumentVorlanDesign::takeContentsOf(other);
        return;
    }
    const Ref<Object> master = read->pageHtmlManager() ? read->pageHtmlManager()->masterRecord() : Ref<Object>();
    printInfo_ = read->printInfo_;
    // Must run before the other document is emptied, because its currentPageIndex() looks for its
    // view_ in its pageList_.
    setPageList(read->pageList_, read->currentPageIndex());
    // The other document lets go of its pages and its view, so that the two documents don't share
    // them from here on.
    read->pageList_.clear();
    read->view_ = nullptr;
    // The record is set on this document's own manager. Without a manager it is dropped and the
    // pages are still taken.
    if (DocumentHtmlSettings* html = pageHtmlManager())
        html->setMasterRecord(master);
}

// ---- Saving

bool DocumentGravix::saveToFile(const QString& path)
{
    // saveDocument takes no path, so the document carries the target's name just for the call. The
    // earlier identity comes back whether or not the save worked, which lets a copy be written
    // without the document moving to it.
    const SavedIdentity previous = identity();
    setName(path);
    const bool saved = saveDocument();
    restoreIdentity(previous);
    return saved;
}

// Tags 0 to 3 each have a file type; any other tag gives a null string.
QString DocumentGravix::saveTypeForTag(int tag)
{
    switch (tag) {
    case 0: return QStringLiteral("quillo");
    case 1: return QStringLiteral("eps");
    case 2: return QStringLiteral("tiff");
    case 3: return QStringLiteral("quilloImage");
    default: return {};
    }
}

void DocumentGravix::saveTemplate(Object*)
{
    // The path is refreshed before the panel request reads currentPath() from the accessory.
    SaveTemplateAccessory& accessory = SaveTemplateAccessory::instance();
    accessory.updatePath();
    SavePanelRequest request;
    request.title = localized(QStringLiteral("Quillo"), QStringLiteral("Save To Template"));
    request.requiredFileType = fileSuffix();
    request.accessory = accessory.accessoryView();
    request.directory = accessory.currentPath();
    request.file = nameWithoutExtension();
    const PanelAnswer answer = Presenter::current()->runSavePanel(request);
    // Goes through saveToFile, so the open document keeps its own name and place. A cancelled
    // panel or an empty path writes nothing.
    if (answer.ok && !answer.path().isEmpty())
        saveToFile(answer.path());
}

// A name made from the document's name for a file of the program's own: ASCII letters, digits, "_",
// "-" and "." only, never a leading ".", at most 64 characters.
QString DocumentGravix::safeFileStem(const QString& name)
{
    // For example, ".Été 1" first becomes "._t__1", and losing the leading dot leaves "_t__1".
    QString stem;
    for (QChar c : name) {
        // The ASCII test is needed because isLetterOrNumber() accepts letters of every script. The
        // loop goes by UTF-16 units, so a character made of a surrogate pair turns into two
        // underscores.
        const bool plain = c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.'));
        stem += plain ? c : QLatin1Char('_');
    }
    // Strips every leading dot, not just one. This comes before the cut to 64, so that removed
    // dots take no room from the name.
    while (stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1);
    stem.truncate(64);
    // An empty name, or one of dots alone such as "...", has nothing left by now.
    return stem.isEmpty() ? QStringLiteral("Document") : stem;
}

// The copy goes into the program's private temporary folder rather than a shared one, where another
// user could have put a link in its place.
QString DocumentGravix::prepareForMailing(Object*)
{
    // Writes a copy into the temporary folder, opens it as a document of its own, saves it again
    // and then asks whether to mail it. The result is the copy's path, or a null string if there
    // is no folder or the copy can't be written or opened.
    auto* app = dynamic_cast<AppVorlanDesign*>(NSApp);
    const QString folder = app ? app->temporaryDirectory() : QString();
    if (folder.isEmpty())
        return {};
    // Counts across all documents for the run of the program, so two copies with the same stem get
    // different names, such as "Poster_1.quillo" and "Poster_2.quillo".
    static int mailCopies = 0;
    ++mailCopies;
    const QString path = QStringLiteral("%1/%2_%3.%4").arg(folder, safeFileStem(nameWithoutExtension())).arg(mailCopies).arg(fileSuffix());
    if (!saveToFile(path))
        return {};
    // Reopening gives a second, separate document; what follows acts on that copy and not on this
    // document.
    Ref<DocumentGravix> copy = newFromFile(path);
    if (!copy)
        return {};
    copy->saveDocument();
    const QString message = localized(QStringLiteral("Quillo"), QStringLiteral("The copy %@ holds everything it needs. Mail it?"));
    const int answer = NSRunAlertPanel(localized(QStringLiteral("Quillo"), QStringLiteral("Links Removed")),
                                       QString(message).replace(QLatin1String("%@"), path), localized("vorlanLib", "OK"), localized("vorlanLib", "Cancel"));
    // Declining only skips the mailing. The copy stays on disk and open, and its path is returned
    // either way.
    if (answer == NSAlertDefaultReturn)
        copy->mailFile(path);
    return path;
}

// Puts the path on the general pasteboard as a list of one file name, with the type declared
// before its data is set. Without a pasteboard nothing happens.
void DocumentGravix::mailFile(const QString& path)
{
    Pasteboard* pasteboard = Pasteboard::general();
    if (!pasteboard)
        return;
    pasteboard->declareTypes({FilenamesPboardType}, nullptr);
    pasteboard->setPropertyList({path}, FilenamesPboardType);
    // The mail service of another program takes the pasteboard once services are offered.
}

// The answer is worked out again only when the general pasteboard has changed since it was last asked.
bool DocumentGravix::pasteboardHasGraphicList()
{
    // Both values are static and so shared by all documents, as the pasteboard is. Starting at -1
    // makes the first call look at the types even when the change count is still 0.
    static int seenChangeCount = -1;
    static bool offersList = false;
    Pasteboard* pasteboard = Pasteboard::general();
    if (!pasteboard)
        return false;
    const int count = pasteboard->changeCount();
    if (count != seenChangeCount) {
        seenChangeCount = count;
        offersList = pasteboard->types().contains(QStringLiteral("VorlanDesign Graphic ListType"));
    }
    return offersList;
}

// Goes further than a failed save, which clears only the flag: the name and the directory are
// forgotten as well.
void DocumentGravix::noLongerHaveSaved()
{
    name_.clear();
    directory_.clear();
    haveSavedDocument_ = false;
}

bool DocumentGravix::validateMenuItem(MenuItem& item)
{
    // Decides the items this class knows by action name and passes any other to the base class,
    // returning at once so that the title changes below don't apply to it. Tests that need the
    // page shown check view_ first, since a document can be without one.
    const QString& action = item.action;
    const int pages = int(pageList_.size());
    // The index counts from 0: with three pages, "nextPage" is enabled at 0 and 1, and
    // "previousPage" at 1 and 2.
    const int current = currentPageIndex();
    auto is = [&action](const char* name) { return action == QLatin1String(name); };
    if (is("saveTemplate") || is("save") || is("printDocument") || is("changeIsHTML") || is("showOrHideTools"))
        item.enabled = true;
    else if (is("saveHTML"))
        item.enabled = isHTML_;
    else if (is("alignToTable"))
        item.enabled = isHTML_ && view_ && !view_->isEmpty();
    else if (is("nextPage"))
        item.enabled = current < pages - 1;
    else if (is("previousPage"))
        item.enabled = current > 0;
    else if (is("reorderPages") || is("animatePages") || is("removeCurrentPage"))
        item.enabled = pages > 1;
    else if (is("insertPageNum"))
        item.enabled = canUsePageNumMarker();
    else if (is("prepareForMailing"))
        item.enabled = hasLinks();
    else if (is("saveImage"))
        item.enabled = view_ && !view_->hasEmptySelection();
    else if (is("saveFX"))
        item.enabled = view_ && view_->selectedGraphic() && GraphicCapabilities::can(view_->selectedGraphic(), Capability::CarriesEffects);
    else if (is("changeShowTables"))
        item.enabled = isHTML_ && view_ && !view_->isEmpty();
    else if (is("pastePage"))
        item.enabled = pasteboardHasGraphicList();
    else
        return DocumentVorlanDesign::validateMenuItem(item);
    // The title names what choosing the item will do, not the present state: hidden tools give
    // "Show Tools". The two titles below work the same way.
    if (is("showOrHideTools"))
        updateMenuCell(item, localized(QStringLiteral("Quillo"), toolsHidden_ ? QStringLiteral("Show Tools") : QStringLiteral("Hide Tools")));
    if (is("changeShowTables"))
        updateMenuCell(item, localized(QStringLiteral("Quillo"), showTables_ ? QStringLiteral("Hide Table Preview") : QStringLiteral("Show Table Preview")));
    if (is("changeIsHTML"))
        updateMenuCell(item, localized(QStringLiteral("Quillo"), isHTML_ ? QStringLiteral("Forget HTML") : QStringLiteral("Make Doc HTML")));
    return item.enabled;
}

// ---- Pages

const Class* DocumentGravix::zoomClass() const
{
    return &ZoomMultiPageAccessory::staticClass();
}

// Replaces the pages and the page shown together, then refreshes what depends on them. Both
// members are set before updatePages() runs, so it doesn't see a view_ from the old list.
void DocumentGravix::setPageList(const PageList& pages, int currentIndex)
{
    pageList_ = pages;
    // An index out of range falls back to the first page, so index 5 with three pages shows page
    // 0. An empty list leaves view_ null.
    view_ = pages.isEmpty() ? nullptr : pages[currentIndex >= 0 && currentIndex < pages.size() ? currentIndex : 0];
    updatePages();
}

bool DocumentGravix::anyPageHasGraphics() const
{
    for (const Ref<GraphicViewGravix>& page : pageList_)
        if (!page->isEmpty())
            return true;
    return false;
}

// Finds the page shown by identity and counts from 0. The result is also 0 when view_ isn't in the
// list or the list is empty, so it must not be taken as proof that a page exists.
int DocumentGravix::currentPageIndex() const
{
    for (int i = 0; i < pageList_.size(); ++i)
        if (pageList_[i].get() == view_.get())
            return i;
    return 0;
}

// Null when no page is shown or when the view is of another type; callers have to allow for both.
GraphicViewGravix* DocumentGravix::currentPage() const
{
    return dynamic_cast<GraphicViewGravix*>(view_.get());
}

// Makes the web settings on first use, from whichever registered class has the capability. Gives
// null when there is no such class, when it can't make objects, or when what it makes isn't a
// DocumentHtmlSettings.
DocumentHtmlSettings* DocumentGravix::pageHtmlManager()
{
    if (!madeHtmlManager_) {
        // Set before the attempt, so a failed one isn't repeated, and a call back into this method
        // from setDocument() doesn't make a second manager.
        madeHtmlManager_ = true;
        const Class* managerClass = GraphicCapabilities::classThat(Capability::HoldsDocumentHtml);
        if (managerClass && managerClass->canMake()) {
            Ref<Object> manager = managerClass->make();
            if (auto* settings = dynamic_cast<DocumentHtmlSettings*>(manager.get())) {
                settings->setDocument(this);
                pageHtmlManager_ = manager;
            }
        }
    }
    return dynamic_cast<DocumentHtmlSettings*>(pageHtmlManager_.get());
}

// The pointers are borrowed: pageList_ holds the references, so the result is good only while
// those pages stay alive.
QList<GraphicViewVorlanDesign*> DocumentGravix::htmlPages() const
{
    QList<GraphicViewVorlanDesign*> pages;
    for (const Ref<GraphicViewGravix>& page : pageList_)
        pages.append(page.get());
    return pages;
}

// The user's default wins over the document's own directory, which is used only when the default
// is empty.
QString DocumentGravix::destinationDirectory() const
{
    const QString folder = VDGetDefaultStringValue(QStringLiteral("HTMLDestinationDirectory"));
    return folder.isEmpty() ? directory() : folder;
}

// Despite the name, gives the number after the highest one in use: graphics 7 and 12 give 13, and
// a document without graphics gives 1.
int DocumentGravix::highestNestedIdentifier() const
{
    int highest = 0;
    for (const Ref<GraphicViewGravix>& page : pageList_)
        for (const Ref<Graphic>& graphic : page->glist())
            highest = std::max(highest, largestIdentifierIn(graphic.get()));
    // The cap is applied before the addition, so a graphic carrying the largest int gives
    // 1073741825 instead of overflowing.
    return std::min(highest, MaxIdentifier) + 1;
}

// ---- Writing

bool DocumentGravix::coreSave(Archiver& coder)
{
    // Everything to be written is gathered before the first value is encoded. The order of the
    // values is the file format: readStream decodes them in the same sequence, so a value added or
    // moved here needs a matching change there and a new version number.
    const int current = currentPageIndex();
    DocumentHtmlSettings* html = pageHtmlManager();
    // A document without web settings still writes a null master, because the reader expects a
    // value in that place.
    const Ref<Object> master = html ? html->masterRecord() : Ref<Object>();
    const int counter = Graphic::currentGraphicIdentifier();
    QList<Ref<Object>> pages(pageList_.cbegin(), pageList_.cend());
    try {
        coder.encodeValues("i", FormatVersion);
        coder.encodeRootObject(printInfo_);
        coder.encodeRect(contentRect());
        coder.encodeValues("i", current);
        coder.encodeRootObject(makeRef<MutableArray>(std::move(pages)));
        coder.encodeValues("@", master);
        coder.encodeValues("i", counter);
        return true;
    } catch (const Exception& e) {
        // What was encoded up to the failure stays in the caller's archiver. saveDocument passes
        // none of it on to disk when this returns false.
        qWarning().noquote() << "Error saving" << ensureFilename() << ":" << e.reason();
        return false;
    }
}

bool DocumentGravix::saveDocument()
{
    const QString path = ensureFilename();
    // The whole archive is built in memory first, so an encoding error can't touch the file that
    // is already there.
    Archiver coder;
    DocumentFile::SaveResult result;
    // A failed encoding leaves result.ok at false and the error text empty; only the path is
    // filled in, so that the alert below can name the document.
    if (coreSave(coder))
        result = DocumentFile::save(path, coder.archiverData(), VDGetDefaultBoolValue(QStringLiteral("SaveBackUpFile")));
    else
        result.reportedPath = path;
    // Separate from the failure test below: when the backup can't be made but the document is
    // written, the user is told and the save still counts as successful.
    if (result.backupFailed)
        NSRunAlertPanel(localized("vorlanLib", "Save"), localized("Quillo", "Can't save backup file: %@").replace(QLatin1String("%@"), result.backupPath),
                        QString());
    if (!result.ok) {
        NSRunAlertPanel(localized("vorlanLib", "Save"),
                        withArguments(localized("Quillo", "Cannot save %@: %@"), {result.reportedPath, result.errorText}),
                        localized("vorlanLib", "OK"));
        // Clears the flag even if an earlier save had worked, because what is on disk is now not
        // the document as it stands.
        haveSavedDocument_ = false;
        return false;
    }
    haveSavedDocument_ = true;
    return true;
}

// ---- Reading

bool DocumentGravix::loadDocument(const QByteArray& data, NSRect* frame)
{
    return DocumentVorlanDesign::loadDocument(data, frame);
}

// Reads the stream into this document. If an Exception stops it halfway, the previous pages, page
// shown and print info come back and the result is false.
bool DocumentGravix::coreRead(Unarchiver& coder, NSRect* frame)
{
    NSRect scratch;
    const PageList previousPages = pageList_;
    const Ref<GraphicViewVorlanDesign> previousView = view_;
    const Ref<PrintInfo> previousPrintInfo = printInfo_;
    bool ok = true;
    try {
        // The caller may pass a null frame when it doesn't want the rectangle; readStream always
        // needs somewhere to write it.
        readStream(coder, frame ? frame : &scratch);
    } catch (const Exception& e) {
        qWarning().noquote() << "ERROR, DOC: Error" << e.reason() << "for reading in document:";
        // The members are put back directly rather than through setPageList, so updatePages()
        // doesn't run again on this path.
        pageList_ = previousPages;
        view_ = previousView;
        printInfo_ = previousPrintInfo;
        ok = false;
    }
    // The counter may be older than the graphics (or missing): numbers handed out from now on must
    // not repeat any graphic's, nested ones included.
    Graphic::updateCurrentGraphicIdentifier(highestNestedIdentifier());
    // The stream holds nothing about this setting, so a document that has been read starts as a
    // web document, just as a new one does in initThings.
    isHTML_ = true;
    return ok;
}

// Decodes what coreSave writes, and older layouts too. Version, print info and rectangle come
// first in each. Up to version 3 a single page follows; from 4 on, the current index and a page
// list; 5 adds older web settings; 6 and later add the master record and the identifier counter.
// Damage is raised as an exception, which coreRead handles.
void DocumentGravix::readStream(Unarchiver& coder, NSRect* frame)
{
    int version = 0;
    coder.decodeValues("i", &version);
    printInfo_ = readPrintInfo(coder);
    *frame = coder.decodeRect();
    contentRect_ = *frame;
    if (version <= 3) {
        Ref<GraphicViewGravix> page = coder.decodeObjectOfClass<GraphicViewGravix>();
        if (!page)
            coder.raiseDamaged(QStringLiteral("the document holds no page"));
        setPageList({page}, 0);
    } else {
        // The index precedes the list in the stream, so its range can be checked only once the
        // pages are known. Starting at -1 makes an index that was never filled in fail that check.
        int index = -1;
        coder.decodeValues("i", &index);
        const PageList pages = typedElementsOfList<GraphicViewGravix>(coder.decodeObject(), "page list");
        if (pages.isEmpty())
            coder.raiseDamaged(QStringLiteral("the document holds no page"));
        // Refused here, because setPageList would quietly show the first page instead.
        if (index < 0 || index >= pages.size())
            coder.raiseDamaged(QStringLiteral("the current page %1 is not one of the %2 pages").arg(index).arg(pages.size()));
        setPageList(pages, index);
        if (version == 5)
            readVFive(coder);
        if (version >= 6) {
            const Class* recordClass = GraphicCapabilities::classThat(Capability::HoldsPageHtml);
            // Where no class is registered for page settings, any Object is accepted, so the
            // stream can still be read past this value.
            Ref<Object> master = coder.decodeObjectExpecting(recordClass ? recordClass : &Object::staticClass());
            if (master)
                if (DocumentHtmlSettings* html = pageHtmlManager())
                    html->setMasterRecord(master);
            // Version 6 streams hold the counter too.
            if (!coder.isAtEnd()) {
                int counter = 0;
                coder.decodeValues("i", &counter);
                // Capped from above, so a damaged counter of 2000000000 counts as 1073741824.
                // coreRead follows up with a number above those of the graphics actually read.
                Graphic::updateCurrentGraphicIdentifier(std::min(counter, MaxIdentifier));
            }
        }
    }
    // Runs for every version, and only after setPageList, because it takes the size from view_.
    adjustPrintInfoToPage();
}

void DocumentGravix::readVFive(Unarchiver& coder)
{
    // Caught here and not left to coreRead, which would undo the whole read: older web settings
    // that can't be read cost only themselves. Nothing else is decoded after them in a version 5
    // stream, so stopping in the middle of them upsets no later value.
    try {
        std::uint8_t flag = 0;
        coder.decodeValues("C", &flag);
        // The byte tells whether settings follow. Without a manager they are left unread, which
        // does no harm as they are the last thing read.
        if (flag)
            if (DocumentHtmlSettings* html = pageHtmlManager())
                html->readVars(coder);
    } catch (const Exception& e) {
        qWarning().noquote() << "The older web settings of the document do not read:" << e.reason();
    }
}

// Gives the print info the page's size as paper size when it has none of its own; an existing
// entry is left alone. printInfo_ must already be set.
void DocumentGravix::adjustPrintInfoToPage()
{
    if (printInfo_->hasEntry(PrintInfo::PaperSizeKey) || !view_)
        return;
    const NSSize size = view_->frame().size;
    // A page 792 wide and 612 high becomes landscape. A square or upright page leaves the
    // orientation as it was.
    if (size.width > size.height)
        printInfo_->setOrientation(PrintInfo::Landscape);
    printInfo_->setPaperSize(size);
}

// Asks PrintJobScope and not this document, so the answer is the same whichever document is asked.
bool DocumentGravix::inPrint()
{
    return PrintJobScope::inPrint();
}

void DocumentGravix::printDocument(Object* sender)
{
    DocumentPrinting(*this).printDocument(sender);
}

bool DocumentGravix::printGuts(Object*, const QString& path)
{
    return DocumentPrinting(*this).printGuts(path);
}

bool DocumentGravix::printZoomed()
{
    return DocumentPrinting(*this).printZoomed();
}

Ref<Window> DocumentGravix::getVirtualWindow()
{
    return DocumentPrinting(*this).getVirtualWindow();
}

Ref<BogonView> DocumentGravix::getBogusIn(Window* window)
{
    return DocumentPrinting(*this).getBogusIn(window);
}

void DocumentGravix::changeLayout(Object*)
{
    DocumentPrinting(*this).changeLayout();
}

void DocumentGravix::doLayoutChanges(NSSize size, int units, float dy)
{
    DocumentPrinting(*this).doLayoutChanges(size, units, dy);
}

// Called from the constructor. "addPage", "duplicatePage" and "copyPage" have no case in
// validateMenuItem, so the base class decides whether they are enabled.
void DocumentGravix::registerPageCommands()
{
    addAction(QStringLiteral("nextPage"), [this](Object* s) { nextPage(s); });
    addAction(QStringLiteral("previousPage"), [this](Object* s) { previousPage(s); });
    addAction(QStringLiteral("addPage"), [this](Object* s) { addPage(s); });
    addAction(QStringLiteral("duplicatePage"), [this](Object* s) { duplicatePage(s); });
    addAction(QStringLiteral("removeCurrentPage"), [this](Object* s) { removeCurrentPage(s); });
    addAction(QStringLiteral("reorderPages"), [this](Object* s) { reorderPages(s); });
    addAction(QStringLiteral("animatePages"), [this](Object* s) { animatePages(s); });
    addAction(QStringLiteral("insertPageNum"), [this](Object* s) { insertPageNum(s); });
    addAction(QStringLiteral("copyPage"), [this](Object* s) { copyPage(s); });
    addAction(QStringLiteral("pastePage"), [this](Object* s) { pastePage(s); });
}

// ---- The page list and the page shown

int DocumentGravix::currentPageNumber() const
{
    // Counts from 1, unlike currentPageIndex(). During a web export the page being written counts,
    // not the one on screen, so the number comes from currentHTMLPage_.
    if (auto* app = dynamic_cast<AppGravix*>(NSApp); app && app->isExportingHTML())
        return currentHTMLPage_;
    return currentPageIndex() + 1;
}

// ---- Titles

QString DocumentGravix::titleForPage(int index) const
{
    // The index counts from 0 here. A page out of range or without a title gives a null string,
    // and firstUnique is not asked.
    if (index < 0 || index >= numberPages() || pageList_[index]->pageTitle().isEmpty())
        return QString();
    return firstUnique(pageList_[index]->pageTitle(), pageList_, index);
}

QStringList DocumentGravix::anchorsForPage(int n) const
{
    // Here n counts from 1, so page 1 is pageList_[0]. A number out of range gives an empty list.
    return n >= 1 && n <= numberPages() ? pageList_[n - 1]->anchors() : QStringList();
}

// The first repeat is number 2: "Home" with one hit becomes "Home-2".
QString DocumentGravix::stringForHits(const QString& title, int hits)
{
    return QStringLiteral("%1-%2").arg(title).arg(hits + 1);
}

QString DocumentGravix::firstUnique(const QString& title, const PageList& pages, int n)
{
    // Only the first n pages are compared, so the first page's title comes back as it is.
    if (n <= 0 || pages.isEmpty())
        return title;
    QString candidate = title;
    int hits = 0;
    const int last = std::min(n, int(pages.size()));
    for (int i = 0; i < last; ++i)
        if (pages[i]->pageTitle() == candidate)
            candidate = stringForHits(title, ++hits);
    return hits == 0 ? title : stringForHits(title, hits);
}

// The overload without an index leaves everything to DocumentPages; the one with an index assigns
// pageList_ and view_ itself.
void DocumentGravix::setPageList(const PageList& pages)
{
    DocumentPages(*this).setPageList(pages);
}

void DocumentGravix::updatePages()
{
    DocumentPages(*this).updatePages();
}

void DocumentGravix::setSelectedGraphicName(const QString& name)
{
    DocumentPages(*this).setSelectedGraphicName(name);
}

void DocumentGravix::fitWindowToPage(GraphicViewGravix* page)
{
    DocumentPages(*this).fitWindowToPage(page);
}

void DocumentGravix::goToPage(int n)
{
    DocumentPages(*this).goToPage(n);
}

void DocumentGravix::setCurrentPageNumber(int n)
{
    DocumentPages(*this).setCurrentPageNumber(n);
}

void DocumentGravix::nextPage(Object*)
{
    DocumentPages(*this).nextPage();
}

void DocumentGravix::previousPage(Object*)
{
    DocumentPages(*this).previousPage();
}

void DocumentGravix::addView(GraphicViewGravix* page, int index)
{
    DocumentPages(*this).addView(page, index);
}

void DocumentGravix::removeView(GraphicViewGravix* page, int index)
{
    DocumentPages(*this).removeView(page, index);
}

void DocumentGravix::tellPagesToDeselect()
{
    DocumentPages(*this).tellPagesToDeselect();
}

void DocumentGravix::addPage(Object*)
{
    DocumentPages(*this).addPage();
}

void DocumentGravix::addAPage(int index)
{
    DocumentPages(*this).addAPage(index);
}

void DocumentGravix::addPages(int count)
{
    DocumentPages(*this).addPages(count);
}

void DocumentGravix::duplicatePage(Object*)
{
    DocumentPages(*this).duplicatePage();
}

void DocumentGravix::duplicatePages(int count)
{
    DocumentPages(*this).duplicatePages(count);
}

void DocumentGravix::duplicateAPage(const QByteArray& archive, int index)
{
    DocumentPages(*this).duplicateAPage(archive, index);
}

void DocumentGravix::afterDuplication(GraphicViewGravix* page, int index)
{
    DocumentPages(*this).afterDuplication(page, index);
}

void DocumentGravix::reorderPages(Object*)
{
    DocumentPages(*this).reorderPages();
}

void DocumentGravix::removeCurrentPage(Object*)
{
    DocumentPages(*this).removeCurrentPage();
}

void DocumentGravix::copyPage(Object*)
{
    DocumentPages(*this).copyPage();
}

void DocumentGravix::pastePage(Object*)
{
    DocumentPages(*this).pastePage();
}

void DocumentGravix::animatePages(Object*)
{
    DocumentPages(*this).animatePages();
}

void DocumentGravix::animatePagesWithTime(int seconds)
{
    DocumentPages(*this).animatePagesWithTime(seconds);
}

void DocumentGravix::updateAnchorsFromOldPageList(const PageList& oldList)
{
    DocumentPages(*this).updateAnchorsFromOldPageList(oldList);
}

// Gives null for a null page. For any other, plain pointers to the graphics are collected for the
// search; the page's list keeps them alive during the call.
PageNumText* DocumentGravix::pageMarkerFor(const GraphicView* page) const
{
    if (!page)
        return nullptr;
    QList<Graphic*> graphics;
    for (const Ref<Graphic>& graphic : page->glist())
        graphics.append(graphic.get());
    return PageNumberMarkers::markerAmong(graphics);
}

// True as soon as one page is found without a marker, which is what enables "insertPageNum". With
// a marker on every page, or no pages, it is false.
bool DocumentGravix::canUsePageNumMarker() const
{
    for (const Ref<GraphicViewGravix>& page : pageList_)
        if (noPageMarkerIn(page.get()))
            return true;
    return false;
}

// Searches in page order, so with several markers the one on the earliest page is returned; null
// when no page has any.
PageNumText* DocumentGravix::firstPageMarker() const
{
    for (const Ref<GraphicViewGravix>& page : pageList_)
        if (PageNumText* marker = pageMarkerFor(page.get()))
            return marker;
    return nullptr;
}

// Outside a web export, gives the 1-based position of the page that holds the marker, or the
// current page's number if none does. The marker must not be null: pageMarkerFor gives null for a
// page without one, and the two would compare equal.
int DocumentGravix::pageNumberForMarker(const PageNumText* marker) const
{
    // During an export all markers show the page being written, so no search is made.
    if (auto* app = dynamic_cast<AppGravix*>(NSApp); app && app->isExportingHTML())
        return currentPageNumber();
    for (int i = 0; i < pageList_.size(); ++i)
        if (pageMarkerFor(pageList_[i].get()) == marker)
            return i + 1;
    return currentPageNumber();
}

void DocumentGravix::movePageNums(PageNumText* marker, NSPoint delta)
{
    PageNumberMarkers(*this).movePageNums(marker, delta);
}

void DocumentGravix::sizePageNums(PageNumText* marker, NSSize size)
{
    PageNumberMarkers(*this).sizePageNums(marker, size);
}

void DocumentGravix::changeFontPageNums(PageNumText* marker)
{
    PageNumberMarkers(*this).changeFontPageNums(marker);
}

void DocumentGravix::setColorPageNums(PageNumText* marker, const Ref<Color>& color)
{
    PageNumberMarkers(*this).setColorPageNums(marker, color);
}

void DocumentGravix::setAlignPageNums(PageNumText* marker, int alignment)
{
    PageNumberMarkers(*this).setAlignPageNums(marker, alignment);
}

void DocumentGravix::updatePageNumTexts()
{
    PageNumberMarkers(*this).updatePageNumTexts();
}

void DocumentGravix::updatePageNumTextsNow()
{
    PageNumberMarkers(*this).updatePageNumTextsNow();
}

void DocumentGravix::insertPageNum(Object*)
{
    PageNumberMarkers(*this).insertPageNum();
}

void DocumentGravix::addMarkersToNewPages()
{
    PageNumberMarkers(*this).addMarkersToNewPages();
}

NSSize DocumentGravix::getContentSize(GraphicViewVorlanDesign* page, View* scrollView) const
{
    // A missing page counts as size zero, which leaves the scrollers and the tool strip to decide
    // the result.
    NSSize size = scrollFrameSizeForContentSize(page ? page->frame().size : NSSize(), true, true);
    if (scrollView)
        size = withVisibleRulers(size);
    // The strip's height is left out only when a scroll view is given and the tools are hidden.
    // Without a scroll view it is always counted, and the rulers never are.
    if (!(scrollView && toolsHidden_))
        size.height += ToolBar::height();
    // The whole strip stays in reach, also while hidden, so that showing it again needs no wider window; a
    // page narrower than the strip sits in the middle of the grey.
    size.width = std::max(size.width, ToolBar::width());
    return size;
}

NSSize DocumentGravix::resetScrollersAndGetSize()
{
    return DocumentWindowTools(*this).resetScrollersAndGetSize();
}

void DocumentGravix::moveTools()
{
    DocumentWindowTools(*this).moveTools();
}

void DocumentGravix::windowDidBecomeKey(Window*)
{
    DocumentWindowTools(*this).windowDidBecomeKey();
}

void DocumentGravix::addToolsInWindow(Window* window, View* scrollView)
{
    DocumentWindowTools(*this).addToolsInWindow(window, scrollView);
}

void DocumentGravix::showTheTools(bool show)
{
    DocumentWindowTools(*this).showTheTools(show);
}

void DocumentGravix::showOrHideTools(Object*)
{
    DocumentWindowTools(*this).showOrHideTools();
}

void DocumentGravix::setCurrentGraphic(ToolMatrix* matrix)
{
    DocumentWindowTools(*this).setCurrentGraphic(matrix);
}

void DocumentGravix::selectEditTool(int tag)
{
    DocumentWindowTools(*this).selectEditTool(tag);
}

void DocumentGravix::updateUseCache(bool flag)
{
    DocumentWindowTools(*this).updateUseCache(flag);
}

void DocumentGravix::updateUnits(int units)
{
    DocumentWindowTools(*this).updateUnits(units);
}

// The application supplies the panel when it is an AppGravix; under any other application object
// the base class's panel is used.
SavePanelRequest DocumentGravix::saveAsPanel() const
{
    auto* app = dynamic_cast<AppGravix*>(NSApp);
    return app ? app->saveAsPanel() : DocumentVorlanDesign::saveAsPanel();
}

// The function returned captures nothing, so it doesn't depend on this document staying alive; the
// page and its graphics are passed in when it is called.
DocumentVorlanDesign::PageData DocumentGravix::dataForPS() const
{
    return [](GraphicView* page, const GraphicView::GraphicList& graphics) { return page->dataForPSUsingList(graphics); };
}

DocumentVorlanDesign::PageData DocumentGravix::dataForTIFF() const
{
    return [](GraphicView* page, const GraphicView::GraphicList& graphics) { return page->dataForTIFFUsingList(graphics); };
}

void DocumentGravix::saveTo(Object*)
{
    DocumentExport(*this).saveTo();
}

bool DocumentGravix::writeImageTo(const QString& path)
{
    return DocumentExport(*this).writeImageTo(path);
}

void DocumentGravix::saveImage(Object*)
{
    DocumentExport(*this).saveImage();
}

void DocumentGravix::saveFX(Object*)
{
    DocumentExport(*this).saveFX();
}

void DocumentGravix::loadLayerInspector(Object*)
{
    ApplicationPanels::shared().orderFrontLayerPanel(this);
}

void DocumentGravix::saveHTML(Object*)
{
    DocumentExport(*this).saveHTML();
}

void DocumentGravix::changeIsHTML(Object*)
{
    isHTML_ = !isHTML_;
    dirty();
    if (view_)
        view_->cleanUpDirt();
}

// Only changes what is shown: coreSave doesn't write showTables_, so the document isn't marked as
// changed.
void DocumentGravix::changeShowTables(Object*)
{
    clearEditor();
    showTables_ = !showTables_;
    if (view_)
        view_->cleanUpDirt();
}

void DocumentGravix::alignToTable(Object*)
{
    clearEditor();
    // The command is a hook that may not be installed, so it is tested before the call. This
    // method doesn't mark the document changed itself.
    if (isHTML_ && DocumentHtmlExport::pageCommands().alignToTable)
        DocumentHtmlExport::pageCommands().alignToTable(*this);
}

void DocumentGravix::inspectPageHTML(Object*)
{
    clearEditor();
    // Asking for a page's web settings turns the document into a web document, even when no
    // inspecting command is installed.
    isHTML_ = true;
    // The hook's result says whether the document is to be marked changed. The redraw below
    // happens either way.
    if (DocumentHtmlExport::pageCommands().inspectPageHTML && DocumentHtmlExport::pageCommands().inspectPageHTML(*this))
        dirty();
    if (view_)
        view_->cleanUpDirt();
}

void DocumentGravix::loadHTMLInspector(Object*)
{
    if (InspectorServices* inspector = ApplicationServices::shared().inspector()) inspector->loadHtmlInspector();
}

// Brings the page number texts up to date before the count is set to 1 for the first page to be
// exported.
void DocumentGravix::startHTMLProduction()
{
    updatePageNumTextsNow();
    setCurrentHTMLPageNumber(1);
}

bool DocumentGravix::saveRTForAscii(bool rich, const QString& path)
{
    return DocumentExport(*this).saveRTForAscii(rich, path);
}

QStringList DocumentGravix::openFileTypes()
{
    // Built on the first call and kept: the platform's image types followed by three more.
    static const QStringList types = PlatformImage::imageFileTypes()
                                     + QStringList{QStringLiteral("quilloImage"), QStringLiteral("ps"),
                                                   QStringLiteral("GXimage")};
    return types;
}

void DocumentGravix::openImage(Object*)
{
    DocumentImport(*this).openImage();
}

bool DocumentGravix::readImage(const QString& path)
{
    return DocumentImport(*this).readImage(path);
}

void DocumentGravix::import(Object*)
{
    DocumentImport(*this).import();
}

bool DocumentGravix::importFile(const QString& path, NSPoint point)
{
    return DocumentImport(*this).importFile(path, point);
}

void DocumentGravix::redrawAwaitedPictures()
{
    for (const Ref<DocumentVorlanDesign>& document : DocumentVorlanDesign::openDocuments()) {
        // A document of this class has all its pages redrawn, including those not on screen; for
        // any other document only its view is known here. The else belongs to this if, since the
        // loop between them has none of its own.
        if (auto* product = dynamic_cast<DocumentGravix*>(document.get()))
            for (const Ref<GraphicViewGravix>& page : product->pageList())
                page->redrawAwaitedPictures();
        else if (GraphicViewVorlanDesign* page = document->view())
            page->redrawAwaitedPictures();
    }
}
