#include "app/AppGravix.h"
#include "app/AppCursor.h"
#include "app/ApplicationDocument.h"
#include "app/FolderHelpers.h"
#include "app/PanelWindow.h"
#include "app/PrintInfoStore.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Presenter.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/WindowDelegate.h"
#include "platform/foundation/StringTable.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QtDebug>
#include <algorithm>

QUILLO_DEFINE_ABSTRACT_CLASS(AppGravix, AppVorlanDesign)

namespace {
QString framework(const char* text)
{
    return localizedString(QStringLiteral("vorlanLib"), QString::fromLatin1(text));
}
}

AppGravix::AppGravix()
{
    ApplicationServices::setShared(this);
    addAction(QStringLiteral("saveAll"), [this](Object* sender) { saveAll(sender); });
}

AppGravix::~AppGravix()
{
    if (&ApplicationServices::shared() == this) ApplicationServices::setShared(nullptr);
}

// Documents.

Window* AppGravix::topDocument()
{
    if (documentInWindow(mainWindow())) return mainWindow();
    std::vector<Window*> windows = documentWindows();
    if (!windows.empty()) return windows.back();
    return newDocument();
}

Window* AppGravix::newDocument()
{
    return newDocumentMaker_ ? newDocumentMaker_() : nullptr;
}

bool AppGravix::mainWindowEditing() const
{
    ApplicationDocument* document = currentDocument();
    return document && document->isEditingText();
}

void AppGravix::forEachDocumentFromTheLast(const std::function<void(ApplicationDocument*)>& action)
{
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
    return std::any_of(windows.begin(), windows.end(),
                       [](Window* window) { return documentInWindow(window)->needsSaveQuestion(); });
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
    return document ? document->currentToolCursor() : Ref<Object>();
}

Ref<AppCursor> AppGravix::cursor() const
{
    if (cursorPushed() != CursorNotPushed) return AppVorlanDesign::cursor();
    Ref<AppCursor> tool = refCast<AppCursor>(toolCursor());
    if (mainWindowEditing() && (!tool || tool->kind() == AppCursor::Arrow)) return AppCursor::shared(AppCursor::IBeam);
    return tool ? tool : arrowCursor();
}

void AppGravix::graphicNotValid()
{
    if (ApplicationDocument* document = currentDocument()) document->selectArrowTool();
}

// Export flags.

bool AppGravix::wantsAlpha() const
{
    if (makingGIF_ || makingJPEG_) return wantsAlphaFlag_;
    return AppVorlanDesign::wantsAlpha();
}

int AppGravix::bitDepth() const
{
    if (makingGIF_ || makingJPEG_ || exportingHTML_) return 520;
    return AppVorlanDesign::bitDepth();
}

// Fonts.

QString AppGravix::defaultFontName() const
{
    if (defaultFontSize_ < 0) {
        defaultFontSize_ = VDGetDefaultFloatValue(QStringLiteral("SuperTextFontSize"));
        defaultFontName_ = VDGetDefaultStringValue(QStringLiteral("SuperTextFontName"));
        if (defaultFontName_.isEmpty()) defaultFontName_ = UserFontName;
    }
    return defaultFontName_;
}

float AppGravix::defaultFontSize() const
{
    defaultFontName();
    return defaultFontSize_;
}

// Folders.

QString AppGravix::imageDirectory() const
{
    QString library = libraryDirectory();
    if (library.isEmpty()) return {};
    QString art = QDir(library).filePath(QStringLiteral("QuilloImages"));
    return directoryOK(art) ? art : QString();
}

QString AppGravix::localDirectory() const
{
    QString group = VDGetDefaultStringValue(QStringLiteral("GroupArtDirectory"));
    if (!group.isEmpty() && QFileInfo::exists(group)) return group;
    return QDir(localLibrary()).filePath(QStringLiteral("Quillo/QuilloImages"));
}

QString AppGravix::makeTemplateFolder(const QStringList& folders, mode_t mode)
{
    for (const QString& folder : folders)
        if (!directoryOK(folder, mode)) qWarning("Couldn't create %s", qPrintable(folder));
    return folders.last();
}

QString AppGravix::templateDirectory(bool local)
{
    QString& kept = local ? localTemplates_ : userTemplates_;
    if (!kept.isEmpty()) return kept;
    if (local) {
        QString site = localLibrary();
        QString product = QDir(site).filePath(ProgramName);
        kept = makeTemplateFolder({site, product, QDir(product).filePath(QStringLiteral("Templates"))}, SharedFolderMode);
    } else {
        QString library = libraryDirectory();
        if (library.isEmpty()) return {};
        kept = makeTemplateFolder({QDir(library).filePath(QStringLiteral("Templates"))}, PrivateFolderMode);
    }
    return kept;
}

QString AppGravix::printInfoPath() const
{
    QString library = libraryDirectory();
    return library.isEmpty() ? QString() : QDir(library).filePath(QStringLiteral("OS_PrintInfo"));
}

Ref<PrintInfo> AppGravix::defaultPrintInfo() const
{
    return PrintInfoStore::readOrMakeDefault(printInfoPath());
}

bool AppGravix::saveDefaultPrintInfo()
{
    return saveDefaultPrintInfo(PrintInfo::sharedPrintInfo().get());
}

bool AppGravix::saveDefaultPrintInfo(const PrintInfo* printInfo)
{
    QString path = printInfoPath();
    if (PrintInfoStore::write(printInfo, path)) return true;
    NSRunAlertPanel(framework("Save Page Layout"), framework("Can't save file."), framework("OK"));
    return false;
}

// Quitting.

bool AppGravix::cleanUpWorld()
{
    if (anyDirtyDocs()) {
        int answer = NSRunAlertPanel(framework("Quit"), framework("There are unsaved documents"),
                                     framework("Review Unsaved"), framework("Quit Anyway"), framework("Cancel"));
        if (answer == NSAlertOtherReturn) return false;
        if (answer == NSAlertDefaultReturn && !reviewUnsavedDocuments()) return false;
    }
    return AppVorlanDesign::cleanUpWorld();
}

// Asks each window's delegate, last window first, whether its window may close, and closes it when it
// may. Windows are looked up by number at each step: closing one may free it.
bool AppGravix::reviewUnsavedDocuments()
{
    std::vector<int> numbers;
    for (Window* window : windows()) numbers.push_back(window->windowNumber());
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        Window* window = Window::windowWithNumber(*it);
        if (!window || !window->isVisible() || isPanelWindow(window) || !window->delegate()) continue;
        if (!window->delegate()->windowShouldClose(window)) return false;
        window->close();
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
    return screen ? screen->depth() : 24;
}
