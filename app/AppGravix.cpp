/*
 * Ties the application object to its documents, panels, menus and file openers. Commands arrive by
 * name through the actions registered at construction and mostly go on to the current document, a
 * panel or a service. Files are dispatched by extension to an opener, which shows a window already
 * open on the file, reads a document or places a picture. Walks over the documents remember window
 * numbers instead of pointers, since a step may close windows. Questions about cursors, export
 * flags, fonts and folders are answered from a few members, with fallbacks when there is no
 * document.
 */
#include "app/AppGravix.h"
#include "app/tools/ToolBar.h"
#include "graphics/Graphic.h"
#include "platform/appkit/images/PlatformImage.h"
#include "app/panels/Info.h"
#include "app/tools/AppCursor.h"
#include "app/AppDelegateQuillo.h"
#include "app/documents/ApplicationDocument.h"
#include "app/panels/ApplicationPanels.h"
#include "app/ConsoleServices.h"
#include "app/documents/DocumentFile.h"
#include "app/documents/DocumentGravix.h"
#include "app/panels/FindCommands.h"
#include "app/LaunchSequence.h"
#include "app/panels/PanelWindow.h"
#include "app/documents/PicturePlacement.h"
#include "app/preferences/PreferencesPanel.h"
#include "app/printing/PrintInfoStore.h"
#include "app/AnimatorServices.h"
#include "app/documents/DocumentHtmlExport.h"
#include "app/TracerServices.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/scrolling/RulerView.h"
#include "canvas/exchange/GravixImageFiles.h"
#include "graphics/ToolCursors.h"
#include "graphics/InspectorServices.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/menus/MenuLoader.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/foundation/FolderHelpers.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QtDebug>
#include <algorithm>
#include <cstdio>

QUILLO_DEFINE_ABSTRACT_CLASS(AppGravix, AppVorlanDesign)

AppGravix::AppGravix()
{
    // The services are set before the cursors, the delegate and the commands are made, so that
    // code reached from those already finds this object as the shared one.
    ApplicationServices::setShared(this);
    CanvasServices::setShared(this);
    // Cursors are images: they need the windowing side of Qt, which a program without windows lacks.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        RulerView::setGuideCursors(horizCursor()->cursor(), vertCursor()->cursor());
    installDelegate(std::make_unique<AppDelegateQuillo>(*this));
    registerCommands();
    registerDocumentOpeners();
}

void AppGravix::registerCommands()
{
    // The name on the left is what an action is looked up by and may differ from its method:
    // runDefaultsPanelFor runs runDefaultsPanel. The closures made from this table capture this,
    // so the actions must not run once the object is gone.
    const std::pair<const char*, void (AppGravix::*)(Object*)> commands[] = {
        {"saveAll", &AppGravix::saveAll},
        {"new", &AppGravix::newDocument},
        {"open", &AppGravix::open},
        {"orderFrontColorPicker", &AppGravix::orderFrontColorPicker},
        {"orderFrontInspectorPanel", &AppGravix::orderFrontInspectorPanel},
        {"orderFrontPatternPalette", &AppGravix::orderFrontPatternPalette},
        {"orderFrontPatternEditor", &AppGravix::orderFrontPatternEditor},
        {"orderFrontUserCodeWindow", &AppGravix::orderFrontUserCodeWindow},
        {"orderFrontHierarchyBrowser", &AppGravix::orderFrontHierarchyBrowser},
        {"orderFrontFontPanel", &AppGravix::orderFrontFontPanel},
        {"loadFX", &AppGravix::loadFX},
        {"autoTrace", &AppGravix::autoTrace},
        {"loadAnimator", &AppGravix::loadAnimator},
        {"info", &AppGravix::info},
        {"runDefaultsPanelFor", &AppGravix::runDefaultsPanel},
        {"showHelp", &AppGravix::showHelp},
        {"resetDefaults", &AppGravix::resetDefaults},
        {"select", &AppGravix::select},
        {"freeUndoBuffers", &AppGravix::freeUndoBuffers},
    };
    for (const auto& command : commands)
        addAction(QString::fromLatin1(command.first),
                  [this, method = command.second](Object* sender) { (this->*method)(sender); });
    // One handler serves all find commands and gets the command's own name, so a name added to
    // FindCommands::names() is registered without a change here.
    for (const QString& command : FindCommands::names())
        addAction(command, [command](Object* sender) { FindCommands::perform(command, sender); });
    // A text view being edited takes these first; without one there is no selection to use or show.
    for (const char* command : {"enterSelection", "jumpToSelection"})
        addAction(QString::fromLatin1(command), [](Object*) { Application::beep(); });
    // These stay out of the table because their methods return a reference instead of void, or
    // belong to htmlDocuments_; the returned reference is dropped.
    addAction(QStringLiteral("newOrTemplate"), [this](Object* sender) { newOrTemplate(sender); });
    addAction(QStringLiteral("autoLoadEffects"), [this](Object* sender) { autoLoadEffects(sender); });
    addAction(QStringLiteral("newHTML"), [this](Object*) { htmlDocuments_.newHTML(); });
    addAction(QStringLiteral("HTMLHelp"), [this](Object*) { htmlDocuments_.HTMLHelp(); });
    addAction(QStringLiteral("HTMLSample"), [this](Object*) { htmlDocuments_.HTMLSample(); });
    addAction(QStringLiteral("runHtmlPreferences"), [](Object*) {
        if (DocumentHtmlExport::pageCommands().runHtmlPreferences) DocumentHtmlExport::pageCommands().runHtmlPreferences();
    });
}

AppGravix::~AppGravix()
{
    // Clears a registration only while it still names this object, so that another one installed
    // in the meantime keeps its place.
    if (&ApplicationServices::shared() == this) ApplicationServices::setShared(nullptr);
    if (&CanvasServices::shared() == this) CanvasServices::setShared(nullptr);
}

// Documents.

Window* AppGravix::topDocument()
{
    // The main window wins if it holds a document, then the last of the document windows, then a
    // new document. The result can still be null when no window could be made, so test it before
    // use.
    if (documentInWindow(mainWindow())) return mainWindow();
    std::vector<Window*> windows = documentWindows();
    if (!windows.empty()) return windows.back();
    return newDocument();
}

Window* AppGravix::newDocument()
{
    // A maker that has been set replaces the whole normal path, the showing of the window
    // included.
    if (newDocumentMaker_) return newDocumentMaker_();
    auto document = DocumentGravix::newDocument();
    Window* window = document ? document->window() : nullptr;
    if (window && !window->isVisible()) window->makeKeyAndOrderFront();
    return window;
}

bool AppGravix::mainWindowEditing() const
{
    ApplicationDocument* document = currentDocument();
    return document && document->isEditingText();
}

View* AppGravix::mainPageView() const
{
    // Only a DocumentVorlanDesign has a page view; for another kind of document, or for none, the
    // cast gives null.
    auto* document = dynamic_cast<DocumentVorlanDesign*>(currentDocument());
    return document ? document->view() : nullptr;
}

bool AppGravix::mainPageIsCacheingSelection() const
{
    auto* page = dynamic_cast<GraphicView*>(mainPageView());
    return page && page->isCacheingSelection();
}

void AppGravix::forEachDocumentFromTheLast(const std::function<void(ApplicationDocument*)>& action)
{
    // The list is fixed before the first action runs, so windows opened on the way are not
    // visited. Each number is looked up again just before its turn, and one that no longer leads
    // to a document is skipped. Windows numbered 4, 7 and 9 in the list are visited as 9, 7, 4.
    std::vector<int> numbers;
    for (Window* window : documentWindows()) numbers.push_back(window->windowNumber());
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
        if (ApplicationDocument* document = documentInWindow(Window::windowWithNumber(*it))) action(document);
}

void AppGravix::saveAll(Object*)
{
    forEachDocumentFromTheLast([](ApplicationDocument* document) { document->save(); });
}

void AppGravix::updateUnits(int units)
{
    forEachDocumentFromTheLast([units](ApplicationDocument* document) { document->updateUnits(units); });
}

void AppGravix::updateUseCache(bool flag)
{
    forEachDocumentFromTheLast([flag](ApplicationDocument* document) { document->updateUseCache(flag); });
}

bool AppGravix::anyDirtyDocs() const
{
    std::vector<Window*> windows = documentWindows();
    // The document is used without a test, so documentWindows() must list only windows for which
    // documentInWindow() finds one. The search stops at the first document that needs the
    // question.
    return std::any_of(windows.begin(), windows.end(),
                       [](Window* window) { return documentInWindow(window)->needsSaveQuestion(); });
}

// Launch.

AppDelegateQuillo* AppGravix::quilloDelegate() const
{
    // The cast is unchecked: it holds because the constructor installs an AppDelegateQuillo, and a
    // delegate of another type must not take its place.
    return static_cast<AppDelegateQuillo*>(appDelegate());
}

void AppGravix::applicationDidFinishLaunching()
{
    AppDelegateQuillo* delegate = quilloDelegate();
    // The delegate sets its double-click flag before it starts the launch, so the value is already
    // right here. Files named on the command line take the same route and set it too.
    LaunchSequence launch(*this, panels(), delegate && delegate->startedByDoubleClick());
    launch.run();
}

void AppGravix::finalInit(Object* sender)
{
    // A call with a null sender makes no document, even while the untitled one is still wanted.
    if (needsUntitledDocument_ && sender) newDocument();
}

void AppGravix::orderFrontColorPicker(Object*)
{
    panels().orderFrontColorPanel(VDGetDefaultBoolValue(QStringLiteral("AllowAlpha")));
}

// Opening files.

void AppGravix::registerDocumentOpeners()
{
    fileOpeners_.setOpener(QString::fromLatin1(DocumentFile::Extension),
                           [this](const QString& path) { return openProductDocument(path); });
    fileOpeners_.setOpener(QStringLiteral("gravix"), [this](const QString& path) { return openEarlierProductDocument(path); });
    // Documents are folders: the panels show them as files.
    Presenter::setDocumentPackageTypes({QString::fromLatin1(DocumentFile::Extension), QStringLiteral("gravix")});
    fileOpeners_.setOpener(QStringLiteral("quilloImage"), [this](const QString& path) { return readImageFromFileIntoNew(path); });
    fileOpeners_.setOpener(QStringLiteral("GXimage"), [this](const QString& path) { return readOldImageFromFileIntoNew(path); });
    // Picture types come from the platform, with ps added by hand, so a type that the platform
    // lists later becomes openable without a change here.
    for (const QString& type : PlatformImage::imageFileTypes() + QStringList{QStringLiteral("ps")})
        fileOpeners_.setOpener(type, [this](const QString& path) { return placeImageFromFile(path); });
}

Ref<Object> AppGravix::readImageFromFileIntoNew(const QString& path)
{
    // The graphics go into the current page of the top document; a new document is made only when
    // none is open. A missing window, document or page ends in the same alert as a file that does
    // not load.
    Window* window = topDocument();
    auto* document = window ? dynamic_cast<DocumentGravix*>(window->delegate()) : nullptr;
    GraphicView* page = document ? document->currentPage() : nullptr;
    if (!page || !GraphicView::loadQuilloListFromFile(path, page)) {
        NSRunAlertPanel(localized("vorlanLib", "Open"), localized("vorlanLib", "Can't open file."), localized("vorlanLib", "OK"));
        return nullptr;
    }
    return Ref<Object>(document);
}

Ref<Object> AppGravix::readOldImageFromFileIntoNew(const QString& path)
{
    Window* window = topDocument();
    auto* document = window ? dynamic_cast<DocumentGravix*>(window->delegate()) : nullptr;
    GraphicView* page = document ? document->currentPage() : nullptr;
    // Without a page the file is not read at all: the graphic stays empty, and the one test below
    // covers both cases.
    Ref<Graphic> graphic = page ? GravixImageFiles::graphicForGravixImageFile(path, NSMakePoint(50, 50)) : Ref<Graphic>();
    if (!graphic) {
        NSRunAlertPanel(localized("vorlanLib", "Open"), localized("vorlanLib", "Can't open file."), localized("vorlanLib", "OK"));
        return nullptr;
    }
    // A graphic exists only if the page was found, and the page only if the window and document
    // were, so none of them needs another test from here on.
    page->insertGraphicWithDeselectOthers(graphic.get());
    window->makeKeyAndOrderFront();
    return Ref<Object>(document);
}

Ref<Object> AppGravix::documentFromFile(const QString& path)
{
    // The extension alone decides: a path ending in .gravix goes to openEarlierProductDocument().
    // A null result means that nothing was opened. The alert for an unknown kind is shown here,
    // while other failures are left to the opener to report.
    const FileOpeners::Opener* opener = fileOpeners_.openerFor(FileOpeners::extensionOf(path));
    if (!opener) {
        refuseUnknownKind(path);
        return nullptr;
    }
    return (*opener)(path);
}

void AppGravix::refuseUnknownKind(const QString& path)
{
    NSRunAlertPanel(localized("vorlanLib", "Open"),
                    localized("Quillo", "%1 is not a kind of file Quillo can open.").arg(QFileInfo(path).fileName()),
                    localized("vorlanLib", "OK"));
}

bool AppGravix::applicationOpenFile(const QString& path)
{
    // Too large, a pipe or a device is as unreadable as a missing file, and is said so before any read.
    bool readable = DocumentFile::canRead(DocumentFile::locateForOpening(path).archivePath);
    // The alert for an unreadable file is kept to known extensions. An unknown kind falls through
    // to documentFromFile(), whose own alert says so, and the user sees one message instead of
    // two.
    if (!readable && fileOpeners_.openerFor(FileOpeners::extensionOf(path))) {
        NSRunAlertPanel(localized("vorlanLib", "Open"), localized("Quillo", "Can't open %1: the file is missing or cannot be read.").arg(path),
                        localized("vorlanLib", "OK"));
        return false;
    }
    return bool(documentFromFile(path));
}

Ref<Object> AppGravix::openProductDocument(const QString& path)
{
    QString trimmed = withoutTrailingSlashes(path);
    QFileInfo info(trimmed);
    // A document is a folder, so the path may name the archive inside it; info.path() then gives
    // the folder, which is what has to be opened.
    if (info.fileName() == QString::fromLatin1(DocumentFile::ArchiveName)) return openDocument(info.path());
    return openDocument(trimmed);
}

Ref<Object> AppGravix::openDocument(const QString& path, bool show)
{
    // Slashes go first, or the extension would not be found at the end. A name with another ending
    // or none gets the product's extension added, not exchanged: Plan.v2 keeps its v2 and the
    // extension follows it.
    QString full = withoutTrailingSlashes(path);
    if (FileOpeners::extensionOf(full) != QString::fromLatin1(DocumentFile::Extension))
        full += QLatin1Char('.') + QString::fromLatin1(DocumentFile::Extension);
    QFileInfo info(full);
    // A missing document gives null without an alert, so the caller has to say something if the
    // user should know.
    if (!info.exists()) return nullptr;
    return openFile(info.path(), info.fileName(), show);
}

Ref<Object> AppGravix::openFile(const QString& folder, const QString& name, bool show)
{
    if (name.isEmpty()) return nullptr;
    // An empty folder name stands for the current folder. For a directory, isExecutable() asks
    // whether it may be entered, without which no file in it could be reached.
    QFileInfo place(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (!place.isDir() || !place.isExecutable()) {
        NSRunAlertPanel(localized("vorlanLib", "Open"), localized("vorlanLib", "Invalid path: %@").replace(QStringLiteral("%@"), folder),
                        localized("vorlanLib", "OK"));
        return nullptr;
    }
    // The path is made absolute and freed of dots, so that a/../b and b name the same file when
    // the open windows are searched below. Symbolic links are not resolved.
    QString full = QDir::cleanPath(QDir(place.absoluteFilePath()).filePath(name));
    // The program's own documents (samples, tutorials, the manual) open as copies of their own, so
    // that no save writes into the program's folder.
    if (Resources::holds(full)) return cloneFile(full);
    // This comes after the test for the program's own documents, so each opening of one of those
    // gives a fresh copy instead of the window of an earlier copy. The show flag matters only
    // here; newFromFile() is not told of it.
    if (Window* open = documentWindowForPath(full)) return showOpenDocument(open, show);
    return Ref<Object>(DocumentGravix::newFromFile(full));
}

// A document of the earlier product is named after its file without the extension; when that document
// is open already it comes to the front.
Ref<Object> AppGravix::openEarlierProductDocument(const QString& path)
{
    QString file = withoutTrailingSlashes(path);
    // The extra 1 takes away the dot: /art/Logo.gravix has 16 characters, and 16 - 6 - 1 = 9
    // leaves /art/Logo. The open windows are searched by this shorter name, while the file is read
    // under its full one.
    QString name = file.left(file.size() - FileOpeners::extensionOf(file).size() - 1);
    if (Window* open = documentWindowForPath(name)) return showOpenDocument(open, true);
    Ref<DocumentGravix> document = DocumentGravix::newFromV1File(file, name);
    if (document && document->window() && !document->window()->isVisible()) document->window()->makeKeyAndOrderFront();
    return Ref<Object>(document);
}

Ref<Object> AppGravix::showOpenDocument(Window* window, bool show)
{
    // The window comes to the front either way; the flag decides whether it also becomes the key
    // window and takes the keyboard.
    if (show)
        window->makeKeyAndOrderFront();
    else
        window->orderFront();
    // The delegate is cast across to Object. If it is not one, the reference is empty, which
    // callers read as a file that did not open.
    return Ref<Object>(dynamic_cast<Object*>(window->delegate()));
}

void AppGravix::open(Object*)
{
    OpenPanelRequest request;
    request.title = localized("vorlanLib", "Open");
    request.allowsMultipleSelection = true;
    request.allowedFileTypes = OpenPanelTypes;
    // The panel is kept between uses: it stays in its folder unless another is given.
    QString folder = currentDocument() ? currentDocument()->directory() : QString();
    // On the first use DefaultSavePath, if set, wins over the folder of the current document.
    // Later uses start from the document's folder, and openPanelDirectory() serves when neither
    // gives one.
    if (!openPanelUsed_) {
        QString savePath = VDGetDefaultStringValue(QStringLiteral("DefaultSavePath"));
        if (!savePath.isEmpty()) folder = savePath;
    }
    request.directory = folder.isEmpty() ? openPanelDirectory() : folder;
    // Set before the panel runs, so a first use that the user cancels counts as well.
    openPanelUsed_ = true;
    PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    if (!answer.ok) return;
    // A file that does not open is passed over and the rest still get their turn. Only an opened
    // one changes the panel's folder, so after several the last one opened decides where the panel
    // starts.
    for (const QString& chosen : answer.paths) {
        QFileInfo info(chosen);
        if (!documentFromFile(QDir(info.path()).filePath(info.fileName()))) continue;
        setHaveOpenedDocument(true);
        setOpenPanelDirectory(info.path());
    }
}

Ref<Object> AppGravix::cloneFile(const QString& path)
{
    Ref<DocumentGravix> document = DocumentGravix::newFromFile(path);
    if (!document) return nullptr;
    // From here the document is cut loose from its source: it counts as never saved, and it keeps
    // the file's name but gets an empty directory. openFile() relies on this for the program's own
    // documents.
    document->noLongerHaveSaved();
    document->setNameAndDirectory(QFileInfo(withoutTrailingSlashes(path)).fileName(), QString());
    return Ref<Object>(document);
}

Ref<Object> AppGravix::openTutorial(const QString& name)
{
    QString tutorial = Resources::pathFor(QStringLiteral("Tutorials/") + name);
    // A tutorial name without a resource gives null and no alert.
    return tutorial.isEmpty() ? nullptr : cloneFile(tutorial);
}

// Walks over every document.

void AppGravix::redrawWindows()
{
    // The loading flag and the load zoom belong to the whole application and are borrowed for the
    // walk; each page sets its own zoom before it is redrawn. A return inside the lambda ends only
    // that document's turn, so the reset below still follows.
    setIsLoadingDocument(true);
    forEachDocumentFromTheLast([this](ApplicationDocument* document) {
        auto framework = dynamic_cast<DocumentVorlanDesign*>(document);
        GraphicViewVorlanDesign* page = framework ? framework->view() : nullptr;
        if (!page) return;
        setLoadZoom(page->zoom());
        page->tellAllGraphicsToRedisplay();
        page->cleanUpDirt();
    });
    // Both go back to fixed values, not to what they were before, so a call from within a load
    // would end that state too.
    setLoadZoom(1);
    setIsLoadingDocument(false);
}

bool AppGravix::okToDeletePatternNamed(const QString& name)
{
    bool ok = true;
    setIsLoadingDocument(true);
    forEachDocumentFromTheLast([&](ApplicationDocument* document) {
        auto framework = dynamic_cast<DocumentVorlanDesign*>(document);
        // The walk cannot be broken off, so after the first refusal the remaining documents are
        // passed over here and ok stays false. With no documents open the answer is true.
        if (!ok || !framework || !framework->view()) return;
        setLoadZoom(framework->view()->zoom());
        ok = framework->view()->okToDeletePatternNamed(name);
    });
    setLoadZoom(1);
    setIsLoadingDocument(false);
    return ok;
}

bool AppGravix::canUndo() const
{
    std::vector<Window*> windows = documentWindows();
    // One document that can undo is enough, which fits the command it enables: freeUndoBuffers()
    // clears the buffers of all of them, not just the current one.
    return std::any_of(windows.begin(), windows.end(), [](Window* window) {
        auto document = dynamic_cast<DocumentVorlanDesign*>(documentInWindow(window));
        return document && document->canUndo();
    });
}

void AppGravix::freeUndoBuffers(Object*)
{
    forEachDocumentFromTheLast([](ApplicationDocument* document) {
        if (auto framework = dynamic_cast<DocumentVorlanDesign*>(document)) framework->reset();
    });
}

bool AppGravix::loadMainMenu()
{
    MenuLoader::Result loaded = MenuLoader::fromResource(QStringLiteral("interface/MainMenu.json"));
    // On failure the menus already in place stay as they are, and the reason goes to the log.
    if (!loaded.menu) {
        qWarning("%s", qPrintable(loaded.error));
        return false;
    }
    setMainMenu(loaded.menu);
    setWindowsMenu(loaded.windowsMenu);
    folderMenus_.connect(loaded.menu.get());
    return true;
}

bool AppGravix::validateMenuItem(MenuItem* item)
{
    // This overload adapts the platform's item for ChangeManager. The type of seen selects the
    // const overload below, which holds the actual rules, so the call does not come back here.
    return ChangeManager::validateThrough(item, [this](ChangeManager::MenuItem& seen) { return validateMenuItem(seen); });
}

bool AppGravix::validateMenuItem(ChangeManager::MenuItem& item) const
{
    // Printing needs a page with something on it; a document without a view counts as nothing to
    // print.
    if (item.action == QLatin1String("doPrint")) {
        auto document = dynamic_cast<DocumentVorlanDesign*>(currentDocument());
        item.enabled = document && document->view() && !document->view()->isEmpty();
    } else if (item.action == QLatin1String("freeUndoBuffers")) {
        item.enabled = canUndo();
    } else if (item.action == QLatin1String("saveAll")) {
        item.enabled = layoutCount() > 0;
    } else {
        // A command not named above counts as available, so a new one that depends on the state of
        // the documents needs a branch of its own.
        item.enabled = true;
    }
    return item.enabled;
}

// Panels and commands of other subsystems.

ApplicationPanels& AppGravix::panels() const
{
    return ApplicationPanels::shared();
}

InspectorServices* AppGravix::gravixController()
{
    // The inspector is made on first demand and stored, so later calls get the same one. If none
    // could be made nothing is stored, and the next call tries again.
    if (!AppVorlanDesign::inspector()) {
        float fraction = 0;
        if (InspectorServices* made = panels().makeInspector(nullptr, fraction)) setInspector(made);
    }
    return AppVorlanDesign::inspector();
}

void AppGravix::orderFrontInspectorPanel(Object*)
{
    if (InspectorServices* controller = gravixController()) controller->makeKeyAndOrderFront();
}

void AppGravix::resetDefaults(Object*)
{
    // The inspector does the resetting, so this command makes it first if it has not been used
    // yet.
    if (InspectorServices* controller = gravixController()) controller->resetDefaultsAndDisplay(true);
}

void AppGravix::orderFrontPatternPalette(Object*) { panels().orderFrontPatternPalette(); }
// The editor gets the top document, so with nothing open this command creates one. The hierarchy
// browser below gets the current document, which may be null.
void AppGravix::orderFrontPatternEditor(Object*) { panels().orderFrontPatternEditor(topDocument()); }
void AppGravix::orderFrontUserCodeWindow(Object* sender) { ConsoleServices::shared().createWindow(sender); }
void AppGravix::orderFrontHierarchyBrowser(Object*) { panels().orderFrontHierarchyBrowser(currentDocument()); }
// The first time, the panel starts at the program's default font, or at the font of the selection or of
// the text being typed.
void AppGravix::orderFrontFontPanel(Object*)
{
    // The order below settles which font wins: the text being edited is asked last and overrides
    // the selection on the page, which overrides the default. Later uses skip all this and keep
    // the font that the manager has by then.
    if (!fontPanelShown_) {
        fontPanelShown_ = true;
        FontManager::shared().setSelectedFont(Font::fontWithName(defaultFontName(), defaultFontSize()), false);
        if (auto* page = dynamic_cast<GraphicView*>(mainPageView()))
            page->updateFontManager();
        if (auto* editor = dynamic_cast<TextView*>(keyWindow() ? keyWindow()->firstResponder() : nullptr))
            editor->showFontInFontPanel();
    }
    // The default is worded as a refusal and is turned round here: DontFloatPanels false passes
    // true.
    panels().orderFrontFontPanel(!VDGetDefaultBoolValue(QStringLiteral("DontFloatPanels")));
}
void AppGravix::loadFX(Object*) { panels().loadEffectsPanel(); }
Object* AppGravix::tools() const { return panels().toolsPalette(); }
void AppGravix::autoTrace(Object* sender) { TracerServices::shared().autoTrace(sender); }

void AppGravix::loadAnimator(Object* sender)
{
    if (AnimatorServices::shared().orderFrontAnimator(sender)) return;
    std::fputs("Couldn't load Animator!\n", stderr);
    beep();
}
// The information panel, made on first use and kept for the run.
void AppGravix::info(Object*)
{
    // The reference sits behind a pointer that is not deleted, so no destructor runs for the panel
    // among the static objects at exit.
    static auto* panel = new Ref<Info>();
    // If make() gives nothing, the reference stays empty and the next call tries again.
    if (!*panel)
        *panel = Info::make();
    if (*panel)
        (*panel)->showPanel();
}
void AppGravix::runDefaultsPanel(Object*) { PreferencesPanel::shared().showPanel(); }

void AppGravix::showHelp(Object*)
{
    NSRunAlertPanel(localized("Quillo", "Help"),
                    localized("Quillo", "Refer to the Online Manual available under Help->Manual for detailed help. You can also "
                            "Help-click objects for balloon help."),
                    localized("Quillo", "OK"));
}

void AppGravix::select(Object* sender)
{
    Window* main = mainWindow();
    // The console services get the first chance, through the main window's delegate. If they do
    // not take the command, or there is no main window, the document falls back to its arrow tool.
    if (main && ConsoleServices::shared().doFindSelection(main->delegate(), sender)) return;
    graphicNotValid();
}

// Tools and cursors.

const Class* AppGravix::currentGraphic() const
{
    ApplicationDocument* document = currentDocument();
    return document ? document->currentGraphic() : nullptr;
}

Ref<Object> AppGravix::toolCursor() const
{
    ApplicationDocument* document = currentDocument();
    Ref<Object> cursor = document ? document->currentToolCursor() : Ref<Object>();
    // The document's own cursor comes first; the class of the current graphic supplies one only
    // when the document has none. Without a document the result is empty, because currentGraphic()
    // asks the document as well.
    if (!cursor && currentGraphic())
        cursor = ToolCursors::cursorFor(currentGraphic());
    return cursor;
}

Ref<AppCursor> AppGravix::cursor() const
{
    // A pushed cursor beats everything else. While text is edited, the I-beam replaces an arrow or
    // a missing tool cursor, but a tool with a different cursor keeps it. The arrow is the last
    // resort.
    if (cursorPushed() != CursorNotPushed) return AppVorlanDesign::cursor();
    Ref<AppCursor> tool = refCast<AppCursor>(toolCursor());
    if (mainWindowEditing() && (!tool || tool->kind() == AppCursor::Arrow)) return AppCursor::shared(AppCursor::IBeam);
    return tool ? tool : arrowCursor();
}

void AppGravix::setCurrentGraphic(const Class* graphic)
{
    AppVorlanDesign::setCurrentGraphic(graphic);
    // A null class leaves no drawing tool current, so the document returns to its arrow tool;
    // endEditMode() works through this.
    if (!graphic) graphicNotValid();
}

float AppGravix::printScalingFactor() const
{
    Window* main = mainWindow();
    // The main window's own delegate is asked, not currentDocument(). Without a document or its
    // print info the factor is 1, which leaves the size unchanged.
    auto* document = main ? dynamic_cast<DocumentVorlanDesign*>(main->delegate()) : nullptr;
    return document && document->printInfo() ? document->printInfo()->scalingFactor() : 1;
}

void AppGravix::startEditMode(int typeOfGraphic)
{
    // Zero chooses the paraText tool, and any other value, negative ones included, the metaText
    // tool.
    if (typeOfGraphic)
        editMetaText(this);
    else
        editParaText(this);
}

void AppGravix::endEditMode()
{
    setCurrentGraphic(nullptr);
}

void AppGravix::editParaText(Object*)
{
    if (ApplicationDocument* document = currentDocument())
        document->selectEditTool(ToolBar::paraTextTag);
}

void AppGravix::editMetaText(Object*)
{
    if (ApplicationDocument* document = currentDocument())
        document->selectEditTool(ToolBar::metaTextTag);
}

void AppGravix::graphicNotValid()
{
    if (ApplicationDocument* document = currentDocument()) document->selectArrowTool();
}

// Export flags.

bool AppGravix::wantsAlpha() const
{
    // During a GIF or JPEG export the export's own flag decides. The HTML flag alone does not
    // count here, although it does in bitDepth().
    if (makingGIF_ || makingJPEG_) return wantsAlphaFlag_;
    return AppVorlanDesign::wantsAlpha();
}

int AppGravix::bitDepth() const
{
    // Any one of the three exports is enough to fix the answer, whatever the base class would say.
    if (makingGIF_ || makingJPEG_ || exportingHTML_) return 520;
    return AppVorlanDesign::bitDepth();
}

// Fonts.

QString AppGravix::defaultFontName() const
{
    // A negative size marks name and size as not read yet. Both are read in one go and kept, so a
    // change of these defaults is not noticed while a size of zero or more is held.
    if (defaultFontSize_ < 0) {
        defaultFontSize_ = VDGetDefaultFloatValue(QStringLiteral("SuperTextFontSize"));
        defaultFontName_ = VDGetDefaultStringValue(QStringLiteral("SuperTextFontName"));
        if (defaultFontName_.isEmpty()) defaultFontName_ = UserFontName;
    }
    return defaultFontName_;
}

float AppGravix::defaultFontSize() const
{
    // Called for its effect, not its result: it fills defaultFontSize_ if that has not been read
    // yet.
    defaultFontName();
    return defaultFontSize_;
}

// Folders.

QString AppGravix::imageDirectory() const
{
    QString library = libraryDirectory();
    if (library.isEmpty()) return {};
    QString art = QDir(library).filePath(QStringLiteral("QuilloImages"));
    // An empty result stands for both cases: no library folder, or an art folder that
    // directoryOK() turns down.
    return directoryOK(art) ? art : QString();
}

QString AppGravix::localDirectory() const
{
    QString group = VDGetDefaultStringValue(QStringLiteral("GroupArtDirectory"));
    // The group's folder counts only while it exists; the path given in its place is not checked.
    if (!group.isEmpty() && QFileInfo::exists(group)) return group;
    return QDir(localLibrary()).filePath(QStringLiteral("Quillo/QuilloImages"));
}

QString AppGravix::makeTemplateFolder(const QStringList& folders, mode_t mode)
{
    // List the folders from the outermost inwards, since each lies in the one before. A failure is
    // only logged and the last path is returned all the same. The list must not be empty, because
    // last() needs an element.
    for (const QString& folder : folders)
        if (!directoryOK(folder, mode)) qWarning("Couldn't create %s", qPrintable(folder));
    return folders.last();
}

QString AppGravix::templateDirectory(bool local)
{
    // A reference to the member for the wanted kind, so that assigning to kept below also stores
    // the path for later calls.
    QString& kept = local ? localTemplates_ : userTemplates_;
    if (!kept.isEmpty()) return kept;
    if (local) {
        QString site = localLibrary();
        QString product = QDir(site).filePath(ProgramName);
        // For a site folder S and a product folder P the list is S, S/P, S/P/Templates, so a
        // missing parent gets its turn before its child.
        kept = makeTemplateFolder({site, product, QDir(product).filePath(QStringLiteral("Templates"))}, SharedFolderMode);
    } else {
        QString library = libraryDirectory();
        // Nothing is stored in this case, so a library folder that turns up later is still found.
        if (library.isEmpty()) return {};
        kept = makeTemplateFolder({QDir(library).filePath(QStringLiteral("Templates"))}, PrivateFolderMode);
    }
    return kept;
}

QString AppGravix::printInfoPath() const
{
    QString library = libraryDirectory();
    // An empty path travels on to PrintInfoStore, both for reading and for writing, which has to
    // cope with it.
    return library.isEmpty() ? QString() : QDir(library).filePath(QStringLiteral("OS_PrintInfo"));
}

Ref<PrintInfo> AppGravix::defaultPrintInfo() const
{
    return PrintInfoStore::readOrMakeDefault(printInfoPath());
}

std::function<void()> AppGravix::exportFlagsRestorer()
{
    // The four flags are copied now, and running the returned function puts these copies back.
    // Take it before changing the flags: taken while makingGIF_ is false and run after it became
    // true, it makes it false again. It captures this, so it must run while the application object
    // lives.
    return [this, gif = makingGIF_, alpha = wantsAlphaFlag_, jpeg = makingJPEG_, html = exportingHTML_] {
        makingGIF_ = gif;
        wantsAlphaFlag_ = alpha;
        makingJPEG_ = jpeg;
        exportingHTML_ = html;
    };
}

bool AppGravix::saveDefaultPrintInfo()
{
    return saveDefaultPrintInfo(PrintInfo::sharedPrintInfo().get());
}

bool AppGravix::saveDefaultPrintInfo(const PrintInfo* printInfo)
{
    QString path = printInfoPath();
    // A failure is told to the user here, so callers have only the result to act on.
    if (PrintInfoStore::write(printInfo, path)) return true;
    NSRunAlertPanel(localized("vorlanLib", "Save Page Layout"), localized("vorlanLib", "Can't save file."), localized("vorlanLib", "OK"));
    return false;
}

// Quitting.

bool AppGravix::cleanUpWorld()
{
    if (anyDirtyDocs()) {
        int answer = NSRunAlertPanel(localized("vorlanLib", "Quit"), localized("vorlanLib", "There are unsaved documents"),
                                     localized("vorlanLib", "Review Unsaved"), localized("vorlanLib", "Quit Anyway"), localized("vorlanLib", "Cancel"));
        // The third button cancels the quit. The first starts the review, where one document that
        // refuses to close cancels it too. Quit Anyway passes both tests and goes straight on to
        // the base class's clean-up.
        if (answer == NSAlertOtherReturn) return false;
        if (answer == NSAlertDefaultReturn && !reviewUnsavedDocuments()) return false;
    }
    return AppVorlanDesign::cleanUpWorld();
}

// Asks each window's delegate, last window first, whether its window may close, and closes it when it
// may and is still open. Windows are looked up by number at each step: closing one may free another.
bool AppGravix::reviewUnsavedDocuments()
{
    // The numbers come from windows(), not documentWindows(), so a window with a delegate but no
    // document is asked as well.
    std::vector<int> numbers;
    for (Window* window : windows()) numbers.push_back(window->windowNumber());
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        Window* window = Window::windowWithNumber(*it);
        // Passes over windows that are gone, hidden, panels, or without a delegate to ask.
        if (!window || !window->isVisible() || isPanelWindow(window) || !window->delegate()) continue;
        Ref<Window> keep(window);  // a document that agrees may close itself and let its window go
        // The first refusal ends the review; windows closed before it stay closed.
        if (!window->delegate()->windowShouldClose(window)) return false;
        if (window->isVisible()) window->close();
    }
    return true;
}

// The application services.

int AppGravix::currentLayer() const
{
    ApplicationDocument* document = currentDocument();
    return document ? document->currentLayerNumber() : 0;
}

int AppGravix::screenDepth() const
{
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    // Without an application object or a primary screen the answer is 24.
    return screen ? screen->depth() : 24;
}

Ref<Object> AppGravix::placeImageFromFile(const QString& path)
{
    return PicturePlacement::placeFromFile(*this, path);
}

Ref<Object> AppGravix::newOrTemplate(Object*)
{
    return templateChooser_.newOrTemplate();
}

Ref<Object> AppGravix::autoLoadEffects(Object*)
{
    const QString demo = Resources::pathFor(QStringLiteral("QuilloImages/Demo.quillo"));
    // An absent demonstration, or one that does not open as a DocumentGravix, leads to the canned
    // effects at the end, and the result is then null even if those open.
    Ref<Object> opened = demo.isEmpty() ? nullptr : openFile(QFileInfo(demo).path(), QFileInfo(demo).fileName());
    if (auto* document = dynamic_cast<DocumentGravix*>(opened.get())) {
        // The show belongs to opening the demonstration: it leaves the copy unedited.
        const bool edited = document->isEdited();
        document->animatePagesWithTime(VDGetDefaultIntValue(QStringLiteral("DemoTimeInterval")));
        // Only a mark that the show itself may have set is cleared; a document that was edited
        // before keeps it.
        if (!edited)
            document->clean(nullptr);
        return opened;
    }
    if (Effects* art = cannedEffects()) art->openAll();
    return nullptr;
}

SavePanelRequest AppGravix::saveAsPanel()
{
    // The save panel methods from here on only forward to savePanels_, so a change in what they do
    // belongs there.
    return savePanels_.saveAsPanel();
}

bool AppGravix::saveToPanel(SavePanelRequest* request)
{
    return savePanels_.saveToPanel(request);
}

bool AppGravix::saveSelection() const
{
    return savePanels_.saveSelection();
}

SavePanelRequest AppGravix::saveToPanelEff()
{
    // The name differs on the other side: this one is answered by saveImagePanel().
    return savePanels_.saveImagePanel();
}

bool AppGravix::autoAddImage() const
{
    return savePanels_.autoAddImage();
}
